#pragma once
// CStashbook: the local store. Each user has one SQLite database, UserData/<account>/stashbook.db
// beside the executable, holding configuration blobs and named layouts by configuration type
// (E_DB_CONFIG_TYPE); the program ships default items (DefaultItems) that every user can read
// without saving anything. The stored copies of the trade-server lists live in one database of
// the folder InitTradeInfo names.
//
// Blob reads take two calls: with a null buffer the call answers non-zero when the item exists and
// sets size to its length; with a buffer of `size` bytes it copies the item and sets size to its
// length. An item larger than the buffer is refused (0, nothing copied). Every save is one
// transaction and answers non-zero only when it was committed.
//
// One process-wide instance (GetInstance); every call comes from the UI thread.

#include "outside/stashbook/DefaultItems.h"
#include "outside/stashbook/StashbookTypes.h"
#include "outside/stashbook/TradeInfoStore.h"
#include "outside/stashbook/UserStore.h"

#include <list>
#include <memory>
#include <optional>

class CStashbook final
{
public:
    [[nodiscard]] static CStashbook* GetInstance();
    // Destroys the instance (closing its databases); the next GetInstance creates a new one.
    static void ReleaseInstance();

    // Opens the store of an account (closing any open one). The account must be usable as one
    // folder name: no separator, not "." or "..". 0 when it is not or the file cannot be opened.
    int OpenDb(const CString& account);
    int CloseDb();
    // Deletes the database file of the account opened last, once it is closed; 0 while it is open
    // or when no account was opened.
    int DelUserDb();
    // The file of the open (or last opened) account; empty before any OpenDb.
    [[nodiscard]] CString GetUserDbPath() const { return m_userDbPath; }

    int LoadUserConfigParamBlobInfo(int type, void* buffer, int& size);
    int SavUserConfigParamBlobInfo(int type, const void* data, int size);
    int LoadDefaultConfigParamBlobInfo(int type, void* buffer, int& size);

    // Replace the list's contents with the layouts of the type; non-zero when any was listed.
    int LoadUserAllLayoutBlobInfo(int type, std::list<_LayoutInfo>& list);
    int LoadDefaultAllLayoutBlobInfo(int type, std::list<_LayoutInfo>& list);
    int LoadUserLayoutBlobInfo(int type, const CString& name, void* buffer, int& size);
    int LoadDefaultLayoutBlobInfo(int type, const CString& name, void* buffer, int& size);
    int SavUserLayoutBlobInfo(int type, const CString& name, int id, int flag, const void* data, int size);
    // Stores the order and integers of the list (the layouts' data stays as saved).
    int SaveUserAllLayoutBlobInfo(int type, const std::list<_LayoutInfo>* list);
    int DelUserLayoutBlobInfo(int type, const CString& name);

    // The trading dialog's hand record for an account, in the open user store.
    int SaveUserHandInfo(const CString& account, int value, float amount);

    // Opens (creating) the trade-list database in the folder.
    int InitTradeInfo(const CString& folder);
    int LoadTradeInfoBlobInfo1(tagTradeInfoDB* record);
    int SaveTradeInfoBlobInfo1(const tagTradeInfoDB* record);

    CStashbook(const CStashbook&) = delete;
    CStashbook& operator=(const CStashbook&) = delete;
    ~CStashbook();

private:
    CStashbook();
    const pxr9::stashbook::DefaultItems& Defaults();

    std::optional<pxr9::stashbook::UserStore> m_userStore;
    CString m_userDbPath;
    std::optional<pxr9::stashbook::DefaultItems> m_defaults; // read on first use
    std::optional<pxr9::stashbook::TradeInfoStore> m_tradeInfo;
};
