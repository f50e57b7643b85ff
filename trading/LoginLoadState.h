#pragma once
// Where the loading of one login stands: the list paging flags and the list-version item, the
// login's group and account, which lists are loaded, and which once-per-login panel fills have run.
// The login info resets it. UI thread.

#include "outside/qkconnect/SymbolRecords.h"

#include <cstdint>

namespace pxr9::trading {

struct LoginLoadState
{
    // List paging (symbol and trade-time lists).
    bool listVersionsReceived = false;
    bool symbolListComplete = false;
    bool tradeTimeListComplete = false;
    PXR9_GROUP_LIST_VERSION_ITEM versions;

    // The login's group and account, from the login info.
    std::uint32_t groupId = 0;
    std::uint32_t accountId = 0;

    // Loaded lists.
    bool symbolsLoaded = false;
    bool positionsLoaded = false;
    bool ordersLoaded = false;
    bool dealsLoaded = false;
    // The first page of this login's position list has arrived (the positions an earlier login
    // left have gone).
    bool positionListStarted = false;

    // Set before a failed list request ends the login.
    bool listRequestFailed = false;

    // Once-per-login panel fills.
    bool positionsFilled = false;
    bool ordersFilled = false;
    bool dealsShown = false;

    // Clears the paging flags (the login info).
    void ResetListPaging()
    {
        listVersionsReceived = false;
        symbolListComplete = false;
        tradeTimeListComplete = false;
    }
    // Clears the load and fill flags (a successful login).
    void ResetLoadFlags()
    {
        symbolsLoaded = positionsLoaded = ordersLoaded = dealsLoaded = positionListStarted = false;
        positionsFilled = ordersFilled = dealsShown = false;
        listRequestFailed = false;
    }
};

} // namespace pxr9::trading
