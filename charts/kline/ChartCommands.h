#pragma once
// The command ids the chart page handles (WM_COMMAND), from its menus and from its chart, and the
// menus it shows.

#include "foundation/PeriodList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <vector>

namespace pxr9::kline {

// Context menus of the language library.
inline constexpr UINT kKLineChartMenu = 5673;
inline constexpr UINT kIntradayChartMenu = 5679;
inline constexpr UINT kTickChartMenu = 5690;
inline constexpr UINT kIndicatorMenu = 5711;

inline constexpr UINT kCmdDeleteIndicator = 33415;
inline constexpr UINT kCmdIndicatorParameters = 33416;
inline constexpr UINT kCmdIndicatorUsage = 33414;
inline constexpr UINT kCmdIndicatorFormula = 33417;

inline constexpr UINT kCmdPaneCountFirst = 33324; // 33324 .. 33328: one to five panes
inline constexpr UINT kCmdPaneCountLast = 33328;
inline constexpr int kMaxPaneCount = 5;
inline constexpr UINT kCmdLinearScale = 33365;
inline constexpr UINT kCmdPercentScale = 33370;
inline constexpr UINT kCmdLogScale = 33369;
inline constexpr UINT kCmdReverseScale = 33371;
inline constexpr UINT kCmdReverseSubPanes = 33373;
inline constexpr UINT kCmdIndicatorOverlay = 33267;
inline constexpr UINT kCmdAddOverlay = 33362;
inline constexpr UINT kCmdRemoveOverlays = 33363;
inline constexpr UINT kCmdCrossHair = 33443;
inline constexpr UINT kCmdFallBarsHollow = 8001; // the configuration's chart display switches
inline constexpr UINT kCmdRiseBarsFilled = 8002;
inline constexpr UINT kCmdSmoothLines = 8003;
inline constexpr UINT kCmdDealLines = 8004;
inline constexpr UINT kCmdGridLines = 8010;
inline constexpr UINT kCmdKLineChart = 33233;
inline constexpr UINT kCmdTickChart = 33231;     // the tick chart
inline constexpr UINT kCmdPreviousChart = 33337; // back to the chart shown before
inline constexpr UINT kCmdFullTickList = 32051;  // the full-page tick list in place of the chart
inline constexpr UINT kCmdIntradayChart = 33232; // the intraday chart of the latest day
inline constexpr UINT kCmdCrossHairDay = 33380;  // the intraday chart of the day under the K-line cross-hair
inline constexpr UINT kCmdOneDay = 33346;        // the intraday chart's days: one
inline constexpr UINT kCmdDaysFirst = 33340;     // 33340 .. 33344: two to six
inline constexpr UINT kCmdDaysLast = 33344;
inline constexpr UINT kCmdPickDay = 33345; // a day picked in a calendar
inline constexpr UINT kCmdChartLinkage = 33347;
inline constexpr UINT kCmdOrderWindow = 8000;
inline constexpr UINT kCmdAddToWatchList = 33688;
inline constexpr UINT kCmdChangeSymbol = 33244;
inline constexpr UINT kCmdChartLayoutFirst = 8006; // 8006 .. 8008: one, two or four charts in the main view
inline constexpr UINT kCmdChartLayoutLast = 8008;
inline constexpr UINT kCmdNextPeriod = 33479;
inline constexpr UINT kCmdPreviousPeriod = 32971;
inline constexpr UINT kCmdNextPaneIndicator = 32975;
inline constexpr UINT kCmdPreviousPaneIndicator = 32976;
inline constexpr UINT kCmdInfoBar = 33350; // the page's bars, kept in its saved layout
inline constexpr UINT kCmdTitleBar = 33351;
inline constexpr UINT kCmdIndicatorBar = 50232;
inline constexpr UINT kCmdCustomIndicatorFirst = 41000; // the indicator items of the main view's chart menus
inline constexpr UINT kCmdCustomIndicatorLast = 50000;
inline constexpr UINT kCmdRequestAgain = 5005;   // the activation refresh
inline constexpr UINT kCmdExRightsFirst = 33245; // 33245 .. 33247: the bars' price adjustment 0 .. 2
inline constexpr UINT kCmdExRightsLast = 33247;
inline constexpr UINT kCmdIgnoredFirst = 9600; // 9600 .. 9620 and 33352 do nothing
inline constexpr UINT kCmdIgnoredLast = 9620;
inline constexpr UINT kCmdIgnored = 33352;

// The default watch list (named by language text 13764) holds at most this many codes.
inline constexpr int kWatchListLimit = 20;
inline constexpr UINT kDefaultWatchListText = 13764;

// Language texts of the page's questions.
inline constexpr UINT kAskDeleteIndicatorText = 20776;
inline constexpr UINT kAskReverseSubPanesText = 20780;

// The bar style a style command selects; -1 for another command.
[[nodiscard]] int StyleOfCommand(UINT command);
// The formula an indicator command puts on the chart; empty for another command.
[[nodiscard]] CString IndicatorOfCommand(UINT command);
// The first name `accepts` takes after `current` among `names` ordered by name (forward) or
// against it, wrapping round; from the first of that order when `current` is not among them; empty
// when it takes none.
[[nodiscard]] CString NextNameInCycle(
    std::vector<CString> names, const CString& current, bool forward,
    const std::function<bool(const CString&)>& accepts = [](const CString&) { return true; });
// The period after (or before) `current` in the trader's period list, skipping the ones he turned
// off; 0 is the tick chart's entry. Past an end the list starts again at the other. A period not in
// the list starts from the second entry (the second last going back). -1 when no entry is on.
[[nodiscard]] int NextPeriodInCycle(const std::vector<KLinePeriodEntry>& periods, int current, bool forward);
// The code a step through a list of codes (PageUp/PageDown) lands on, from `start`: `neighbour`
// gives the code after (or before) a code in the list, `hasProduct` whether the trade store knows a
// code. Codes without a product are stepped over; the walk stops where the list does not move on
// or comes back to `start` (answering that code), and at a code it met before without reaching
// `start` (a list that does not hold `start`: answering `start`).
[[nodiscard]] int StepThroughList(int start, const std::function<int(int)>& neighbour,
                                  const std::function<bool(int)>& hasProduct);
// The K-line period a period command shows (35 one minute .. 7 month); -1 for another command.
[[nodiscard]] int PeriodOfCommand(UINT command);

} // namespace pxr9::kline
