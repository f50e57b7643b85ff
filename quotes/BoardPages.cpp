/*
 * Turns the numbered blocks of the client settings into the board's page list. Hidden blocks and
 * categories without a visible symbol are passed over, while the first missing or zero block id
 * ends the list.
 */
#include "quotes/BoardPages.h"

#include "quotes/logic/ReportFields.h"

#include "foundation/ClientConfig.h"
#include "marketdata/Data.h"
#include "marketdata/FenLei.h"

namespace pxr9::quotes {
namespace {

// Bounds the walk of a damaged settings file whose block ids never reach 0.
constexpr int kMaxBlockIndex = 64;

} // namespace

std::map<int, PageInfo> ListBoardPages()
{
    std::map<int, PageInfo> pages;
    const CClientConfig& settings = *CClientConfig::GetInstance();
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    for (int index = 1; index <= kMaxBlockIndex; ++index) {
        CString key;
        key.Format(L"%s%d", L"blockid", index);
        const int blockId = settings.GetClientIniInt(L"BLOCK", key, 0);
        if (blockId == 0)
            break;
        key.Format(L"%s%d", L"blockshow", index);
        if (settings.GetClientIniInt(L"BLOCK", key, 1) == 0)
            continue;
        if (blockId != kWatchListKey && categories.GetVisibleCodeCount(blockId & 0xFFFFFF) < 1)
            continue;
        // The position is the number of pages kept so far, so skipped blocks leave no gap: with
        // block 1 kept and block 2 hidden, block 3 becomes page 1 but still takes its name by
        // index 3.
        const int position = static_cast<int>(pages.size());
        pages[position] = PageInfo{settings.GetBlockName(index), 0, blockId};
    }
    return pages;
}

} // namespace pxr9::quotes
