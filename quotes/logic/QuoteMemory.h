#pragma once
// What the quote board remembers of each code between two updates: the last buy and sell price
// and the direction of their last move (the tile colours), the last price (the change mark) and
// the last value of each volume-like column. Kept per code id, so the colours stay with their
// symbol whatever order the rows come in and however many codes the board has shown. UI thread.

#include "quotes/logic/QuoteHelpers.h"

#include <map>
#include <unordered_map>

namespace pxr9::quotes {

// The colour state of a buy or sell tile: set when its price moved, kept while it stands still.
enum class TileState
{
    Unset,       // the code was never shown with data
    NoReference, // the first price seen: nothing to compare with (grey)
    Rise,
    Fall,
};

struct CodeMemory
{
    float buy = 0; // 0 until the code's first update
    float sell = 0;
    float last = 0;
    TileState buyTile = TileState::Unset;
    TileState sellTile = TileState::Unset;
    std::map<int, float> volumes; // field id -> last value written
};

class CQuoteMemory final
{
public:
    [[nodiscard]] CodeMemory& Of(int codeId) { return m_codes[codeId]; }
    [[nodiscard]] const CodeMemory* Find(int codeId) const
    {
        const auto found = m_codes.find(codeId);
        return found == m_codes.end() ? nullptr : &found->second;
    }
    [[nodiscard]] std::size_t Size() const { return m_codes.size(); }

private:
    std::unordered_map<int, CodeMemory> m_codes;
};

} // namespace pxr9::quotes
