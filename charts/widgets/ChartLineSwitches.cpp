#include "charts/widgets/ChartLineSwitches.h"

#include "foundation/UserSetting.h"

namespace pxr9::charts {
namespace {

int ReadSwitch(const wchar_t* key, int fallback)
{
    return ReadUserSettingInt(kChartParasSection, key, fallback) != 0 ? 1 : 0;
}

} // namespace

ChartLineSwitches& LineSwitches()
{
    static ChartLineSwitches switches;
    return switches;
}

void LoadTradeLineSwitches()
{
    ChartLineSwitches& switches = LineSwitches();
    switches.dealLine = ReadSwitch(kDealLineKey, 0);
    switches.dealAverageLine = ReadSwitch(kDealAverageLineKey, 0);
    switches.consignLine = ReadSwitch(kConsignLineKey, 0);
}

void LoadPriceLineSwitches()
{
    ChartLineSwitches& switches = LineSwitches();
    // Read whenever a chart page or the side toolbar is made, at every login and account switch: a
    // user who never chose sees both lines, whatever the previous account chose.
    switches.askPrice = ReadSwitch(kAskPriceKey, 1);
    switches.bidPrice = ReadSwitch(kBidPriceKey, 1);
}

void SaveLineSwitch(const wchar_t* key, int value)
{
    WriteUserSettingInt(kChartParasSection, key, value);
}

} // namespace pxr9::charts
