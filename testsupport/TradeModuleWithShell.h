#pragma once
// The trading module of a logged-in demo account whose shell is the test's own (everything else
// quiet); the module ends with the object, also when a check stops the test early.

#include "testsupport/QuietNeighbours.h"
#include "trading/session/TradeModule.h"

namespace pxr9::trading::testing {

template <typename Shell>
class TradeModuleWithShell
{
public:
    TradeModuleWithShell()
    {
        session::SessionNeighbours neighbours;
        neighbours.shell = &shell;
        neighbours = WithQuietNeighbours(m_quiet, neighbours);
        StartTradeModule(nullptr, L"80001", L"123456", 2, false, L"Real", neighbours);
    }
    ~TradeModuleWithShell() { DestroyTradeModule(); }
    TradeModuleWithShell(const TradeModuleWithShell&) = delete;
    TradeModuleWithShell& operator=(const TradeModuleWithShell&) = delete;

    Shell shell;

private:
    QuietProgramNeighbours m_quiet;
};

} // namespace pxr9::trading::testing
