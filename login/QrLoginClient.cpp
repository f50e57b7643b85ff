/*
 * Runs a QR-code login against the broker's service with one worker for fetching codes and one for
 * polling. A fetch stores the picture under its code id and posts that id to the window; it does
 * not make the code current, so SetCodeId has to be called before StartCheck polls for it. A poll
 * keeps the token and posts the state, which enters the client only through SetState. DecryptToken
 * then turns the token into credentials. The code id, token, state and pictures are shared with
 * the workers under m_mutex, which is not recursive, so the accessors must not be called with it
 * held.
 */
#include "login/QrLoginClient.h"

#include "foundation/AesDecryptor.h"
#include "foundation/JsonParse.h"
#include "foundation/WebCall.h"
#include "platform/core/Messages.h"

#include <json/json.h>

#include <memory>

namespace pxr9::login {
namespace {

constexpr std::string_view kDataUrlPrefix = "data:image/";
constexpr std::string_view kBase64Marker = "base64,";

std::optional<Json::Value> ParseObject(const std::string& text)
{
    Json::Value value;
    if (!ParseJson(text, value) || !value.isObject())
        return std::nullopt;
    return value;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The query value with every byte outside the unreserved set percent-encoded.
std::string EncodeQueryValue(const std::string& value)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type keeps bytes from 0x80 up positive, as isalnum and the table index below
    // require. A "/" (0x2F) becomes "%2F".
    for (const unsigned char c : value) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace

std::string Base64DecodeString(std::string_view text)
{
    std::string bytes;
    unsigned int buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = Base64Value(c);
        if (value < 0)
            break;
        // Fewer than 8 bits are pending before each step, so the older bits shifted out of the
        // buffer have already been written. For "TWE=", T and W (19, 22) give 1238, whose top 8 of
        // 12 bits are 77, "M"; E then completes "a", and the 2 bits left over are dropped.
        buffer = (buffer << 6) | static_cast<unsigned int>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return bytes;
}

QrLoginClient::QrLoginClient(std::string serviceUrl, std::string appKey, HWND window, std::chrono::milliseconds timeout)
    : m_serviceUrl(std::move(serviceUrl)), m_appKey(std::move(appKey)), m_window(window), m_timeout(timeout)
{
}

QrLoginClient::~QrLoginClient()
{
    // Assigning an empty jthread requests a stop and joins, so no worker is still using the
    // members when they are destroyed.
    m_fetchWorker = {};
    m_checkWorker = {};
}

std::string QrLoginClient::GetFetchUrl() const
{
    return m_serviceUrl + "/getQrcode?from=PXTC";
}

std::string QrLoginClient::GetCheckUrl() const
{
    return m_serviceUrl + "/checkQrcode?uuid=" + EncodeQueryValue(GetCodeId());
}

void QrLoginClient::StartFetch()
{
    // The new worker starts before the assignment stops and joins the old one, so the caller waits
    // here until the old request has ended.
    m_fetchWorker = std::jthread([this](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = m_timeout;
        options.stop = stop;
        const foundation::WebCallResult reply = foundation::WebCall(GetFetchUrl(), options);
        // A cancelled fetch leaves without storing its picture or posting, so a superseded code
        // does not reach the window.
        if (stop.stop_requested())
            return;
        std::string codeId;
        const int error = reply.Ok() ? OnFetchReply(reply.body, codeId) : kQrFetchTransport;
        if (error != kQrFetchOk) {
            ::PostMessage(m_window, WM_QR_IMAGE, static_cast<WPARAM>(error), 0);
            return;
        }
        // Taken before the id is moved into the payload, since the arguments of one call have no
        // fixed order. The handler must tell success from failure by lParam, because a short id's
        // length can equal an error number.
        const WPARAM length = codeId.size();
        core::PostPayload(m_window, WM_QR_IMAGE, length, std::make_unique<std::string>(std::move(codeId)));
    });
}

bool QrLoginClient::StartCheck()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_checkInFlight)
            return false;
        // Set before the worker exists, so a second call made straight after this one is already
        // refused.
        m_checkInFlight = true;
    }
    m_checkWorker = std::jthread([this](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = m_timeout;
        options.stop = stop;
        const foundation::WebCallResult reply = foundation::WebCall(GetCheckUrl(), options);
        const int state = reply.Ok() ? OnCheckReply(reply.body) : kQrCheckTransport;
        {
            const std::lock_guard lock(m_mutex);
            // Cleared before the state is posted, so the window can start the next poll while
            // handling WM_QR_STATE. It is cleared for a cancelled or failed poll as well.
            m_checkInFlight = false;
        }
        if (!stop.stop_requested())
            ::PostMessage(m_window, WM_QR_STATE, static_cast<WPARAM>(state), 0);
    });
    return true;
}

int QrLoginClient::OnFetchReply(const std::string& text, std::string& codeId)
{
    const std::optional<Json::Value> reply = ParseObject(text);
    if (!reply)
        return kQrReplyNotJson;
    const Json::Value& image = (*reply)["qrCodeImg"];
    if (!image.isString())
        return kQrNoPicture;
    const Json::Value& uuid = (*reply)["uuid"];
    if (!uuid.isString())
        return kQrNoCodeId;
    const std::string url = image.asString();
    // On a text shorter than the prefix, compare uses what is there and finds a difference, so no
    // length check is needed.
    if (url.compare(0, kDataUrlPrefix.size(), kDataUrlPrefix) != 0)
        return kQrNotImageUrl;
    const std::size_t semicolon = url.find(';', kDataUrlPrefix.size());
    if (semicolon == std::string::npos)
        return kQrNoPictureType;
    // The marker must follow the first semicolon directly; a URL with another parameter in between
    // is refused. A semicolon at the very end is still a valid position for compare.
    if (url.compare(semicolon + 1, kBase64Marker.size(), kBase64Marker) != 0)
        return kQrNotBase64;
    QrPictureRecord record;
    record.codeId = uuid.asString();
    // For "data:image/png;base64,AAAA" the semicolon is at 14, the type is the 3 characters from
    // 11, "png", and the Base64 text starts at 14 + 1 + 7 = 22.
    record.type = url.substr(kDataUrlPrefix.size(), semicolon - kDataUrlPrefix.size());
    record.bytes = Base64DecodeString(std::string_view(url).substr(semicolon + 1 + kBase64Marker.size()));
    codeId = record.codeId;
    const std::lock_guard lock(m_mutex);
    // The move only takes effect in the assignment, after the key has been read from the record. A
    // repeated code id replaces its earlier picture.
    m_pictures[record.codeId] = std::move(record);
    m_state = kQrIssued;
    return kQrFetchOk;
}

int QrLoginClient::OnCheckReply(const std::string& text)
{
    const std::optional<Json::Value> reply = ParseObject(text);
    if (!reply)
        return kQrCheckNotJson;
    const Json::Value& valid = (*reply)["valid"];
    if (!valid.isString())
        return kQrCheckNoState;
    int state = 0;
    try {
        // A text that is not a number or does not fit an int throws and counts as a missing state;
        // the token of an earlier reply is then kept.
        state = std::stoi(valid.asString());
    } catch (const std::exception&) {
        return kQrCheckNoState;
    }
    const Json::Value& token = (*reply)["token"];
    const std::lock_guard lock(m_mutex);
    // Replaced by every reply with a readable state, so a reply without a token clears the
    // previous one.
    m_token = token.isString() ? token.asString() : std::string();
    return state;
}

void QrLoginClient::SetCodeId(const std::string& codeId)
{
    const std::lock_guard lock(m_mutex);
    m_codeId = codeId;
}

std::string QrLoginClient::GetCodeId() const
{
    const std::lock_guard lock(m_mutex);
    return m_codeId;
}

void QrLoginClient::SetState(int state)
{
    const std::lock_guard lock(m_mutex);
    m_state = state;
    // An expired code can no longer be polled or shown, but the token is left alone.
    if (state == kQrExpired) {
        m_codeId.clear();
        m_pictures.clear();
    }
}

int QrLoginClient::GetState() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

std::optional<QrPictureRecord> QrLoginClient::FindPicture(const std::string& codeId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_pictures.find(codeId);
    if (found == m_pictures.end())
        return std::nullopt;
    // Returns a copy, which stays valid after the lock is released and the table is cleared.
    return found->second;
}

std::string QrLoginClient::GetToken() const
{
    const std::lock_guard lock(m_mutex);
    return m_token;
}

std::optional<QrCredentials> QrLoginClient::DecryptToken(const std::string& token) const
{
    if (m_appKey.size() < 16 || token.empty())
        return std::nullopt;
    const AesDecryptor decryptor(m_appKey);
    std::string text = AesDecryptHex(decryptor, token);
    // Cuts off what follows the closing brace, such as cipher padding, so that the parser gets
    // only the object.
    if (const std::size_t end = text.find('}'); end != std::string::npos)
        text.resize(end + 1);
    const std::optional<Json::Value> value = ParseObject(text);
    if (!value || !(*value)["loginName"].isString() || !(*value)["password"].isString())
        return std::nullopt;
    return QrCredentials{(*value)["loginName"].asString(), (*value)["password"].asString()};
}

} // namespace pxr9::login
