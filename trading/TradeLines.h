#pragma once
// The chart trade lines (the page layout's panes) that position changes move.

#include <cstdint>

namespace pxr9::trading {

class ITradeLines
{
public:
    virtual void UpdateTradeLines(int codeId, std::uint32_t id, int kind, int show) = 0;
    virtual void ReloadAllTradeLines() = 0;

protected:
    ~ITradeLines() = default;
};

} // namespace pxr9::trading
