/*
 * Turns bar records into lines of doubles, one per variable id, built lazily and cached. Column
 * checks the id with IsBarVariable, allocates a line on the first request and has Fill convert the
 * bars into it; later requests for that id get the same array. ConstantValue is separate: it needs
 * no bars and answers for ids that have a fixed value instead of a line.
 */
#include "formula/DataColumns.h"

#include "formula/BarTime.h"
#include "formula/FormulaTokenId.h"

#include <algorithm>

namespace pxr9::formula {

namespace Id = FormulaTokenId;

namespace {

constexpr double kVolumeUnit = 100.0;

// date: (y * 100 + month) * 100 + day, y = year - 1900 up to 1999 and 100 + year % 100 after.
double DateValue(const BarClock& clock)
{
    // 1999-12-31 gives y = 99 and 991231, while 2024-03-15 gives y = 124 and 1240315, so values
    // keep rising across the century change.
    const int y = clock.year <= 1999 ? clock.year - 1900 : 100 + clock.year % 100;
    return (static_cast<double>(y) * 100 + clock.month) * 100 + clock.day;
}

double TimeValue(const BarClock& clock)
{
    // 09:30:05 becomes 90000 + 3000 + 5 = 93005; the leading zero of the hour is lost.
    return static_cast<double>(clock.hour) * 10000 + clock.minute * 100 + clock.second;
}

} // namespace

// Only the pointer is kept and bars are read when a column is first requested, so the array must
// outlive the last first-time Column call.
DataColumns::DataColumns(const KLineBar* bars, int startIndex, int barCount)
    : m_bars(bars), m_startIndex(startIndex), m_barCount(barCount)
{
}

bool DataColumns::IsBarVariable(int id)
{
    // Keep this list in step with the switch in Fill: an id accepted here but not handled there
    // would get a line whose values were never written.
    switch (id) {
    case Id::kOpen:
    case Id::kClose:
    case Id::kHigh:
    case Id::kLow:
    case Id::kWeekday:
    case Id::kDay:
    case Id::kMonth:
    case Id::kYear:
    case Id::kHour:
    case Id::kMinute:
    case Id::kAmount:
    case Id::kVolume:
    case Id::kIsUp:
    case Id::kIsDown:
    case Id::kIsEqual:
    case Id::kActiveSellVolume:
    case Id::kTime:
    case Id::kDate:
        return true;
    default:
        return false;
    }
}

bool DataColumns::ConstantValue(int id, double& value)
{
    // The range test relies on the index ids being numbered consecutively from kIndexOpen to
    // kIndexAdvance.
    const bool indexVariable = id >= Id::kIndexOpen && id <= Id::kIndexAdvance;
    // The bars carry no active buy volume and no advance or decline counts: the feed delivers none,
    // and the record's last two fields hold the tag and the live mark.
    const bool tradeFlowVariable = id == Id::kActiveBuyVolume || id == Id::kAdvance || id == Id::kDecline;
    if (indexVariable || tradeFlowVariable || id == Id::kCapital || id == Id::kBuyVolume || id == Id::kSellVolume ||
        id == Id::kIsBuyOrder) {
        value = 0.0;
        return true;
    }
    if (id == Id::kVolumeUnit) {
        value = kVolumeUnit;
        return true;
    }
    // value is left untouched here, so callers must test the result before using it.
    return false;
}

const double* DataColumns::Column(int id)
{
    // Tested before the map is indexed, since operator[] would insert an empty entry for a
    // rejected id.
    if (!m_bars || !IsBarVariable(id)) {
        return nullptr;
    }
    // The map owns each array through a unique_ptr, so pointers handed out earlier stay valid when
    // further columns are added, until this object is destroyed.
    std::unique_ptr<double[]>& column = m_columns[id];
    if (!column) {
        // At least one element is allocated, so a bar count of 0 still yields a non-null line. The
        // elements start uninitialised.
        column.reset(new double[static_cast<std::size_t>(std::max(m_barCount, 1))]);
        Fill(id, column.get());
    }
    return column.get();
}

void DataColumns::Fill(int id, double* out) const
{
    const auto fill = [&](auto valueOf) {
        // Output uses the bars' own indices; elements below m_startIndex stay unwritten and must
        // not be read.
        for (int i = m_startIndex; i < m_barCount; ++i) {
            out[i] = valueOf(m_bars[i]);
        }
    };
    const auto fillTime = [&](auto valueOf) {
        fill([&](const KLineBar& bar) { return valueOf(SplitBarTime(bar.time)); });
    };
    switch (id) {
    case Id::kOpen:
        fill([](const KLineBar& bar) { return static_cast<double>(bar.open); });
        break;
    case Id::kClose:
        fill([](const KLineBar& bar) { return static_cast<double>(bar.close); });
        break;
    case Id::kHigh:
        fill([](const KLineBar& bar) { return static_cast<double>(bar.high); });
        break;
    case Id::kLow:
        fill([](const KLineBar& bar) { return static_cast<double>(bar.low); });
        break;
    case Id::kAmount:
        fill([](const KLineBar& bar) { return static_cast<double>(bar.amount); });
        break;
    case Id::kVolume:
    case Id::kActiveSellVolume: // the volume less an active buy volume of 0
        fill([](const KLineBar& bar) { return static_cast<double>(bar.volume); });
        break;
    case Id::kIsUp:
        fill([](const KLineBar& bar) { return bar.close > bar.open ? 1.0 : 0.0; });
        break;
    case Id::kIsDown:
        fill([](const KLineBar& bar) { return bar.open > bar.close ? 1.0 : 0.0; });
        break;
    case Id::kIsEqual:
        fill([](const KLineBar& bar) { return bar.close == bar.open ? 1.0 : 0.0; });
        break;
    case Id::kWeekday:
        fillTime([](const BarClock& clock) { return static_cast<double>(clock.weekday); });
        break;
    case Id::kDay:
        fillTime([](const BarClock& clock) { return static_cast<double>(clock.day); });
        break;
    case Id::kMonth:
        fillTime([](const BarClock& clock) { return static_cast<double>(clock.month); });
        break;
    case Id::kYear:
        fillTime([](const BarClock& clock) { return static_cast<double>(clock.year); });
        break;
    case Id::kHour:
        fillTime([](const BarClock& clock) { return static_cast<double>(clock.hour); });
        break;
    case Id::kMinute:
        fillTime([](const BarClock& clock) { return static_cast<double>(clock.minute); });
        break;
    case Id::kTime:
        fillTime(TimeValue);
        break;
    case Id::kDate:
        fillTime(DateValue);
        break;
    default:
        break;
    }
}

} // namespace pxr9::formula
