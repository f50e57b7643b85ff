#pragma once
// The account-binding picture: after every trade login a web service is asked for a QR picture
// that binds the real account to the broker's messaging channel, and a 100 x 100 copy of it is
// left as wx2.bmp in the program folder, where a tooltip of the shell shows it. Nothing is
// reported to a window: the result is the file.
//
// Model. One process-wide object with one picture thread, started by the first fetch. Start hands
// a fetch to the thread; a fetch still running is told to stop (its transfers abort) and only the
// newest waiting one runs next, so two fetches never write the files at once. The credentials
// travel with the fetch and are dropped when it ends: the object keeps no password.
//
// Files: bdwc.bmp (the download, in the working folder), wx.bmp (the BMP re-encoding, program
// folder, deleted once the copy is made) and wx2.bmp (the copy, program folder).

#include "platform/core/CString.h"
#include "platform/core/Thread.h"
#include "platform/core/WinTypes.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

// Results of CWxPic::Thread besides the transfer's own error codes (from libcurl).
inline constexpr int kWxPicFetched = 0;
inline constexpr int kWxPicNoPictureAddress = -10;
inline constexpr int kWxPicDownloadFailed = -20;
inline constexpr int kWxPicCannotWrite = -30;
// The service's address is not https: the credentials are not sent.
inline constexpr int kWxPicInsecureService = -40;

// The credentials of one fetch (the encrypted hex texts the after-login step makes).
struct WxPicLogin
{
    CString account;
    CString password;
};

class CWxPic
{
public:
    static CWxPic& GetInstance();
    // Stops a running fetch and waits for the thread.
    virtual ~CWxPic();
    CWxPic(const CWxPic&) = delete;
    CWxPic& operator=(const CWxPic&) = delete;

    // UI thread: keeps the dialog's window (not used by the fetch) and hands a fetch with the
    // credentials to the picture thread.
    void Start(const CString& account, const CString& password, HWND hWnd);
    // Blocks until no fetch runs or waits (tests, shutdown).
    void WaitIdle();
    // Deletes the pictures of an earlier fetch (the download and its two BMP copies).
    static void RemovePictures();
    [[nodiscard]] HWND GetWindow() const { return m_hWnd; }

    // The picture thread's step: 1 without an object; otherwise runs the waiting fetch, if any,
    // and answers 0.
    static int ThreadEntry(CWxPic* pic);
    // One whole fetch on the calling thread; kWxPic... or the failed transfer's error code.
    static int Thread(const WxPicLogin& login, std::stop_token stop = {});

protected:
    CWxPic() = default;

private:
    void RunThread(std::stop_token stop);

    HWND m_hWnd = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<WxPicLogin> m_waiting; // the next fetch, newest wins
    bool m_running = false;
    std::stop_source m_fetchStop;      // of the running fetch
    pxr9::core::WorkerThread m_thread; // last member: joined first
};

// [wx] WebUrl of config/qkclt.ini in the program folder (at most 259 characters; empty when absent).
[[nodiscard]] CString GetWxWebUrl();
// The characters after the first "\"url\":\"" up to the next '"', from UTF-8; empty when either is
// missing.
[[nodiscard]] CString ExtractUrlField(const std::string& reply);
