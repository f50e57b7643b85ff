#pragma once
// What the domain service's hidden window asks of the web side: the login-API session (sid, token,
// expiry) and the watch-list sync with the broker's portfolio store. The web library implements it
// (it owns both clients); the program hands the implementation to the hidden window at start. The
// clients' workers post their replies to the hidden window, whose handlers call back in here, so
// every method runs on the UI thread.
//
// The portfolio keeps two product lists: the first is the portfolio read back from the store (the
// selection the watch list starts from when the account is new on this machine), the second the
// user's selected list. Their code ids are what the selection loader (LoadSelectInfo) reads through
// foundation::ISelectInfoLink.

#include "foundation/SelectInfoLink.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The login API answered: wParam the request kind, lParam a std::string with the reply (owned by the
// receiver), 0 when the transfer failed. Posted by the login-API client's worker to the hidden window.
inline constexpr UINT WM_LOGINAPI_REPLY = WM_USER + 6724;
// A login-API result (wParam the request kind: 1 read the portfolio back, 2 upload the watch list;
// lParam 1 when a session is held). Posted to the hidden window on the UI thread by the login-API
// client, the selection loader and the watch-list chooser.
inline constexpr UINT WM_LOGINAPI_RESULT = WM_USER + 6725;
// The portfolio was read back: lParam a pxr9::login::SelectProductList (owned by the receiver) or 0.
// Posted by the portfolio client's read worker.
inline constexpr UINT WM_PORTFOLIO_LOADED = WM_USER + 6824;
// The portfolio was written (lParam 1) or not (lParam 0). Posted by the portfolio client's write
// worker.
inline constexpr UINT WM_PORTFOLIO_SAVED = WM_USER + 6825;
// The second (selected) product list arrived: lParam a pxr9::login::SelectProductList or 0.
inline constexpr UINT WM_SELECTED_LIST_LOADED = WM_USER + 6826;

namespace pxr9::login {

// One product of the portfolio.
struct SelectProductItem
{
    std::uint32_t proId = 0; // the quote code id
    int companyId = 0;
    std::string bigName; // UTF-8
    std::string enName;
    std::string gbName;
    std::string oilName;
    std::uint8_t zoneId = 0;
    int precise = 0;
    std::uint32_t ushPips = 0;
};

using SelectProductList = std::vector<SelectProductItem>;

class IWebSession : public foundation::ISelectInfoLink
{
public:
    static constexpr int kKindReadPortfolio = 1;
    static constexpr int kKindUploadWatchList = 2;

    enum class ProductList
    {
        Portfolio, // the first list: read back from the store
        Selected,  // the second list
    };

    // The clients post their replies to this window from now on.
    virtual void SetReplyWindow(HWND window) = 0;
    // A trade login completed: a fresh session of the logged-in account is asked for, whose result
    // (kind 1) reads the portfolio back. Lists and session of an earlier account are dropped.
    virtual void OpenSessionAfterLogin() = 0;
    // Takes a login-API reply (kind, text) and posts WM_LOGINAPI_RESULT.
    virtual void OnLoginApiReply(int kind, const std::string& reply) = 0;
    // Starts reading the portfolio back under the session.
    virtual void StartPortfolioRead() = 0;
    // An upload of the watch list is due on the upload timer: it is owed until the store keeps it.
    virtual void OnUploadScheduled() = 0;
    // Uploads the watch list owed under the session and returns the number of codes; when the
    // session has expired (or was refused) a new one is asked for instead (its result uploads) and
    // nothing is returned; nothing either when no upload is owed.
    virtual std::optional<int> PutSelectInfo() = 0;
    // The store kept the upload (it is no longer owed) or refused it: then the next upload asks for
    // a new session.
    virtual void OnPortfolioSaved(bool stored) = 0;
    // The account logged in goes (an account switch, a relogin prompt): an upload of its watch list
    // still owed goes out under its own session (one asked for with its credentials when it has
    // none), apart from the window; its requests in flight stop, its replies still queued are
    // dropped, and its session and lists are forgotten; nothing is requested until the next
    // OpenSessionAfterLogin.
    virtual void EndSession() = 0;
    virtual void ReplaceProductList(ProductList which, SelectProductList list) = 0;

protected:
    ~IWebSession() = default;
};

} // namespace pxr9::login
