// The custom period dialog and the period order dialog, each run modal and worked from inside its
// loop as the user would: what OK writes to the configuration, what Cancel leaves, what is refused;
// and the chart dialogs' texts in traditional Chinese and English.

#include "LanguageFixture.h"

#include "charts/widgets/DlgZhouQiCiXu.h"
#include "charts/widgets/InputText.h"
#include "charts/widgets/ReferenceLineDlg.h"
#include "charts/widgets/RenYiZhouqi.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserUsageHabit.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ChineseScript.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/SourceTree.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/AnsweredMessages.h"
#include "ui/ThemeSlots.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>

namespace pxr9::widgets {
namespace {

using pxr9::testing::ModalDriver;

CString TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// The custom period dialog's picture OK button, as the mouse presses it.
void PressOk(CRenYiZhouqi& dialog)
{
    pxr9::ui::testing::Click(dialog.OkButton(), 4, 4);
    pxr9::gui::MessagePump::ProcessPending();
}

class ChartDialogsTest : public testing::LanguageFixture
{
protected:
    void SetUp() override
    {
        LanguageFixture::SetUp();
        // The dialogs' pictures: the check boxes (img/res) and the OK button's states (img/png).
        const std::filesystem::path source = pxr9::testing::SourceDir() / "resources" / "img";
        for (const char* kind : {"res", "png"}) {
            std::filesystem::create_directories(folder.Path(std::string("img/") + kind));
            std::filesystem::copy(source / kind, folder.Path(std::string("img/") + kind),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 200)));
        savedTheme = CColorManager::GetInstance()->GetTheme();
        savedCounts = CConfig::GetInstance()->m_nCustomPeriodCounts;
        savedPeriods = CConfig::GetInstance()->m_vecPeriods;
        CConfig::GetInstance()->m_nCustomPeriodCounts = {8, 5, 2};
        CConfig::GetInstance()->m_vecPeriods = {
            {35, 1, L"1分钟"}, {1, 0, L"5分钟"}, {5, 1, L"日线"}, {0, 0, L"闪电图"}};
    }

    void TearDown() override
    {
        CConfig::GetInstance()->m_nCustomPeriodCounts = savedCounts;
        CConfig::GetInstance()->m_vecPeriods = savedPeriods;
        UseTheme(savedTheme);
    }

    // Switches the program to the theme as the main window does: the colour table, the user's
    // setting and the standard controls.
    static void UseTheme(int theme)
    {
        pxr9::testing::UseProgramTheme(theme);
        CUserUsageHabit::GetInstance()->SetTheme(theme);
    }

    static bool Shown(const CWnd& dialog) { return dialog.GetSafeHwnd() != nullptr && dialog.IsWindowVisible(); }

    static std::vector<int> PeriodOrder(const std::vector<KLinePeriodEntry>& periods)
    {
        std::vector<int> order;
        for (const KLinePeriodEntry& entry : periods) {
            order.push_back(entry.nPeriod * 10 + entry.nShown);
        }
        return order;
    }

    pxr9::ui::testing::TopLevelFrame frame;
    int savedTheme = CColorManager::kDarkTheme;
    std::array<int, 3> savedCounts{};
    std::vector<KLinePeriodEntry> savedPeriods;
};

// --- Custom period -------------------------------------------------------------------------------

class CustomPeriodDialogTest : public ChartDialogsTest
{
protected:
    void ChooseUnit(CRenYiZhouqi& dialog, int unit)
    {
        dialog.UnitCombo().SetCurSel(unit);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CRenYiZhouqi::kUnitComboId, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(dialog.UnitCombo().GetSafeHwnd()));
    }
};

TEST_F(CustomPeriodDialogTest, OkStoresTheCountOfTheChosenUnitAndGivesItsPeriod)
{
    struct Case
    {
        int unit;
        const wchar_t* count;
        int klineType;
        std::size_t slot; // minutes, days, hours
    };
    const Case cases[] = {{0, L"45", 16, 0}, {1, L"3", 17, 2}, {2, L"120", 15, 1}};
    for (const Case& c : cases) {
        CConfig::GetInstance()->m_nCustomPeriodCounts = {8, 5, 2};
        CRenYiZhouqi dialog(&frame);
        ModalDriver driver({
            [&] { return Shown(dialog); },
            [&] {
                ChooseUnit(dialog, c.unit);
                dialog.CountEdit().SetWindowText(c.count);
                PressOk(dialog);
                return true;
            },
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.unit;
        EXPECT_EQ(dialog.GetKLineType(), c.klineType);
        std::array<int, 3> expected{8, 5, 2};
        expected[c.slot] = static_cast<int>(std::wcstol(c.count, nullptr, 10));
        EXPECT_EQ(CConfig::GetInstance()->m_nCustomPeriodCounts, expected) << c.unit;
    }
}

TEST_F(CustomPeriodDialogTest, AUnitSetsItsDefaultCountAndACountOutOfRangeIsRefused)
{
    CRenYiZhouqi dialog(&frame);
    std::vector<CString> refusals;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest& request) {
        refusals.push_back(request.text);
        return IDOK;
    });
    std::vector<CString> shownCounts;
    ModalDriver driver({
        [&] { return Shown(dialog); },
        [&] {
            shownCounts.push_back(TextOf(dialog.CountEdit())); // minutes at the start
            dialog.CountEdit().SetWindowText(L"33");
            ChooseUnit(dialog, 2); // days: the typed count gives way to the unit's default
            shownCounts.push_back(TextOf(dialog.CountEdit()));
            ChooseUnit(dialog, 1); // hours
            shownCounts.push_back(TextOf(dialog.CountEdit()));
            dialog.CountEdit().SetWindowText(L"5");
            PressOk(dialog);
            dialog.CountEdit().SetWindowText(L"0");
            PressOk(dialog);
            dialog.CountEdit().SetWindowText(L"");
            PressOk(dialog);
            return true;
        },
        [&] {
            EXPECT_TRUE(Shown(dialog)) << "a refused count keeps the dialog open";
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shownCounts, (std::vector<CString>{L"10", L"5", L"2"}));
    ASSERT_EQ(refusals.size(), 3U);
    EXPECT_NE(refusals[0].Find(L"4"), -1) << "the hours' range is named";
    EXPECT_NE(refusals[1].Find(L"4"), -1);
    EXPECT_EQ(CConfig::GetInstance()->m_nCustomPeriodCounts, (std::array<int, 3>{8, 5, 2}));
}

TEST_F(CustomPeriodDialogTest, ShowsItsTextsAndThePictureOkButtonOnTheTemplatesPlace)
{
    CRenYiZhouqi dialog(&frame);
    CString caption;
    CString okText;
    CRect okRect;
    ModalDriver driver({
        [&] { return Shown(dialog); },
        [&] {
            caption = TextOf(dialog);
            okText = TextOf(dialog.OkButton());
            dialog.OkButton().GetWindowRect(&okRect);
            dialog.ScreenToClient(&okRect);
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, CString(L"自定义分析周期"));
    EXPECT_EQ(okText, CString(L"确定"));
    // The template's OK button: 166,23 50x14 dialog units.
    EXPECT_EQ(okRect, CRect(249, 37, 324, 60));
}

// --- Period order --------------------------------------------------------------------------------

class PeriodOrderDialogTest : public ChartDialogsTest
{
protected:
    static void Command(CDlgZhouQiCiXu& dialog, UINT id, UINT code)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    // Selects the row as a click at the list's client point does.
    static void ClickRow(CDlgZhouQiCiXu& dialog, int row, CPoint point)
    {
        dialog.List().ClientToScreen(&point);
        SetCursorPos(point.x, point.y);
        dialog.List().SetCurSel(row);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgZhouQiCiXu::kListId, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(dialog.List().GetSafeHwnd()));
    }
};

TEST_F(PeriodOrderDialogTest, OkWritesTheNewOrderAndCheckMarks)
{
    CDlgZhouQiCiXu dialog(&frame);
    std::vector<int> selections;
    ModalDriver driver({
        [&] { return Shown(dialog); },
        [&] {
            static_cast<void>(pxr9::gui::GrabWindow(dialog)); // the rows are drawn: their check boxes are known
            dialog.List().SetCurSel(0);
            Command(dialog, CDlgZhouQiCiXu::kMoveUpId, BN_CLICKED); // the first row cannot go up
            selections.push_back(dialog.List().GetCurSel());
            Command(dialog, CDlgZhouQiCiXu::kMoveDownId, BN_CLICKED);
            selections.push_back(dialog.List().GetCurSel());
            dialog.List().SetCurSel(3);
            Command(dialog, CDlgZhouQiCiXu::kMoveDownId, BN_CLICKED); // nor the last one down
            selections.push_back(dialog.List().GetCurSel());
            // A click in row 3's check box turns it on; one on row 2's text only selects it.
            const CRect box = dialog.CheckRect(3);
            ClickRow(dialog, 3, box.CenterPoint());
            ClickRow(dialog, 2, CPoint(box.right + 40, dialog.CheckRect(2).CenterPoint().y));
            Command(dialog, IDOK, BN_CLICKED);
            return true;
        },
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(selections, (std::vector<int>{0, 1, 3}));
    // 5 minutes and one minute changed places; the tick chart is checked now, the day untouched.
    EXPECT_EQ(PeriodOrder(CConfig::GetInstance()->m_vecPeriods), (std::vector<int>{10, 351, 51, 1}));
    EXPECT_EQ(CConfig::GetInstance()->m_vecPeriods[0].strName, CString(L"5分钟"));
}

// Each click on a row's check box turns its mark over, the first one that selects the row and every
// later one on the row already selected; a click on the text of the selected row leaves the mark.
TEST_F(PeriodOrderDialogTest, EveryClickOnACheckBoxTurnsItsMarkOver)
{
    CDlgZhouQiCiXu dialog(&frame);
    std::vector<int> marks;
    ModalDriver driver({
        [&] { return Shown(dialog); },
        [&] {
            static_cast<void>(pxr9::gui::GrabWindow(dialog)); // the rows are drawn: their check boxes are known
            const auto mark = [&dialog] {
                return reinterpret_cast<const KLinePeriodEntry*>(dialog.List().GetItemData(2))->nShown;
            };
            marks.push_back(mark());
            const CRect box = dialog.CheckRect(2);
            for (int click = 0; click < 3; ++click) {
                pxr9::ui::testing::ClickList(dialog.List(), box.CenterPoint());
                marks.push_back(mark());
            }
            pxr9::ui::testing::ClickList(dialog.List(), CPoint(box.right + 40, box.CenterPoint().y));
            marks.push_back(mark());
            EXPECT_EQ(dialog.List().GetCurSel(), 2);
            Command(dialog, IDCANCEL, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(marks.size(), 5u);
    const int first = marks[0];
    EXPECT_EQ(marks, (std::vector<int>{first, 1 - first, first, 1 - first, 1 - first}));
}

TEST_F(PeriodOrderDialogTest, CancelLeavesTheCycleAsItWas)
{
    const std::vector<int> before = PeriodOrder(CConfig::GetInstance()->m_vecPeriods);
    CDlgZhouQiCiXu dialog(&frame);
    CString caption;
    ModalDriver driver({
        [&] { return Shown(dialog); },
        [&] {
            static_cast<void>(pxr9::gui::GrabWindow(dialog));
            caption = TextOf(dialog);
            dialog.List().SetCurSel(1);
            Command(dialog, CDlgZhouQiCiXu::kMoveUpId, BN_CLICKED);
            ClickRow(dialog, 2, dialog.CheckRect(2).CenterPoint());
            Command(dialog, IDCANCEL, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, CString(L"周期循环次序"));
    EXPECT_EQ(PeriodOrder(CConfig::GetInstance()->m_vecPeriods), before);
}

// --- Languages -----------------------------------------------------------------------------------

// Every text the dialog holds for the screen: its caption, its controls' texts (hidden ones too) and
// the rows of its lists and combo boxes.
std::vector<CString> ShownTexts(const CWnd& dialog)
{
    std::vector<CString> texts{TextOf(dialog)};
    for (const CWnd* child : dialog.GetChildren()) {
        texts.push_back(TextOf(*child));
        CString row;
        if (const auto* combo = dynamic_cast<const CComboBox*>(child)) {
            for (int i = 0; i < combo->GetCount(); ++i) {
                combo->GetLBText(i, row);
                texts.push_back(row);
            }
        } else if (const auto* list = dynamic_cast<const CListBox*>(child)) {
            for (int i = 0; i < list->GetCount(); ++i) {
                list->GetText(i, row);
                texts.push_back(row);
            }
        }
    }
    return texts;
}

class DialogLanguageTest : public ChartDialogsTest
{
protected:
    static constexpr int kTraditional = 1;
    static constexpr int kEnglish = 2;

    // Runs the dialog in the language; once it shows, `act` works it (its message boxes are
    // answered), then it is cancelled. Every text it showed, message boxes included.
    template <typename Dialog>
    std::vector<CString> TextsIn(int language, const std::function<std::unique_ptr<Dialog>()>& make,
                                 const std::function<void(Dialog&)>& act = {})
    {
        UseLanguage(language);
        CConfig::GetInstance()->UpdateHotKeyNames(); // the period cycle's captions follow the language
        std::vector<CString> texts;
        ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest& request) {
            texts.push_back(request.text);
            return IDOK;
        });
        const std::unique_ptr<Dialog> dialog = make();
        ModalDriver driver({
            [&] { return Shown(*dialog); },
            [&] {
                const std::vector<CString> shown = ShownTexts(*dialog);
                texts.insert(texts.end(), shown.begin(), shown.end());
                if (act) {
                    act(*dialog);
                }
                dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        return texts;
    }

    // In traditional Chinese the texts are Chinese and none is simplified; in English none is Chinese.
    template <typename Dialog>
    void ExpectEachLanguagesScript(const std::function<std::unique_ptr<Dialog>()>& make,
                                   const std::function<void(Dialog&)>& act = {})
    {
        const std::vector<CString> traditional = TextsIn(kTraditional, make, act);
        ASSERT_FALSE(traditional.empty());
        EXPECT_FALSE(pxr9::testing::HanCharacters(traditional.front()).empty())
            << "the caption is Chinese: " << traditional.front().ToUtf8();
        for (const CString& text : traditional) {
            EXPECT_TRUE(pxr9::testing::SimplifiedOnlyCharacters(text).empty())
                << "simplified in traditional Chinese: " << text.ToUtf8();
        }
        for (const CString& text : TextsIn(kEnglish, make, act)) {
            EXPECT_TRUE(pxr9::testing::HanCharacters(text).empty()) << "Chinese in English: " << text.ToUtf8();
        }
        UseLanguage(0);
    }
};

TEST_F(DialogLanguageTest, TheCustomPeriodDialogAndItsRefusalsSpeakTheLanguage)
{
    ExpectEachLanguagesScript<CRenYiZhouqi>([this] { return std::make_unique<CRenYiZhouqi>(&frame); },
                                            [](CRenYiZhouqi& dialog) {
                                                for (const wchar_t* count : {L"x", L"99"}) { // not a number; above 60
                                                    dialog.CountEdit().SetWindowText(count);
                                                    PressOk(dialog);
                                                }
                                            });
}

TEST_F(DialogLanguageTest, ThePeriodOrderDialogSpeaksTheLanguage)
{
    ExpectEachLanguagesScript<CDlgZhouQiCiXu>([this] { return std::make_unique<CDlgZhouQiCiXu>(&frame); });
}

// A period code the terminal has no name for (a list saved by another version) is named in the
// interface language in the period order dialog's list.
TEST_F(DialogLanguageTest, AnUnknownPeriodIsNamedInTheLanguage)
{
    constexpr int kUnknownCode = 99;
    CConfig::GetInstance()->m_vecPeriods.push_back({kUnknownCode, 1, CString()});
    const struct
    {
        int language;
        const wchar_t* name;
    } cases[] = {{0, L"未知周期"}, {kTraditional, L"未知週期"}, {kEnglish, L"Unknown period"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::vector<CString> texts =
            TextsIn<CDlgZhouQiCiXu>(c.language, [this] { return std::make_unique<CDlgZhouQiCiXu>(&frame); });
        EXPECT_NE(std::find(texts.begin(), texts.end(), CString(c.name)), texts.end());
    }
    UseLanguage(0);
}

// The period order dialog's hint above its list is read whole in every language: its wrapped
// lines fit the band the dialog draws it in.
TEST_F(DialogLanguageTest, ThePeriodOrderHintFitsAboveTheListInEveryLanguage)
{
    for (const int language : {0, kTraditional, kEnglish}) {
        UseLanguage(language);
        CConfig::GetInstance()->UpdateHotKeyNames();
        CDlgZhouQiCiXu dialog(&frame);
        ModalDriver driver({
            [&] { return Shown(dialog); },
            [&] {
                const CRect band = dialog.HintRect();
                CClientDC dc(&dialog);
                CFont* previous = dc.SelectObject(dialog.GetFont());
                const int lineHeight = dc.GetTextExtent(L"X").cy;
                CRect needed(0, 0, band.Width(), 0);
                dc.DrawText(dialog.HintText(), &needed, DT_WORDBREAK | DT_CALCRECT);
                dc.SelectObject(previous);
                EXPECT_GT(lineHeight, 0);
                // A line counts as shown when most of it lies in the band.
                const int bandLines = (band.Height() + lineHeight / 2) / std::max(lineHeight, 1);
                EXPECT_LE(needed.Height() / std::max(lineHeight, 1), bandLines)
                    << "language " << language << ": " << dialog.HintText().ToUtf8();
                dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        dialog.DoModal();
    }
    UseLanguage(0);
}

TEST_F(DialogLanguageTest, TheTextInputDialogSpeaksTheLanguage)
{
    ExpectEachLanguagesScript<CInputText>([] { return std::make_unique<CInputText>(); });
}

TEST_F(DialogLanguageTest, TheReferenceLineDialogSpeaksTheLanguage)
{
    ExpectEachLanguagesScript<CReferenceLineDlg>([] { return std::make_unique<CReferenceLineDlg>(); });
}

// --- Pictures ------------------------------------------------------------------------------------

// Pixels of the rectangle that stand out from `background` by 4.5:1 at least.
int LegiblePixels(const QImage& picture, double ratio, const CRect& rect, COLORREF background)
{
    int count = 0;
    for (int y = static_cast<int>(rect.top * ratio); y < static_cast<int>(rect.bottom * ratio); ++y) {
        for (int x = static_cast<int>(rect.left * ratio); x < static_cast<int>(rect.right * ratio); ++x) {
            count += foundation::ContrastRatio(pxr9::ui::testing::PixelAt(picture, x, y), background) >= 4.5 ? 1 : 0;
        }
    }
    return count;
}

// The custom period dialog wears the theme's dialog colours, as the drawn-line properties dialog
// does: dark in the dark theme, light in the light one, and its OK button's caption is the
// dialog's text colour.
TEST_F(ChartDialogsTest, TheCustomPeriodDialogTakesTheThemesDialogBackground)
{
    const struct
    {
        int theme;
        COLORREF background;
        COLORREF okText;
    } cases[] = {{CColorManager::kDarkTheme, RGB(26, 26, 26), RGB(221, 221, 221)},
                 {CColorManager::kLightTheme, RGB(251, 251, 251), RGB(51, 51, 51)}};
    for (const auto& c : cases) {
        UseTheme(c.theme);
        CRenYiZhouqi custom(&frame);
        ModalDriver driver({
            [&] { return Shown(custom); },
            [&] {
                const QImage picture = pxr9::gui::GrabWindow(custom);
                CRect client;
                custom.GetClientRect(&client);
                for (const CPoint corner : {CPoint(2, 2), CPoint(client.right - 3, client.bottom - 3)})
                    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, corner.x, corner.y), c.background)
                        << "theme " << c.theme << " at " << corner.x << "," << corner.y;
                EXPECT_EQ(custom.OkButton().m_crText, c.okText) << "theme " << c.theme;
                custom.SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        custom.DoModal();
    }
}

// The period order dialog wears the theme's dialog colours too, and its hint above the list reads
// on them: the hint's strokes stand out from the dialog's fill by 4.5:1 in either theme.
TEST_F(ChartDialogsTest, ThePeriodOrderHintReadsOnTheThemesDialogBackground)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        UseTheme(theme);
        const COLORREF background = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogBackground);
        CDlgZhouQiCiXu order(&frame);
        ModalDriver driver({
            [&] { return Shown(order); },
            [&] {
                const QImage picture = pxr9::gui::GrabWindow(order);
                const CRect band = order.HintRect();
                // The fill beside the hint, left of the band, and below the list between the buttons.
                CRect list;
                order.List().GetWindowRect(&list);
                order.ScreenToClient(&list);
                for (const CPoint fill :
                     {CPoint(band.left / 2, band.CenterPoint().y), CPoint(list.CenterPoint().x - 40, list.bottom + 3)})
                    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, fill.x, fill.y), background)
                        << "theme " << theme << " at " << fill.x << "," << fill.y;
                double strongest = 1.0;
                for (int y = band.top; y < band.bottom; ++y)
                    for (int x = band.left; x < band.right; ++x)
                        strongest =
                            std::max(strongest,
                                     foundation::ContrastRatio(pxr9::ui::testing::PixelAt(picture, x, y), background));
                EXPECT_GE(strongest, foundation::kTextContrast) << "theme " << theme;
                // Whole strokes, not a stray pixel, carry that contrast.
                EXPECT_GT(LegiblePixels(picture, 1.0, band, background), 100)
                    << "theme " << theme << ": " << order.HintText().ToUtf8();
                order.SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        order.DoModal();
    }
}

TEST_F(ChartDialogsTest, BothDialogsReadInBothThemesAtOneAndTwoDevicePixels)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("chart-dialogs").string());
    QDir().mkpath(folder);
    for (const int theme : {0, 1}) {
        UseTheme(theme);
        const QString name = theme == 1 ? "white" : "black";
        CRenYiZhouqi custom(&frame);
        ModalDriver customDriver({
            [&] { return Shown(custom); },
            [&] {
                for (const double ratio : {1.0, 2.0}) {
                    const QImage picture = pxr9::gui::GrabWindowAtScale(custom, ratio);
                    picture.save(folder + QString("/custom-period-%1-%2x.png").arg(name).arg(ratio));
                    CRect label;
                    custom.GetDlgItem(CRenYiZhouqi::kLabelId)->GetWindowRect(&label);
                    custom.ScreenToClient(&label);
                    EXPECT_GT(LegiblePixels(picture, ratio, label,
                                            CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogBackground)),
                              10 * ratio * ratio)
                        << "the label, " << name.toStdString() << " " << ratio;
                }
                custom.SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        custom.DoModal();
        CDlgZhouQiCiXu order(&frame);
        ModalDriver orderDriver({
            [&] { return Shown(order); },
            [&] {
                order.List().SetCurSel(1);
                for (const double ratio : {1.0, 2.0}) {
                    const QImage picture = pxr9::gui::GrabWindowAtScale(order, ratio);
                    picture.save(folder + QString("/period-order-%1-%2x.png").arg(name).arg(ratio));
                    CRect list;
                    order.List().GetWindowRect(&list);
                    order.ScreenToClient(&list);
                    EXPECT_GT(LegiblePixels(picture, ratio, list, RGB(255, 255, 255)), 40 * ratio * ratio)
                        << "the rows, " << name.toStdString() << " " << ratio;
                }
                order.SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        order.DoModal();
    }
}

} // namespace
} // namespace pxr9::widgets
