#pragma once
// The account pane's figures: the nine value texts and the colour slots of two of them, worked
// out from the trade store's account record and the total floating profit. While the figures are
// not current (the trade side is not logged in) every amount reads "---", and the account shown is
// the one being logged in, so no figure of another account ever shows. Plain values in, texts out.

#include "platform/core/CString.h"
#include "tradelists/ListFormat.h"

#include <cstdint>

namespace pxr9::tradelists {

struct AccountPaneInput
{
    double balance = 0;
    double margin = 0;
    double floatingProfit = 0;
    double warningLevel = 0; // the equity at which the margin warning sounds (shown)
    double colourLevel = 0;  // the equity at or below which the warning level shows in the warning colour
    CString login;           // the user record's login text; empty: the number below
    std::uint32_t loginNumber = 0;
    CString loggingInAccount; // the account the trade side logs in with (shown while not current)
    CString currency;
    bool current = false; // the trade side is logged in: the figures are the account's own
};

// How a figure is coloured: the value colour, the rise colour (a profit) or the fall colour (a loss,
// or the warning level reached).
enum class FigureTone
{
    Neutral,
    Rise,
    Fall,
};

struct AccountPaneFigures
{
    CString account, currency, balance, equity, margin, warningLevel, freeMargin, floatingProfit, marginLevel;
    FigureTone warningLevelTone = FigureTone::Neutral;
    FigureTone floatingProfitTone = FigureTone::Neutral;
};

[[nodiscard]] AccountPaneFigures ComputeAccountPane(const AccountPaneInput& input);

} // namespace pxr9::tradelists
