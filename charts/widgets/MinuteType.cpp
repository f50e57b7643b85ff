/*
 * Translates between the title bar's choice numbers and the K-line period codes, and words both
 * for menus and captions. The two lookups scan the same table in opposite directions; the texts
 * are loaded on each call, so nothing is cached here.
 */
#include "charts/widgets/MinuteType.h"

#include "ui/LangPublic.h"

namespace pxr9::widgets {

namespace {

constexpr UINT kMinuteUnitText = 7415;
constexpr UINT kHourUnitText = 7419;
constexpr UINT kDayUnitText = 19728;
// The same text as the last entry of kChoiceTexts, so choice 14 and the bare custom caption read
// alike.
constexpr UINT kCustomPeriodText = 10868;

// Texts of the choices 7..14 (the first six are counts of minutes).
constexpr std::array<UINT, 8> kChoiceTexts{15628, 15632, 15636, 15640, 15648, 10860, 10864, 10868};
constexpr std::array<int, 6> kMinuteCounts{1, 3, 5, 15, 30, 60};

CString CountWithText(int count, UINT textId)
{
    CString caption;
    // %s needs a plain character pointer, hence GetString(); the loaded text lives until the call
    // has finished.
    caption.Format(L"%d%s", count, LoadLangText(textId).GetString());
    return caption;
}

} // namespace

int KLineTypeOfMinuteType(int minuteType)
{
    for (const MinuteTypeEntry& entry : MinuteTypeTable) {
        if (entry.minuteType == minuteType) {
            return entry.klineType;
        }
    }
    return -1;
}

int MinuteTypeOfKLineType(int klineType)
{
    for (const MinuteTypeEntry& entry : MinuteTypeTable) {
        if (entry.klineType == klineType) {
            return entry.minuteType;
        }
    }
    // Choices start at 1, so 0 can't be mistaken for one.
    return 0;
}

CString MinuteTypeMenuText(int minuteType)
{
    // Choice 4 takes index 3 and is worded as 15 with the minute unit.
    if (minuteType >= 1 && minuteType <= static_cast<int>(kMinuteCounts.size())) {
        return CountWithText(kMinuteCounts[static_cast<std::size_t>(minuteType - 1)], kMinuteUnitText);
    }
    // Choices 7..14 map to indexes 0..7: 7 - 1 - 6 is 0 and 14 - 1 - 6 is 7. Raising
    // kMinuteTypeCount needs a further text, or the index runs past the array.
    if (minuteType > static_cast<int>(kMinuteCounts.size()) && minuteType <= kMinuteTypeCount) {
        return LoadLangText(kChoiceTexts[static_cast<std::size_t>(minuteType - 1 - kMinuteCounts.size())]);
    }
    return {};
}

CString CustomPeriodUnitCaption(int klineType, int count)
{
    switch (klineType) {
    case kCustomMinutes:
        return CountWithText(count, kMinuteUnitText);
    case kCustomHours:
        return CountWithText(count, kHourUnitText);
    case kCustomDays:
        return CountWithText(count, kDayUnitText);
    default:
        return {};
    }
}

CString CustomPeriodCaption()
{
    return LoadLangText(kCustomPeriodText);
}

} // namespace pxr9::widgets
