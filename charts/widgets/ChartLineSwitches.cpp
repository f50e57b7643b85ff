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
    switches.askPrice = ReadSwitch(kAskPriceKey, switches.askPrice);
    switches.bidPrice = ReadSwitch(kBidPriceKey, switches.bidPrice);
}

void SaveLineSwitch(const wchar_t* key, int value)
{
    WriteUserSettingInt(kChartParasSection, key, value);
}

} // namespace pxr9::charts
