#pragma once
// The watch list after a login: the blocks restored from the local store (blob 100) and the
// default block filled from the broker's product selection the first time an account logs in.
//
// Blob 100 (written by the watch list): a 32-bit block count, then per block a 50-byte UTF-16
// name zero-padded to 25 units, a 32-bit code count and that many 32-bit code ids; little-endian.
// A damaged blob (cut short, counts beyond its end) is treated as missing.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <optional>
#include <vector>

// Starts the watch list afresh from the store open now (nothing of an earlier login's blocks stays
// but the held symbols), adds the default and the held-symbols blocks, then restores the stored
// blocks (the held-symbols block is never restored: the trading session fills it). 0 when blob 100
// is missing or damaged, 1 otherwise.
int LoadWatchListBlocks();
// Fills the default block from the portfolio sync's lists after the trade login (see the .cpp).
void LoadSelectInfo();
// [DefZiXuan] <account> of company/<id>/UserData/<account>/setting.ini: the broker's default
// selection was applied once for the account.
[[nodiscard]] bool GetDefZiXuan(const CString& account);
bool SetDefZiXuan(const CString& account);
// Asks the web session to upload the default watch-list block to the portfolio store: at once when
// its session stays valid for more than a second, else after a new web login. Nothing without a
// web session (CConfig's select-info link).
void StartSelectionUpload();

namespace pxr9::foundation {

// The name of the block the trading session fills with the held symbols.
inline constexpr const wchar_t* kHeldSymbolsBlock = L"持有品种";

struct WatchListBlock
{
    CString strName;
    std::vector<UINT> codes;
};

// The blocks of a blob 100; empty when the blob is damaged.
[[nodiscard]] std::optional<std::vector<WatchListBlock>> ParseWatchListBlob(const std::vector<unsigned char>& blob);

} // namespace pxr9::foundation
