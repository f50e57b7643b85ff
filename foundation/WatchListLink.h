#pragma once
// What the configuration asks of the watch list (CZiXuan of the market-data subsystem, which lies
// above the foundation) when it restores the saved blocks. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace pxr9::foundation {

class IWatchListLink
{
public:
    // The watch list's answer when a block of the name exists already.
    static constexpr int kBlockExists = -3;

    // Appends an empty block; kBlockExists when the name is taken (the block stays as it is).
    virtual int AddBlock(const CString& name) = 0;
    // Empties the block.
    virtual int ClearBlock(const CString& name) = 0;
    // Replaces the block's codes with the list, in order.
    virtual int SetBlockCodes(const CString& name, const std::vector<UINT>& codes) = 0;
    // Starts the restore from the store open now: drops every block but the held-symbols block
    // (which the trading session fills), so nothing of an earlier login stays, and makes that store
    // the one the watch list saves into.
    virtual void BeginRestore() = 0;
    // Writes the blocks into the store they were restored from; false, writing nothing, when they
    // were not restored from the store open now.
    virtual bool SaveBlocks() = 0;

protected:
    ~IWatchListLink() = default;
};

} // namespace pxr9::foundation
