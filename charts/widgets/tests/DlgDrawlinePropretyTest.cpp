// The drawn-line properties dialog: which part of a picked time a period keeps, how prices are
// shown, the layout of a one-point line, and what OK, a bad price and Cancel give back.

#include "charts/widgets/DlgDrawlineProprety.h"
#include "testsupport/SourceTree.h"
#include "charts/widgets/DrawLinePropertyRules.h"
#include "charts/widgets/tests/EnglishDialogFixture.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/ThemeSlots.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using pxr9::widgets::CutPriceText;
using pxr9::widgets::KeptSecondsOfDay;
using pxr9::widgets::PeriodHasNoTimeOfDay;

// KeptSecondsOfDay takes a period code and a time and returns seconds since midnight. For 10:37:45
// the whole time is 38265; code 3 drops the 45 seconds and gives 38220, and code 38 drops the
// minutes as well and gives 36000.
TEST(DrawLinePropertyRules, APeriodKeepsItsPartOfTheTimeOfDay)
{
    struct Case
    {
        const char* name;
        int period;
        int kept;
    };
    // Each part is non-zero, so dropping or keeping the wrong one changes the sum and fails the
    // case.
    const int h = 10, m = 37, s = 45;
    const Case cases[] = {
        {"30 minutes drops the seconds", 3, h * 3600 + m * 60},
        {"N minutes", 16, h * 3600 + m * 60},
        {"4 hours keeps the hour", 38, h * 3600},
        {"N hours", 17, h * 3600},
        {"tick chart keeps all", -1, h * 3600 + m * 60 + s},
        {"no chart keeps all", 0, h * 3600 + m * 60 + s},
        {"day keeps all", 5, h * 3600 + m * 60 + s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, KeptSecondsOfDay(c.period, h, m, s)) << c.name;
    // Code 5 stands in both checks: it keeps all the seconds and still reports no time of day. The
    // two answers are independent, which lets a dialog switch its time pickers off without losing
    // the stored time.
    for (const int period : {5, 6, 7, 8, 15})
        EXPECT_TRUE(PeriodHasNoTimeOfDay(period)) << period;
    // Codes -1 and 0 keep the full time as code 5 does, yet they count as having a time of day.
    for (const int period : {-1, 0, 1, 4, 9, 16, 17, 38})
        EXPECT_FALSE(PeriodHasNoTimeOfDay(period)) << period;
}

TEST(DrawLinePropertyRules, APriceIsCutToSevenDecimals)
{
    // Rounding to seven decimals would give 1.1234568, so this case proves that the surplus digits
    // are cut off.
    EXPECT_EQ(CString(L"1.1234567"), CutPriceText(L"1.123456789"));
    EXPECT_EQ(CString(L"1.1234567"), CutPriceText(L"1.1234567"));
    // Shorter prices come back as they are: no zeros are padded on, and a whole number gains no
    // decimal point.
    EXPECT_EQ(CString(L"2.5"), CutPriceText(L"2.5"));
    EXPECT_EQ(CString(L"1900"), CutPriceText(L"1900"));
}

// 2024-03-05 10:37:45 local time.
std::int64_t LocalTimeAt(int hour, int minute, int second)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out whether daylight saving applies on that day. A fixed
    // 0 would shift the result by an hour in a zone where it does.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

// Adds nothing of its own; it gives these tests their suite name, while the loading of
// configuration and language, the cleanup and Run come from the base.
class DrawLinePropertiesDialog : public pxr9::widgets::testing::EnglishDialogFixture
{};

// The caller fills the dialog's members before Run and reads them back afterwards. OK alone, with
// nothing edited, already reduces both times to what the period shows and both prices to what the
// edit boxes hold.
TEST_F(DrawLinePropertiesDialog, OkKeepsThePartOfTheTimeThePeriodShows)
{
    struct Case
    {
        const char* name;
        int period;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"30 minutes", 3, LocalTimeAt(10, 37, 0)},
        {"4 hours", 38, LocalTimeAt(10, 0, 0)},
        {"tick chart", -1, LocalTimeAt(10, 37, 45)},
    };
    for (const Case& c : cases) {
        CDlgDrawlineProprety dialog;
        // Type 24 is a line with two points, so the time and price of both are read back below.
        dialog.m_nLineType = 24;
        dialog.m_nPeriodCode = c.period;
        dialog.m_tTime1 = LocalTimeAt(10, 37, 45);
        dialog.m_tTime2 = LocalTimeAt(10, 37, 45);
        dialog.m_dPrice1 = 1.123456789;
        dialog.m_dPrice2 = 2.5;
        CString shownPrice;
        // The step runs from a zero timer inside the modal loop and has to close the dialog
        // itself, otherwise DoModal would go on waiting. The price text is read before OK is sent,
        // while the edit box still exists.
        ASSERT_EQ(IDOK, Run(dialog,
                            [&shownPrice](CDlgDrawlineProprety& shown) {
                                shown.PriceEdit(1).GetWindowText(shownPrice);
                                shown.SendMessage(CDlgDrawlineProprety::WM_PROPERTY_OK, IDOK, 0);
                            }))
            << c.name;
        EXPECT_EQ(CString(L"1.1234567"), shownPrice) << c.name;
        EXPECT_EQ(c.expected, dialog.m_tTime1) << c.name;
        EXPECT_EQ(c.expected, dialog.m_tTime2) << c.name;
        // The price comes back as the edit box showed it, so 1.123456789 loses its last two digits
        // although nobody typed anything, while 2.5 survives unchanged.
        EXPECT_DOUBLE_EQ(1.1234567, dialog.m_dPrice1) << c.name;
        EXPECT_DOUBLE_EQ(2.5, dialog.m_dPrice2) << c.name;
    }
}

TEST_F(DrawLinePropertiesDialog, ADayChartsTimePickersAreOffAndItsTimeOfDayKept)
{
    CDlgDrawlineProprety dialog;
    dialog.m_nLineType = 24;
    dialog.m_nPeriodCode = 5;
    dialog.m_tTime1 = LocalTimeAt(10, 37, 45);
    // Starts as true so that the check below also fails if the step never ran.
    bool enabled = true;
    ASSERT_EQ(IDOK, Run(dialog, [&enabled](CDlgDrawlineProprety& shown) {
                  // Joined with "or", so a single picker left enabled is enough to fail the test.
                  enabled = shown.TimePicker(1).IsWindowEnabled() || shown.TimePicker(2).IsWindowEnabled();
                  shown.SendMessage(CDlgDrawlineProprety::WM_PROPERTY_OK, IDOK, 0);
              }));
    EXPECT_FALSE(enabled);
    // The seconds survive although no picker was usable, because period code 5 keeps the full time
    // of day.
    EXPECT_EQ(LocalTimeAt(10, 37, 45), dialog.m_tTime1);
}

// With one point the second row of controls is hidden, and the buttons and the window's lower edge
// move up into the space it leaves.
TEST_F(DrawLinePropertiesDialog, AOnePointLineShowsOnlyItsFirstPoint)
{
    CDlgDrawlineProprety dialog;
    dialog.m_nLineType = 1; // horizontal line
    dialog.m_tTime1 = LocalTimeAt(9, 0, 0);
    CRect okRect;
    CRect window;
    CRect date2;
    bool secondShown = true;
    ASSERT_EQ(IDCANCEL, Run(dialog, [&](CDlgDrawlineProprety& shown) {
                  secondShown = shown.DatePicker(2).IsWindowVisible() || shown.TimePicker(2).IsWindowVisible() ||
                                shown.PriceEdit(2).IsWindowVisible();
                  // All three rectangles are in screen coordinates and can be compared directly.
                  // The hidden date picker still has its rectangle, which is why it can serve as
                  // the reference for the buttons.
                  shown.OkButton().GetWindowRect(&okRect);
                  shown.GetWindowRect(&window);
                  shown.DatePicker(2).GetWindowRect(&date2);
                  shown.SendMessage(CDlgDrawlineProprety::WM_PROPERTY_CANCEL, IDCANCEL, 0);
              }));
    EXPECT_FALSE(secondShown);
    EXPECT_EQ(date2.top - 10, okRect.top) << "the buttons stand 10 pixels above point 2's date picker";
    EXPECT_EQ(okRect.bottom + 10, window.bottom) << "the window ends 10 pixels below them";
}

// In every language: the price stays, the dialog stays open and says why in the trader's language.
TEST_F(DrawLinePropertiesDialog, APriceThatIsNoNumberKeepsTheDialogOpen)
{
    const std::pair<int, const wchar_t*> languages[] = {
        {0, L"请输入一个数字。"}, {1, L"請輸入一個數字。"}, {2, L"Please enter a number."}};
    for (const auto& [language, warning] : languages) {
        SCOPED_TRACE(language);
        // The fixture has already loaded language 2, and each pass loads another. Both shared
        // instances are dropped first so that no texts of the previous language carry over.
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        std::vector<CString> warnings;
        ::pxr9::testing::ScopedAnsweredMessages presenter([&warnings](const pxr9::gui::MessageBoxRequest& request) {
            warnings.push_back(request.text);
            return IDOK;
        });
        CDlgDrawlineProprety dialog;
        dialog.m_nLineType = 24;
        dialog.m_dPrice1 = 1.5;
        bool stillOpen = false;
        const INT_PTR result = Run(dialog, [&stillOpen](CDlgDrawlineProprety& shown) {
            // The text starts with a valid number, so a parser that stopped at the "x" and took
            // 1.2 would be caught here.
            shown.PriceEdit(1).SetWindowText(L"1.2x");
            shown.SendMessage(CDlgDrawlineProprety::WM_PROPERTY_OK, IDOK, 0);
            // SendMessage returns only after OK has been handled, warning included, so a window
            // that is still visible means that OK was refused.
            stillOpen = shown.IsWindowVisible() != FALSE;
            shown.SendMessage(CDlgDrawlineProprety::WM_PROPERTY_CANCEL, IDCANCEL, 0);
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_TRUE(stillOpen);
        // Comparing the whole list also proves that the warning came up exactly once.
        EXPECT_EQ(std::vector<CString>{CString(warning)}, warnings);
        EXPECT_DOUBLE_EQ(1.5, dialog.m_dPrice1) << "Cancel changes nothing";
    }
}

} // namespace

namespace {

// The two chart dialogs as the user sees them, in both themes at single and double density: the
// labels are drawn in a colour that stands out from the background.
TEST_F(DrawLinePropertiesDialog, LooksReadableInBothThemes)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("widgets").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        // The theme is set before the background colour is read and the dialog is built, so the
        // compared colour and the drawn pixels belong to the same theme.
        pxr9::testing::UseProgramTheme(theme);
        CUserUsageHabit::GetInstance()->SetTheme(theme);
        const char* name = theme == CColorManager::kDarkTheme ? "dark" : "light";
        const COLORREF background = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogBackground);
        CDlgDrawlineProprety dialog;
        dialog.m_nLineType = 24;
        dialog.m_tTime1 = LocalTimeAt(10, 37, 45);
        dialog.m_tTime2 = LocalTimeAt(14, 0, 0);
        dialog.m_dPrice1 = 1.0875;
        dialog.m_dPrice2 = 1.0921;
        Run(dialog, [&](CDlgDrawlineProprety& shown) {
            for (const double scale : {1.0, 2.0}) {
                // Pending painting is finished first, so the picture shows the current state.
                shown.UpdateWindow();
                const QImage picture = pxr9::gui::GrabWindowAtScale(shown, scale);
                // The heading of point 1 stands above its date picker.
                CRect date;
                // The rectangle arrives in screen coordinates and is turned into client ones;
                // multiplied by the scale, these index the picture's pixels.
                shown.DatePicker(1).GetWindowRect(&date);
                shown.ScreenToClient(&date);
                int text = 0;
                // The strip is 60 by 15 units: 900 pixels at scale 1, where more than 20 must
                // differ from the background, and 3600 at scale 2, where more than 40 must. A
                // label drawn in the background colour would count 0.
                for (int y = static_cast<int>((date.top - 20) * scale); y < static_cast<int>((date.top - 5) * scale);
                     ++y)
                    for (int x = static_cast<int>((date.left - 45) * scale);
                         x < static_cast<int>((date.left + 15) * scale); ++x)
                        text += pxr9::ui::testing::PixelAt(picture, x, y) != background ? 1 : 0;
                EXPECT_GT(text, static_cast<int>(20 * scale)) << name << " " << scale;
                picture.save(folder + QString("/draw-line-properties-%1@%2x.png").arg(name).arg(scale));
            }
            shown.SendMessage(CDlgDrawlineProprety::WM_PROPERTY_CANCEL, IDCANCEL, 0);
        });
    }
    // The theme lives in shared instances, so it is put back to dark for the tests that run after
    // this one.
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
    CUserUsageHabit::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

} // namespace
