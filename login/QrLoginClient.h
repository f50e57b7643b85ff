#pragma once
// QrLoginClient: the client of the broker's QR-code login. It fetches a code picture from the QR
// service ("<service>/getQrcode?from=PXTC": a JSON object with "qrCodeImg", a data URL of the
// picture in Base64, and "uuid", the code id), polls the state of the current code
// ("<service>/checkQrcode?uuid=<id>": "valid" holds the state as text, "token" the credentials as
// the hex text of their AES-128 encryption under the application key) and decrypts the token into a
// login name and a password.
//
// Threads: a fetch and a poll each run on a worker of their own; a second poll is not started while
// one is in flight, and starting a fetch cancels and joins the previous one. The picture table, the
// code id, the state and the token are shared with the workers under the client's lock. Results
// reach the login window only by posted messages: WM_QR_IMAGE (wParam the code id's length, lParam
// an owned std::string with it; wParam a fetch error and lParam 0 on failure) and WM_QR_STATE
// (wParam the state, or a negative check error). The destructor cancels and joins both workers.
// Tokens and passwords are never logged.

#include "platform/core/Messages.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace pxr9::login {

// Posted to the login window (see above).
inline constexpr UINT WM_QR_IMAGE = WM_USER + 6610;
inline constexpr UINT WM_QR_STATE = WM_USER + 6611;

// Fetch errors (wParam of WM_QR_IMAGE with lParam 0).
enum QrFetchError : int
{
    kQrFetchOk = 0,
    kQrFetchTransport = 1, // no answer, or an HTTP failure status
    kQrReplyNotJson = 2,
    kQrNoPicture = 3,
    kQrNoCodeId = 4,
    kQrNotImageUrl = 5,
    kQrNoPictureType = 6,
    kQrNotBase64 = 7,
};

// Check errors, posted as WM_QR_STATE: negative, so no reply that failed is ever taken for a state.
enum QrCheckError : int
{
    kQrCheckTransport = -1,
    kQrCheckNotJson = -2,
    kQrCheckNoState = -3,
};

// States of a code (the "valid" value).
enum QrState : int
{
    kQrIssued = 0,
    kQrScanned = 1,
    kQrConfirmed = 2,
    kQrExpired = 3,
};

struct QrPictureRecord
{
    std::string codeId;
    std::string type; // the text between "data:image/" and ";"
    std::string bytes;
};

struct QrCredentials
{
    std::string loginName;
    std::string password;
};

class QrLoginClient final
{
public:
    // The service address ([qrcode] url), the 16-character application key and the window that
    // receives the results.
    QrLoginClient(std::string serviceUrl, std::string appKey, HWND window,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
    ~QrLoginClient();
    QrLoginClient(const QrLoginClient&) = delete;
    QrLoginClient& operator=(const QrLoginClient&) = delete;

    [[nodiscard]] std::string GetFetchUrl() const;
    [[nodiscard]] std::string GetCheckUrl() const;

    // Fetches a new code on the fetch worker.
    void StartFetch();
    // Polls the current code on the poll worker; false (nothing started) while a poll is in flight.
    bool StartCheck();

    // Parse a reply; the fetch stores the picture under its code id and answers its error code.
    int OnFetchReply(const std::string& text, std::string& codeId);
    // The state, or a negative check error; the token is kept.
    int OnCheckReply(const std::string& text);

    void SetCodeId(const std::string& codeId);
    [[nodiscard]] std::string GetCodeId() const;
    // State 3 forgets the code id and the pictures.
    void SetState(int state);
    [[nodiscard]] int GetState() const;
    [[nodiscard]] std::optional<QrPictureRecord> FindPicture(const std::string& codeId) const;
    [[nodiscard]] std::string GetToken() const;
    [[nodiscard]] std::optional<QrCredentials> DecryptToken(const std::string& token) const;

private:
    const std::string m_serviceUrl;
    const std::string m_appKey;
    const HWND m_window;
    const std::chrono::milliseconds m_timeout;

    mutable std::mutex m_mutex;
    std::string m_codeId;
    std::string m_token;
    int m_state = kQrIssued;
    bool m_checkInFlight = false;
    std::map<std::string, QrPictureRecord> m_pictures;

    std::jthread m_fetchWorker;
    std::jthread m_checkWorker;
};

// Standard Base64 (RFC 4648 alphabet) to bytes; decoding stops at the first "=" or at the first
// character outside the alphabet, and a final group of 2 or 3 characters gives 1 or 2 bytes.
[[nodiscard]] std::string Base64DecodeString(std::string_view text);

} // namespace pxr9::login
