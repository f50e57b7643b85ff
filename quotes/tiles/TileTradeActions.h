#pragma once
// What a quick-trade tile's trade button asks of the trading session: the order window for a side,
// or a market order of the box's volume in the quick-trade modes. The program's actions go to the
// trading dialog (SessionTileActions); tests put their own in.

namespace pxr9::tradetiles {

class ITileTradeActions
{
public:
    // Direction 0 buy, 1 sell.
    virtual void OpenOrderWindow(int codeId, int direction) = 0;
    virtual void QuickOrder(int codeId, int direction, double volume) = 0;

protected:
    ~ITileTradeActions() = default;
};

// The trading session's actions. The order window opens as a market order for the side and sends
// nothing until the user confirms there; a quick order is a one-click market order sent at once,
// without a question, and the flash-order popup shows it and its answer.
class SessionTileActions final : public ITileTradeActions
{
public:
    void OpenOrderWindow(int codeId, int direction) override;
    void QuickOrder(int codeId, int direction, double volume) override;
};

// The actions the tiles use when their host was given none.
[[nodiscard]] ITileTradeActions& DefaultTileActions();

} // namespace pxr9::tradetiles
