/*
 * Builds the board's colour set in two passes. The theme and the rise/fall convention first fix a
 * built-in palette, then the configuration's report colours are laid over it, with palette entries
 * standing in for unset ones. The first pass must therefore finish before the second reads its
 * fallbacks.
 */
#include "quotes/logic/QuoteTheme.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLook.h"
#include "foundation/UserUsageHabit.h"

namespace pxr9::quotes {
namespace {

// Report colour entries of the configuration's scheme.
constexpr int kReportName = 28;
constexpr int kReportSideVolume = 29;
constexpr int kReportTime = 30;
constexpr int kReportVolume = 31;
constexpr int kReportOther = 32;
constexpr int kReportVolumeChanged = 33;
constexpr int kReportChangeHighlight = 34;
constexpr int kReportRise = 35;
constexpr int kReportFlat = 36;
constexpr int kReportFall = 37;

constexpr COLORREF kGreen = RGB(67, 180, 49);
constexpr COLORREF kUnsetMarker = 0xCDCDCDCDu;

// A report colour the user's scheme left unset (0 or the store's fill pattern) takes the theme's.
COLORREF ReportOr(COLORREF value, COLORREF fallback)
{
    // A COLORREF keeps red, green and blue in its low 24 bits, so anything above 0xFFFFFF is no
    // plain RGB value. Because 0 counts as unset, pure black in the scheme also gives the
    // fallback.
    return value == 0 || value == kUnsetMarker || value > 0xFFFFFFu ? fallback : value;
}
constexpr COLORREF kRed = RGB(215, 50, 50);

} // namespace

QuoteTheme MakeQuoteTheme(int theme, bool redRises)
{
    // Every theme value other than kLightTheme gets the dark palette.
    const bool light = theme == CColorManager::kLightTheme;
    QuoteTheme colors;
    colors.background = light ? RGB(255, 255, 255) : RGB(26, 26, 26);
    colors.alternateBackground = light ? RGB(235, 239, 241) : RGB(30, 30, 30);
    colors.text = light ? RGB(51, 51, 51) : RGB(214, 214, 214);
    colors.headerText = light ? RGB(51, 51, 51) : RGB(204, 204, 204);
    colors.selectedBackground = light ? RGB(185, 220, 237) : RGB(66, 66, 66);
    colors.secondLine = light ? RGB(185, 196, 203) : RGB(52, 52, 52);
    colors.flat = light ? RGB(51, 51, 51) : RGB(199, 209, 215);
    colors.rise = redRises ? kRed : kGreen;
    colors.fall = redRises ? kGreen : kRed;
    colors.tileText = RGB(255, 255, 255);

    const auto& report = pxr9::foundation::CurrentLook().m_clrScheme;
    colors.name = ReportOr(report[kReportName], colors.text);
    colors.sideVolume = ReportOr(report[kReportSideVolume], colors.text);
    colors.time = ReportOr(report[kReportTime], colors.text);
    colors.volume = ReportOr(report[kReportVolume], colors.text);
    colors.other = ReportOr(report[kReportOther], colors.text);
    // The fallback follows the convention too: with this entry unset and redRises true, a changed
    // volume is RGB(215, 50, 50).
    colors.volumeChanged = ReportOr(report[kReportVolumeChanged], colors.rise);
    colors.changeHighlight = ReportOr(report[kReportChangeHighlight], colors.selectedBackground);
    colors.changeRise = ReportOr(report[kReportRise], colors.rise);
    colors.changeFlat = ReportOr(report[kReportFlat], colors.flat);
    colors.changeFall = ReportOr(report[kReportFall], colors.fall);
    return colors;
}

QuoteTheme CurrentQuoteTheme()
{
    // Nothing is cached, so a change of theme or convention shows only after another call.
    return MakeQuoteTheme(CColorManager::GetInstance()->GetTheme(), CUserUsageHabit::GetInstance()->IsRedRising());
}

} // namespace pxr9::quotes
