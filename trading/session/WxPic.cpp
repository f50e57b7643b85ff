/*
 * Fetches the account-binding picture on one background thread. Start stores the login and wakes
 * RunThread, which lets ThreadEntry take it and run Thread: ask the service, read the picture's
 * address from the reply, download it and convert it to BMP. m_mutex guards the waiting login, the
 * running flag and the stop source of the current fetch, and m_changed signals their changes. The
 * transfers run outside the lock, so Start can replace a fetch in progress.
 */
#include "trading/session/WxPic.h"

#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"
#include "foundation/PostJson.h"
#include "foundation/TextConvert.h"
#include "platform/core/Paths.h"
#include "platform/core/WebLink.h"
#include "trading/session/WxPicImages.h"

#include <easylogging++.h>

#include <cstdio>
#include <fstream>
#include <string_view>

namespace {

constexpr const char* kDownloadFile = "bdwc.bmp"; // in the working folder

bool IsHttpsAddress(const CString& address)
{
    CString scheme = address.Left(8);
    return pxr9::core::IsWebLink(address) && scheme.MakeLower() == L"https://";
}

// Encoding keeps a '&' or '=' inside a value from splitting the form body.
std::string EncodedValue(const CString& text)
{
    std::string encoded;
    UrlEncodeUtf8(text, encoded);
    return encoded;
}

bool WriteDownload(const std::string& bytes)
{
    std::ofstream file(kDownloadFile, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// The download re-encoded as BMP, and its 100 x 100 copy, beside the program.
CString EncodedPicturePath()
{
    return GetAppDir() + L"wx.bmp";
}

CString CopyPicturePath()
{
    return GetAppDir() + L"wx2.bmp";
}

// BMP re-encoding and the 100 x 100 copy; failures only reach the trace log.
void MakeBindingPicture()
{
    // Each step reads the file the one before wrote. The intermediate wx.bmp is deleted only after
    // the copy succeeded; when the copy fails, it stays.
    const CString encoded = EncodedPicturePath();
    const CString copy = CopyPicturePath();
    if (!pxr9::trading::ReencodeAsBmp(CString(kDownloadFile), encoded)) {
        return;
    }
    if (MakeThumbnail(encoded, copy)) {
        CLOG(INFO, "default") << "[wxpic] compress image wx2.bmp ok";
        std::remove(encoded.ToUtf8().c_str());
    } else {
        CLOG(INFO, "default") << "[wxpic] compress image wx2.bmp error,src=" << encoded.ToUtf8()
                              << ",dest=" << copy.ToUtf8();
    }
}

} // namespace

void CWxPic::RemovePictures()
{
    // The results of the removals are ignored, so files that do not exist do no harm.
    for (const std::string& path :
         {std::string(kDownloadFile), EncodedPicturePath().ToUtf8(), CopyPicturePath().ToUtf8()})
        std::remove(path.c_str());
}

CWxPic& CWxPic::GetInstance()
{
    static CWxPic instance;
    return instance;
}

CWxPic::~CWxPic()
{
    {
        // The lock must be released before the join: the thread needs m_mutex to finish its fetch
        // and to see the stop. Dropping the waiting login keeps it from being fetched during
        // shutdown.
        const std::lock_guard lock(m_mutex);
        m_waiting.reset();
        m_fetchStop.request_stop();
    }
    m_thread.RequestStop();
    m_thread.Join();
}

void CWxPic::Start(const CString& account, const CString& password, HWND hWnd)
{
    {
        const std::lock_guard lock(m_mutex);
        m_hWnd = hWnd;
        // Overwrites a login that has not been taken yet, so of three quick calls during a fetch
        // only the last one runs.
        m_waiting = WxPicLogin{account, password};
        if (m_running) {
            m_fetchStop.request_stop();
        }
    }
    m_changed.notify_all();
    // The login is already stored, so a new thread finds it at its first check even though the
    // notification came before it was waiting.
    if (!m_thread.IsJoinable()) {
        m_thread.Start([this](std::stop_token stop) { RunThread(std::move(stop)); }, "wxpic");
    }
}

void CWxPic::WaitIdle()
{
    std::unique_lock lock(m_mutex);
    // ThreadEntry empties m_waiting and sets m_running under one lock, so the handover never looks
    // idle from here.
    m_changed.wait(lock, [this] { return !m_waiting && !m_running; });
}

void CWxPic::RunThread(std::stop_token stop)
{
    // The wait below does not watch the stop token itself, so this callback wakes it. Taking the
    // mutex first prevents the notification from falling between the check of the condition and
    // the sleep.
    const std::stop_callback wake(stop, [this] {
        const std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    });
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return stop.stop_requested() || m_waiting.has_value(); });
            if (stop.stop_requested()) {
                return;
            }
        }
        ThreadEntry(this);
    }
}

int CWxPic::ThreadEntry(CWxPic* pic)
{
    if (pic == nullptr) {
        return 1;
    }
    std::optional<WxPicLogin> login;
    std::stop_token stop;
    {
        const std::lock_guard lock(pic->m_mutex);
        login.swap(pic->m_waiting);
        if (!login) {
            return 0;
        }
        pic->m_running = true;
        // A stop source that has been triggered cannot be reset, so each fetch gets a fresh one;
        // otherwise a replaced fetch would also stop its successor.
        pic->m_fetchStop = std::stop_source();
        stop = pic->m_fetchStop.get_token();
    }
    Thread(*login, stop);
    login.reset(); // the credentials go with the fetch
    {
        const std::lock_guard lock(pic->m_mutex);
        pic->m_running = false;
    }
    pic->m_changed.notify_all();
    return 0;
}

int CWxPic::Thread(const WxPicLogin& login, std::stop_token stop)
{
    const CString service = GetWxWebUrl();
    // Checked before the body with the credentials is built or sent.
    if (!IsHttpsAddress(service)) {
        return kWxPicInsecureService;
    }
    const std::string body = "account=" + EncodedValue(login.account) + "&password=" + EncodedValue(login.password) +
                             "&type=3&platform=PXR9&accountType=real";
    std::string reply;
    int replyLength = 0;
    if (const int result = PostJson(nullptr, service.ToUtf8().c_str(), body.c_str(), reply, replyLength, 1, 1, stop);
        result != 0) {
        return result;
    }
    const CString pictureAddress = ExtractUrlField(reply);
    if (pictureAddress.IsEmpty()) {
        return kWxPicNoPictureAddress;
    }
    // The address comes from the reply: only a web address is fetched, never a local file.
    std::string picture;
    // Whatever error the second transfer gives becomes kWxPicDownloadFailed, whereas the first
    // transfer's code is returned as it is.
    if (!pxr9::core::IsWebLink(pictureAddress) ||
        PostJson(nullptr, pictureAddress.ToUtf8().c_str(), "", picture, replyLength, 0, 1, stop) != 0) {
        return kWxPicDownloadFailed;
    }
    if (!WriteDownload(picture)) {
        return kWxPicCannotWrite;
    }
    // Conversion failures do not change the result: kWxPicFetched means the download was written,
    // not that wx2.bmp exists.
    MakeBindingPicture();
    return kWxPicFetched;
}

CString GetWxWebUrl()
{
    return pxr9::foundation::ReadIniString(pxr9::foundation::AppConfigFile(L"qkclt.ini"), L"wx", L"WebUrl");
}

CString ExtractUrlField(const std::string& reply)
{
    // Matched literally, without parsing JSON: a blank after the colon finds nothing, and escapes
    // in the value stay as they are. In {"url":"abc"} the field starts at 1 and is 7 long, so the
    // value runs from 8 up to the quote at 11.
    static constexpr std::string_view kField = "\"url\":\"";
    const std::size_t start = reply.find(kField);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t first = start + kField.size();
    const std::size_t end = reply.find('"', first);
    if (end == std::string::npos) {
        return {};
    }
    return Utf8StringToCString(reply.substr(first, end - first));
}
