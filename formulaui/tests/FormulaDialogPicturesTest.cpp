// Pictures of the formula dialogs in both themes at 100 % and 200 %, written to
// screenshots/formulaui/ in the test's folder to be looked at, and checked for what a reader
// needs: the theme's background, texts that stand out from it with enough contrast, every label
// and button caption actually drawn.

#include "FormulaManagerFixture.h"
#include "testsupport/SourceTree.h"

#include "formulaui/DialogGSGLMM.h"
#include "formula/FormulaTexts.h"
#include "formulaui/KlineIndicatorsManage.h"
#include "formulaui/KlineDlgCanUsedPeriod.h"
#include "formulaui/ExportFormular.h"
#include "formulaui/DlgFormularFugai.h"
#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/DialogEDITZBGSHS.h"
#include "formulaui/DlgZhibiaoSetting.h"
#include "formulaui/FormulaColouring.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "formulaui/KlineDlgChangeIndexParam.h"
#include "foundation/ColorManager.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/ControlTheme.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/PictureButtonCheck.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/WindowTextCheck.h"
#include "testsupport/CStringPrinter.h"
#include "ui/StandardControlTheme.h"

#include <QDir>
#include <QImage>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

namespace pxr9::formulaui::testing {
namespace {

using pxr9::testing::ModalDriver;

// The relative luminance of the WCAG contrast rule, from 0 for black to 1 for white. Each channel
// is first made linear, because equal steps of the stored value are not equal steps of light; the
// weights add up to 1.
double Luminance(COLORREF colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Values up to 10 of 255 (0.0392) take the straight part of the curve, 11 and above the
        // power part.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
           0.0722 * channel(GetBValue(colour));
}

// The contrast ratio of two colours in either order, since the lighter one is put on top. It runs
// from 1 for equal colours to 21 for black on white: 1.05 / 0.05. The 0.05 also keeps the divisor
// above zero.
double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of the rectangle (in window pixels, scaled to the picture) that differ clearly from the
// background: the ink of a text drawn there.
int InkIn(const QImage& picture, const CRect& rect, double ratio, COLORREF background)
{
    // The edges are scaled, right and bottom excluded: at a ratio of 2 a rectangle from 10 to 20
    // covers the picture's pixels 20 to 39. The count therefore grows with the scale, and the
    // callers' limits are lower bounds for every look.
    int ink = 0;
    for (int y = static_cast<int>(rect.top * ratio); y < static_cast<int>(rect.bottom * ratio); ++y) {
        for (int x = static_cast<int>(rect.left * ratio); x < static_cast<int>(rect.right * ratio); ++x) {
            const COLORREF pixel = ui::testing::PixelAt(picture, x, y);
            const int distance = std::abs(GetRValue(pixel) - GetRValue(background)) +
                                 std::abs(GetGValue(pixel) - GetGValue(background)) +
                                 std::abs(GetBValue(pixel) - GetBValue(background));
            // The three channel differences are added, so a grey has to be more than 50 steps away
            // in each channel. A shift of 40 gives 120 and is ignored, one of 51 gives 153 and
            // counts. Faint edge smoothing and soft shading thus add nothing.
            ink += distance > 150 ? 1 : 0;
        }
    }
    return ink;
}

// The pixel of the rectangle (in window pixels, scaled to the picture) that stands out most from
// the background: the colour a text drawn there was given.
COLORREF StrongestInk(const QImage& picture, const CRect& rect, double ratio, COLORREF background)
{
    // Starting from the background, whose contrast with itself is 1, an empty rectangle or one
    // without text answers the background, and a contrast limit on the result then fails.
    COLORREF strongest = background;
    for (int y = static_cast<int>(rect.top * ratio); y < static_cast<int>(rect.bottom * ratio); ++y) {
        for (int x = static_cast<int>(rect.left * ratio); x < static_cast<int>(rect.right * ratio); ++x) {
            const COLORREF pixel = ui::testing::PixelAt(picture, x, y);
            if (Contrast(pixel, background) > Contrast(strongest, background))
                strongest = pixel;
        }
    }
    return strongest;
}

// The child's place in the dialog's client coordinates, not yet scaled. The checks hand it to
// InkIn together with the ratio or multiply single points by the ratio themselves.
CRect InDialog(CWnd& dialog, CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

// One combination to draw the dialogs in: theme, interface language and the scale of the screen,
// 1.0 being 100 %.
struct Look
{
    int theme;
    int language;
    double ratio;
};

// Sets the look up before a test and gives it a MACD formula. WhileOpen runs a dialog and hands it
// to the test's checks, and Picture grabs and saves what they measure.
class FormulaDialogPictures : public FormulaDialogTest, public ::testing::WithParamInterface<Look>
{
protected:
    FormulaDialogPictures()
    {
        // Theme and language are set before a dialog exists, so it is built in the look. The
        // language has to come after the base constructor, which destroys the text instance to
        // have it made anew.
        CColorManager::GetInstance()->SetTheme(GetParam().theme);
        CTextRes::GetInstance()->SetLangType(GetParam().language);
        // The three parameters are what the parameter dialog and the editor show in their first
        // three rows.
        auto formula = marketdata::testing::MakeFormula(L"MACD", L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);",
                                                        {{L"short", 12}, {L"long", 26}, {L"mid", 9}});
        formula->m_fixed.maximum[0] = 99.5f;
        formula->ResetPeriodParams();
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    }
    // The theme is set back for later tests. The language needs no such step, as the base
    // destructor destroys the text instance it was set on.
    ~FormulaDialogPictures() override { CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme); }

    // Grabs the open dialog as a screen at the look's scale shows it and keeps the picture.
    QImage Picture(CWnd& dialog, const char* name)
    {
        const Look& look = GetParam();
        QImage picture = gui::GrabWindowAtScale(dialog, look.ratio);
        const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("formulaui").string());
        QDir().mkpath(folder);
        // Theme, language and scale are part of the name, so the looks do not overwrite each
        // other: the notes dialog gives formula-notes-dark-zh-100x.png and
        // formula-notes-dark-en-200x.png.
        picture.save(QString("%1/%2-%3-%4-%5x.png")
                         .arg(folder, name, look.theme == CColorManager::kDarkTheme ? "dark" : "light",
                              look.language == CTextRes::kEnglish ? "en" : "zh")
                         .arg(qRound(look.ratio * 100)));
        return picture;
    }

    // Opens the dialog modally, calls the look once in a turn of its loop and closes it with
    // cancel. An ASSERT that fails inside the look leaves just that lambda, so EndDialog still
    // runs and the test does not hang in DoModal.
    template <class Dialog>
    static void WhileOpen(Dialog& dialog, const std::function<void(Dialog&)>& look)
    {
        ModalDriver driver({[&look] {
            Dialog* open = ModalDriver::Find<Dialog>();
            if (open == nullptr) {
                return false;
            }
            look(*open);
            open->EndDialog(IDCANCEL);
            return true;
        }});
        dialog.DoModal();
    }
};

// Measures each part of the dialog in its own rectangle: labels and buttons against the dialog's
// background, the values against the fill of their boxes.
TEST_P(FormulaDialogPictures, TheParameterDialogReadsInTheTheme)
{
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    // 4.5 is the WCAG minimum for text of normal size. It is checked on the colours themselves,
    // since smoothed letters may hold few pixels in the full colour.
    EXPECT_GE(Contrast(CFormulaSkinDialog::TextColor(), background), 4.5);
    CKlineDlgChangeIndexParam dialog;
    dialog.m_strFormulaName = L"MACD";
    dialog.SetChart(0, 5);
    // The expectations are inside the lambda. If the dialog never opened, none of them would run
    // and the test would pass, so the flag is checked at the end.
    bool looked = false;
    WhileOpen<CKlineDlgChangeIndexParam>(dialog, [&](CKlineDlgChangeIndexParam& open) {
        looked = true;
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "indicator-parameters");
        ASSERT_FALSE(picture.isNull());
        // A point near the corner, where no control lies, shows the plain background.
        EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(4 * ratio), static_cast<int>(4 * ratio)), background);
        for (int row = 0; row < 3; ++row) {
            EXPECT_GT(InkIn(picture, InDialog(open, open.Label(row)), ratio, background), 8) << "label " << row;
            const CRect box = InDialog(open, open.ValueEdit(row));
            // The box's own fill is read near its right end at half height, beyond the short
            // number, because a box need not have the dialog's background.
            const COLORREF boxFill = ui::testing::PixelAt(picture, static_cast<int>((box.right - 6) * ratio),
                                                          static_cast<int>((box.top + box.bottom) / 2 * ratio));
            EXPECT_GT(InkIn(picture, box, ratio, boxFill), 8) << "value " << row;
        }
        for (const UINT id : {UINT{IDOK}, UINT{IDCANCEL}, CKlineDlgChangeIndexParam::kRestoreId}) {
            CRect button = InDialog(open, *open.GetDlgItem(static_cast<int>(id)));
            // Three pixels are taken off each side so that the button's border does not count as
            // ink of its caption.
            button.DeflateRect(3, 3);
            EXPECT_GT(InkIn(picture, button, ratio, background), 8) << "button " << id;
        }
        // The box of a row that is not in use must leave no trace. Its rectangle is cut off at the
        // top of the check box below, whose drawing would otherwise be counted.
        CRect unused = InDialog(open, open.ValueEdit(3)); // the fourth row's box: MACD has three
        unused.bottom = InDialog(open, open.AllPeriodsBox()).top;
        EXPECT_EQ(InkIn(picture, unused, ratio, background), 0) << "hidden rows stay hidden";
        CRect box = InDialog(open, open.AllPeriodsBox());
        // Without this the check picture alone could reach the limit, even with the caption
        // missing.
        box.left += 18; // the caption right of the check picture
        EXPECT_GT(InkIn(picture, box, ratio, background), 8) << "check box caption";
    });
    EXPECT_TRUE(looked);
}

// The text mixes Latin and Chinese lines, so both kinds of letters have to appear in the box.
TEST_P(FormulaDialogPictures, TheNotesDialogReadsInTheTheme)
{
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    CDialogLOGGSSM dialog;
    dialog.m_strText =
        L"DIF: short EMA minus long EMA.\r\nDEA: the MID-day EMA of DIF.\r\n用法：DIF上穿DEA为买入信号。";
    dialog.m_nCaption = CDialogLOGGSSM::kExplanationCaption;
    WhileOpen<CDialogLOGGSSM>(dialog, [&](CDialogLOGGSSM& open) {
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "formula-notes");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(3 * ratio), static_cast<int>(3 * ratio)), background);
        const CRect text = InDialog(open, open.TextBox());
        // The fill is read in the lower right part, clear of the three short lines at the top, and
        // 30 pixels in from the edge.
        const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((text.right - 30) * ratio),
                                                   static_cast<int>((text.bottom - 8) * ratio));
        // The top 50 pixels hold the beginning of the text. The limit is higher than a caption's
        // because several words stand there.
        EXPECT_GT(InkIn(picture, CRect(text.left, text.top, text.right, text.top + 50), ratio, fill), 40);
        for (const UINT id : {UINT{IDOK}, UINT{IDCANCEL}}) {
            CRect button = InDialog(open, *open.GetDlgItem(static_cast<int>(id)));
            button.DeflateRect(3, 3);
            EXPECT_GT(InkIn(picture, button, ratio, background), 8) << "button " << id;
        }
    });
}

// The typed text differs from the expected password, which does not matter here: the dialog is
// closed with cancel and its answer is not looked at.
TEST_P(FormulaDialogPictures, ThePasswordPromptShowsItsLabelAndButtons)
{
    CDialogGSGLMM dialog;
    dialog.m_strExpected = L"pw";
    WhileOpen<CDialogGSGLMM>(dialog, [&](CDialogGSGLMM& open) {
        open.PasswordBox().SetWindowText(L"typed");
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "formula-password");
        ASSERT_FALSE(picture.isNull());
        // The face colour is taken from the picture instead of from the skin's background, so this
        // test shows that the texts stand out but not which colour lies behind them.
        const COLORREF face = ui::testing::PixelAt(picture, 2, 2);
        CRect label = InDialog(open, *open.GetDlgItem(CDialogGSGLMM::kLabelId));
        EXPECT_GT(InkIn(picture, label, ratio, face), 8);
        const CRect box = InDialog(open, open.PasswordBox());
        const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((box.right - 6) * ratio),
                                                   static_cast<int>((box.top + box.bottom) / 2 * ratio));
        EXPECT_GT(InkIn(picture, box, ratio, fill), 8) << "the typed password shows as dots";
    });
}

TEST_P(FormulaDialogPictures, TheShownIndicatorsDialogShowsBothListsAndEveryCaption)
{
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    marketdata::testing::AddFormula(L"KDJ", L"K:CLOSE;");
    // MACD is marked common and KDJ is added beside it, so that each list has a formula to draw.
    formulas.GetFormula(L"MACD")->m_fixed.common = 1;
    // The lists take the theme's control colours, as in the running program.
    struct LightControlsAfter
    {
        // A destructor puts the light control colours back, so this also happens when the test
        // ends early. The colours are shared by the program's standard controls and would
        // otherwise stay for later tests.
        ~LightControlsAfter() { gui::ApplyControlColours(gui::LightControlColours()); }
    } restore;
    // Takes over the colours of the theme the fixture has set, so it has to come after that and
    // before the dialog opens.
    ApplyThemeToStandardControls();
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    CDlgZhibiaoSetting dialog;
    bool looked = false;
    WhileOpen<CDlgZhibiaoSetting>(dialog, [&](CDlgZhibiaoSetting& open) {
        looked = true;
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "shown-indicators");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(3 * ratio), static_cast<int>(3 * ratio)), background);
        // The labels and buttons are measured alike, against the dialog's background. The number
        // in the message tells which one is missing.
        for (const UINT id :
             {CDlgZhibiaoSetting::kSearchLabelId, CDlgZhibiaoSetting::kAllTitleId, CDlgZhibiaoSetting::kShownTitleId,
              UINT{IDOK}, UINT{IDCANCEL}, CDlgZhibiaoSetting::kSearchId, CDlgZhibiaoSetting::kShowAllId,
              CDlgZhibiaoSetting::kSetShownId, CDlgZhibiaoSetting::kCancelShownId, CDlgZhibiaoSetting::kCancelAllId,
              CDlgZhibiaoSetting::kRestoreId}) {
            CRect caption = InDialog(open, *open.GetDlgItem(static_cast<int>(id)));
            caption.DeflateRect(2, 2);
            EXPECT_GT(InkIn(picture, caption, ratio, background), 8) << "caption " << id;
        }
        // Each list writes its formula on its own background.
        for (CListCtrl* list : {&open.AllList(), &open.ShownList()}) {
            const CRect box = InDialog(open, *list);
            // The fill is read in the lower right corner, which a single row at the top leaves
            // free.
            const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((box.right - 4) * ratio),
                                                       static_cast<int>((box.bottom - 4) * ratio));
            // The top 20 pixels are where the first row is drawn.
            EXPECT_GT(InkIn(picture, CRect(box.left, box.top, box.right, box.top + 20), ratio, fill), 20);
        }
    });
    EXPECT_TRUE(looked);
}

// Needs two turns, so it uses the driver directly instead of WhileOpen: the first starts the
// editor's test, the second waits for the verdict and then takes the picture with it.
TEST_P(FormulaDialogPictures, TheFormulaEditorShowsEveryFieldTheColouredTextAndTheTestVerdict)
{
    auto& macd = *CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"MACD");
    macd.m_fixed.levels[0] = 0;
    // An empty level is marked by a bit pattern. bit_cast stores these very bits, while a plain
    // conversion to float would store the number they spell as an integer.
    macd.m_fixed.levels[1] = std::bit_cast<float>(CFormularContent::kEmptyLevelBits);
    macd.m_description = L"平滑异同移动平均线";
    macd.m_category = L"趋势型";
    macd.m_fixed.common = 0;
    struct LightControlsAfter
    {
        ~LightControlsAfter() { gui::ApplyControlColours(gui::LightControlColours()); }
    } restore;
    ApplyThemeToStandardControls();
    // The formula uses all three parameters, SHORT, LONG and MID, and has three lines.
    macd.m_text = L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);\r\nMACD:2*(DIF-DEA),COLORSTICK;";
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    CKlineDlgEditIndecator editor;
    editor.m_strEditName = L"MACD";
    bool looked = false;
    ModalDriver driver(
        {[] {
             auto* open = ModalDriver::Find<CKlineDlgEditIndecator>();
             if (open != nullptr) {
                 // Posted, so that the turn ends before the editor handles the command.
                 open->PostMessage(CKlineDlgEditIndecator::WM_EDITOR_TEST, CKlineDlgEditIndecator::kTestId, 0);
             }
             return open != nullptr;
         },
         [&] {
             auto* open = ModalDriver::Find<CKlineDlgEditIndecator>();
             // An empty status text means that the verdict is not there yet. The turn then answers
             // false, and no picture is taken of an editor without it.
             if (open == nullptr || open->StatusText().IsEmpty()) {
                 return false;
             }
             looked = true;
             const double ratio = GetParam().ratio;
             const QImage picture = Picture(*open, "formula-editor");
             EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(3 * ratio), static_cast<int>(3 * ratio)),
                       background);
             // The eight field labels are looked up by their control numbers, since they have no
             // accessor in the dialog class.
             for (const int id : {1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061}) {
                 EXPECT_GT(InkIn(picture, InDialog(*open, *open->GetDlgItem(id)), ratio, background), 8)
                     << "label " << id;
             }
             for (const UINT id : {UINT{IDOK}, UINT{IDCANCEL}, CKlineDlgEditIndecator::kInsertFunctionId,
                                   CKlineDlgEditIndecator::kTestId, CKlineDlgEditIndecator::kParamNotesId,
                                   CKlineDlgEditIndecator::kInsertColourId, CKlineDlgEditIndecator::kExplanationId}) {
                 CRect button = InDialog(*open, open->SkinButton(id));
                 button.DeflateRect(3, 3);
                 EXPECT_GT(InkIn(picture, button, ratio, background), 8) << "button " << id;
             }
             EXPECT_GT(InkIn(picture, InDialog(*open, open->StatusLabel()), ratio, background), 8);
             // The colour for a good verdict is compared as the function gives it. The limit is
             // 3.0, lower than the 4.5 asked of the other texts.
             EXPECT_GE(Contrast(StatusColour(true, GetParam().theme == CColorManager::kLightTheme), background), 3.0);
             const CRect box = InDialog(*open, open->FormulaBox());
             // A point near the bottom right is clear of the three formula lines, so it shows the
             // box's own fill.
             const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((box.right - 30) * ratio),
                                                        static_cast<int>((box.bottom - 8) * ratio));
             EXPECT_GT(InkIn(picture, CRect(box.left, box.top, box.left + 200, box.top + 20), ratio, fill), 40)
                 << "the formula text";
             // The first column of the three rows MACD fills. Each cell's fill is read from the
             // cell itself, at its right end.
             for (int row = 0; row < 3; ++row) {
                 const CRect cell = InDialog(*open, open->Cell(row, 0));
                 const COLORREF cellFill = ui::testing::PixelAt(picture, static_cast<int>((cell.right - 4) * ratio),
                                                                static_cast<int>((cell.top + cell.bottom) / 2 * ratio));
                 EXPECT_GT(InkIn(picture, cell, ratio, cellFill), 8) << "parameter " << row;
             }
             // This turn has to close the editor itself; otherwise DoModal below would not return.
             open->EndDialog(IDCANCEL);
             return true;
         }});
    editor.DoModal();
    EXPECT_TRUE(looked);
}

// Measures the tree and the help text beside it, each against the fill of its own box.
TEST_P(FormulaDialogPictures, TheInsertFunctionDialogShowsTheTreeAndTheHelp)
{
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    CDialogEDITZBGSHS dialog;
    WhileOpen<CDialogEDITZBGSHS>(dialog, [&](CDialogEDITZBGSHS& open) {
        CTreeCtrl& tree = open.Tree();
        const HTREEITEM all = tree.GetRootItem();
        // The root is opened and its first child selected, which gives the tree several rows to
        // draw and the help box a text.
        tree.Expand(all, TVE_EXPAND);
        tree.SelectItem(tree.GetChildItem(all));
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "insert-function");
        EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(3 * ratio), static_cast<int>(3 * ratio)), background);
        const CRect help = InDialog(open, open.HelpBox());
        const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((help.right - 8) * ratio),
                                                   static_cast<int>((help.bottom - 8) * ratio));
        // The limits differ with the areas: 20 pixels of ink for the top 40 rows of the help, 40
        // for the top 60 of the tree, where several names stand.
        EXPECT_GT(InkIn(picture, CRect(help.left, help.top, help.right, help.top + 40), ratio, fill), 20);
        const CRect treeBox = InDialog(open, tree);
        const COLORREF treeFill = ui::testing::PixelAt(picture, static_cast<int>((treeBox.right - 8) * ratio),
                                                       static_cast<int>((treeBox.bottom - 8) * ratio));
        EXPECT_GT(InkIn(picture, CRect(treeBox.left, treeBox.top, treeBox.right, treeBox.top + 60), ratio, treeFill),
                  40);
        for (const UINT id : {UINT{IDOK}, UINT{IDCANCEL}}) {
            CRect button = InDialog(open, *open.GetDlgItem(static_cast<int>(id)));
            button.DeflateRect(3, 3);
            EXPECT_GT(InkIn(picture, button, ratio, background), 8) << "button " << id;
        }
    });
}

// The formula manager's pictures need the formula library and a few formulas in their groups.
class FormulaManagerPictures : public FormulaDialogPictures
{
protected:
    // Adds to the base fixture's MACD four formulas, three of them in groups of their own and MINE
    // without one. The text source and the host are set before the library is asked to build its
    // groups.
    FormulaManagerPictures()
    {
        formula::SetLanguageTextSource([](int textId) { return LoadLangText(static_cast<UINT>(textId)); });
        CKLineData& store = CData::GetInstance()->GetKLineData();
        store.SetFormulaLibraryHost(&m_host);
        for (const auto& [name, group, common] : {std::tuple{L"MA", L"趋势", 1}, std::tuple{L"KDJ", L"超买超卖", 0},
                                                  std::tuple{L"VOL", L"成交量", 1}, std::tuple{L"MINE", L"", 0}}) {
            auto formula = marketdata::testing::MakeFormula(name, L"X:CLOSE;");
            formula->m_category = group;
            formula->m_description = CString(name) + L" 指标";
            formula->m_explanation = L"用法：上穿买入，下穿卖出。";
            // Two of the four are common and two are not, so the manager's modes for either kind
            // find more than one row.
            formula->m_fixed.common = common;
            store.GetFormulas().AddFormula(std::move(formula));
        }
        // MACD joins MA's group. The manager's test relies on this: it selects MACD and measures a
        // neighbour in the same group.
        store.GetFormulas().GetFormula(L"MACD")->m_category = L"趋势";
        store.GetFormulas().GetFormula(L"MACD")->m_explanation = L"DIF上穿DEA为买入信号。";
        // Has to follow the last change of a category, because the groups are built from the
        // formulas as they stand at this moment.
        store.GetFormulaLibrary()->BuildFormulaGroupList();
        ApplyThemeToStandardControls();
    }
    // The host is a member and goes away right after this body, so the store has to let go of it
    // here. The text source and the control colours are shared as well and are set back for later
    // tests.
    ~FormulaManagerPictures() override
    {
        CData::GetInstance()->GetKLineData().SetFormulaLibraryHost(nullptr);
        formula::SetLanguageTextSource(nullptr);
        gui::ApplyControlColours(gui::LightControlColours());
    }

    // Ink of the tree's rows on the tree's own white, in the item's rectangle.
    static int TreeInk(const QImage& picture, CWnd& dialog, CTreeCtrl& tree, HTREEITEM item, double ratio)
    {
        CRect row;
        // TRUE asks for the rectangle of the item's text, not of the whole row. It comes in the
        // tree's coordinates and goes by way of the screen to the dialog's, which the picture
        // uses.
        tree.GetItemRect(item, &row, TRUE);
        tree.ClientToScreen(&row);
        dialog.ScreenToClient(&row);
        return InkIn(picture, row, ratio, RGB(255, 255, 255));
    }

private:
    DialogLibraryHost m_host;
};

// Covers the full manager: the buttons against the dialog's background, each tab against its own
// fill, the tree's rows against white and the notes against their box.
TEST_P(FormulaManagerPictures, TheManagerShowsItsTabsTreeNotesAndButtons)
{
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    CKlineIndicatorsManage dialog;
    bool looked = false;
    WhileOpen<CKlineIndicatorsManage>(dialog, [&](CKlineIndicatorsManage& open) {
        looked = true;
        CKlineTreeCtl& tree = open.Tree();
        // Every group is opened first, so that the formulas' rows are drawn and have a rectangle
        // to measure.
        for (HTREEITEM group = tree.GetRootItem(); group != nullptr; group = tree.GetNextSiblingItem(group)) {
            tree.Expand(group, TVE_EXPAND);
        }
        HTREEITEM macd = nullptr;
        for (HTREEITEM group = tree.GetRootItem(); group != nullptr; group = tree.GetNextSiblingItem(group)) {
            for (HTREEITEM item = tree.GetChildItem(group); item != nullptr; item = tree.GetNextSiblingItem(item)) {
                // The item data leads to the formula, so the search does not depend on how the
                // row's caption is put together.
                if (CKlineTreeCtl::FormulaOf(tree.GetItemData(item))->m_name == L"MACD") {
                    macd = item;
                }
            }
        }
        // Selecting and measuring need the item, so the lambda is left here if MACD was not found.
        ASSERT_NE(macd, nullptr);
        tree.SelectItem(macd);
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "formula-manager");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(3 * ratio), static_cast<int>(3 * ratio)), background);
        for (const UINT id :
             {CKlineIndicatorsManage::kCommonId, CKlineIndicatorsManage::kModifyId, CKlineIndicatorsManage::kNewId,
              CKlineIndicatorsManage::kDeleteId, CKlineIndicatorsManage::kImportId, CKlineIndicatorsManage::kExportId,
              UINT{IDOK}, UINT{IDCANCEL}}) {
            CRect caption = InDialog(open, open.Button(id));
            caption.DeflateRect(3, 3);
            EXPECT_GT(InkIn(picture, caption, ratio, background), 8) << "button " << id;
        }
        // A tab is no window of its own. Its rectangle is in the tab bar's coordinates and is
        // carried over the screen to the dialog's.
        for (const TabItem& tab : open.TabBar().GetTabs()) {
            CRect caption = tab.rect;
            open.TabBar().ClientToScreen(&caption);
            open.ScreenToClient(&caption);
            // Read two pixels inside each tab's corner, because the chosen tab may be filled
            // differently from the others.
            const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((caption.left + 2) * ratio),
                                                       static_cast<int>((caption.top + 2) * ratio));
            EXPECT_GT(InkIn(picture, caption, ratio, fill), 8) << "tab " << tab.caption.ToUtf8();
        }
        // Group names, plain and common formulas stand out from the tree's white (the selected row
        // is drawn in the selection colour, so an unselected one is measured).
        const HTREEITEM firstGroup = tree.GetRootItem();
        EXPECT_GT(TreeInk(picture, open, tree, firstGroup, ratio), 8) << "group";
        // The row before MACD is taken, or the one after it when MACD is the first of its group.
        EXPECT_GT(TreeInk(picture, open, tree,
                          tree.GetPrevSiblingItem(macd) != nullptr ? tree.GetPrevSiblingItem(macd)
                                                                   : tree.GetNextSiblingItem(macd),
                          ratio),
                  8)
            << "formula";
        // The three text colours are checked by calculation. Pure blue, for example, has a
        // luminance of 0.0722, which gives 1.05 / 0.1222, about 8.6.
        for (const COLORREF colour : {RGB(20, 0, 100), RGB(0, 0, 255), RGB(0, 0, 0)}) {
            EXPECT_GE(Contrast(colour, RGB(255, 255, 255)), 4.5);
        }
        const CRect notes = InDialog(open, open.NotesBox());
        // Read near the bottom right, away from the note's single line at the top.
        const COLORREF notesFill = ui::testing::PixelAt(picture, static_cast<int>((notes.right - 24) * ratio),
                                                        static_cast<int>((notes.bottom - 6) * ratio));
        EXPECT_GT(InkIn(picture, CRect(notes.left, notes.top, notes.right, notes.top + 24), ratio, notesFill), 8)
            << "the notes of the selected formula";
    });
    EXPECT_TRUE(looked);
}

// Runs the manager once in each of its two smaller modes. The window is cut shorter there, so the
// notes have to lie below its client area and the two buttons inside it.
TEST_P(FormulaManagerPictures, TheSmallerModesShowTheirButtonsInTheShorterWindow)
{
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    // Each entry gives the mode, the picture's name and the button that does the mode's work;
    // cancel is looked for in both.
    for (const auto& [mode, name, shown] :
         {std::tuple{CKlineIndicatorsManage::kAddCommonMode, "formula-add-common", UINT{IDOK}},
          std::tuple{CKlineIndicatorsManage::kRemoveCommonMode, "formula-remove-common",
                     CKlineIndicatorsManage::kDeleteId}}) {
        CKlineIndicatorsManage dialog;
        dialog.SetMode(mode);
        // Name and button are taken by init capture, as copies, because they are structured
        // bindings.
        WhileOpen<CKlineIndicatorsManage>(dialog, [&, name = name, shown = shown](CKlineIndicatorsManage& open) {
            const double ratio = GetParam().ratio;
            const QImage picture = Picture(open, name);
            ASSERT_FALSE(picture.isNull());
            CRect client;
            open.GetClientRect(&client);
            EXPECT_GE(InDialog(open, open.NotesBox()).top, client.bottom) << "the notes lie outside";
            for (const UINT id : {shown, UINT{IDCANCEL}}) {
                CRect button = InDialog(open, open.Button(id));
                // Ink alone would not tell whether the button is cut off, so its lower edge is
                // compared with the client area first.
                EXPECT_LE(button.bottom, client.bottom) << "button " << id;
                button.DeflateRect(3, 3);
                EXPECT_GT(InkIn(picture, button, ratio, background), 8) << "button " << id;
            }
            // The first row is selected; the second shows the item's own colour on white.
            const HTREEITEM second = open.Tree().GetNextSiblingItem(open.Tree().GetRootItem());
            // The rows are siblings of the root item here, without groups above them. The fixture
            // has MA and VOL as common and KDJ and MINE as other formulas, so there is a second
            // row for either kind.
            ASSERT_NE(second, nullptr);
            EXPECT_GT(TreeInk(picture, open, open.Tree(), second, ratio), 8);
        });
    }
}

// One formula is ticked and selected, so the picture shows a set tick as well as the description
// and text of that formula.
TEST_P(FormulaManagerPictures, TheExportDialogShowsTheTickTreeAndTheSelectedFormula)
{
    const COLORREF background = CFormulaSkinDialog::BackgroundColor();
    CExportFormular dialog;
    WhileOpen<CExportFormular>(dialog, [&](CExportFormular& open) {
        CKlineTreeCtl& tree = open.Tree();
        HTREEITEM first = tree.GetChildItem(tree.GetRootItem());
        // The first group may have no formula, so the groups are tried in turn until one has a
        // child.
        for (HTREEITEM group = tree.GetRootItem(); first == nullptr && group != nullptr;
             group = tree.GetNextSiblingItem(group)) {
            first = tree.GetChildItem(group);
        }
        ASSERT_NE(first, nullptr);
        // Tick and selection are separate states: the first marks the formula for export, the
        // second is what the boxes beside the tree follow.
        tree.SetCheck(first, TRUE);
        tree.SelectItem(first);
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "formula-export");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(ui::testing::PixelAt(picture, static_cast<int>(3 * ratio), static_cast<int>(3 * ratio)), background);
        for (const UINT id : {CExportFormular::kSetPasswordLabelId, CExportFormular::kFullEncryptionLabelId, UINT{IDOK},
                              UINT{IDCANCEL}}) {
            // The two password labels are measured in the same way as the buttons.
            CRect caption = InDialog(open, *open.GetDlgItem(static_cast<int>(id)));
            caption.DeflateRect(2, 2);
            EXPECT_GT(InkIn(picture, caption, ratio, background), 8) << "caption " << id;
        }
        for (CEdit* box : {&open.DescriptionBox(), &open.TextBox()}) {
            const CRect rect = InDialog(open, *box);
            // The fill is read just above the lower edge, clear of the first text line measured
            // below.
            const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((rect.right - 20) * ratio),
                                                       static_cast<int>((rect.bottom - 4) * ratio));
            EXPECT_GT(InkIn(picture, CRect(rect.left, rect.top, rect.right, rect.top + 20), ratio, fill), 8);
        }
        // The group's row is measured because the selected formula's row does not lie on white.
        EXPECT_GT(TreeInk(picture, open, tree, tree.GetRootItem(), ratio), 8) << "group";
    });
}

// The ids of the dialog's shown and enabled skinned buttons, each checked to show the theme's
// button picture: 640 in the light theme, 645 in the dark one.
std::set<UINT> ButtonsShowingThemePicture(CWnd& dialog, int theme)
{
    const UINT picture = theme == CColorManager::kLightTheme ? 640 : 645;
    std::set<UINT> checked;
    // Walks over a copy of the child list, so a change to the dialog's own list would not disturb
    // the loop.
    for (CWnd* child : std::vector<CWnd*>(dialog.GetChildren())) {
        auto* button = dynamic_cast<CPngButtonEx*>(child);
        // Hidden and disabled buttons are passed over. Their numbers are then missing from the
        // answer, which the caller notices for each button it expects.
        if (button == nullptr || !button->IsWindowVisible() || !button->IsWindowEnabled()) {
            continue;
        }
        const auto id = static_cast<UINT>(button->GetDlgCtrlID());
        EXPECT_TRUE(ui::testing::ShowsPicture(*button, picture)) << "button " << id;
        checked.insert(id);
    }
    return checked;
}

// Opens the seven dialogs one after the other in the same look. Each is first brought to a state
// in which the listed buttons are enabled, since a disabled one would be reported as missing.
TEST_P(FormulaManagerPictures, EveryDialogButtonShowsTheThemesButtonPicture)
{
    const int theme = GetParam().theme;
    // Two things are checked: each visible and enabled button shows the theme's picture, even if
    // it is not listed, and each listed button was among them.
    const auto expectPictures = [theme](CWnd& open, std::initializer_list<UINT> ids, const char* dialog) {
        const std::set<UINT> checked = ButtonsShowingThemePicture(open, theme);
        for (const UINT id : ids) {
            EXPECT_TRUE(checked.contains(id)) << dialog << " button " << id;
        }
    };

    CKlineIndicatorsManage manager;
    WhileOpen<CKlineIndicatorsManage>(manager, [&](CKlineIndicatorsManage& open) {
        CKlineTreeCtl& tree = open.Tree();
        // The first child of the first group is selected without opening the group, because just
        // the selection matters for the buttons.
        tree.SelectItem(tree.GetChildItem(tree.GetRootItem())); // a formula: every button acts on it
        expectPictures(open,
                       {CKlineIndicatorsManage::kCommonId, CKlineIndicatorsManage::kModifyId,
                        CKlineIndicatorsManage::kNewId, CKlineIndicatorsManage::kDeleteId,
                        CKlineIndicatorsManage::kImportId, CKlineIndicatorsManage::kExportId, UINT{IDOK},
                        UINT{IDCANCEL}},
                       "manager");
    });
    CExportFormular exporter;
    WhileOpen<CExportFormular>(exporter, [&](CExportFormular& open) {
        expectPictures(open, {UINT{IDOK}, UINT{IDCANCEL}}, "export");
    });
    CDialogEDITZBGSHS insertFunction;
    WhileOpen<CDialogEDITZBGSHS>(insertFunction, [&](CDialogEDITZBGSHS& open) {
        CTreeCtrl& tree = open.Tree();
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);
        tree.SelectItem(tree.GetChildItem(tree.GetRootItem())); // a function: OK is enabled
        expectPictures(open, {UINT{IDOK}, UINT{IDCANCEL}}, "insert function");
    });
    // The notes dialog needs no text for its buttons, so it is opened as it is.
    CDialogLOGGSSM notes;
    WhileOpen<CDialogLOGGSSM>(notes, [&](CDialogLOGGSSM& open) {
        expectPictures(open, {UINT{IDOK}, UINT{IDCANCEL}}, "notes");
    });
    CKlineDlgChangeIndexParam parameters;
    // The parameter dialog and the editor further down are given the name of a formula the fixture
    // has put into the store.
    parameters.m_strFormulaName = L"MACD";
    parameters.SetChart(0, 5);
    WhileOpen<CKlineDlgChangeIndexParam>(parameters, [&](CKlineDlgChangeIndexParam& open) {
        expectPictures(open, {UINT{IDOK}, UINT{IDCANCEL}, CKlineDlgChangeIndexParam::kRestoreId}, "parameters");
    });
    CDlgZhibiaoSetting shown;
    WhileOpen<CDlgZhibiaoSetting>(shown, [&](CDlgZhibiaoSetting& open) {
        expectPictures(open, {UINT{IDOK}, UINT{IDCANCEL}, CDlgZhibiaoSetting::kSearchId}, "shown indicators");
    });
    CKlineDlgEditIndecator editor;
    editor.m_strEditName = L"MACD";
    WhileOpen<CKlineDlgEditIndecator>(editor, [&](CKlineDlgEditIndecator& open) {
        expectPictures(open,
                       {UINT{IDOK}, UINT{IDCANCEL}, CKlineDlgEditIndecator::kInsertFunctionId,
                        CKlineDlgEditIndecator::kTestId, CKlineDlgEditIndecator::kParamNotesId,
                        CKlineDlgEditIndecator::kInsertColourId, CKlineDlgEditIndecator::kExplanationId},
                       "editor");
    });
}

// Covers the two dialogs that are measured against the face colour found in the picture. The
// overwrite question may take one or two lines depending on the language, so its place is worked
// out from the buttons.
TEST_P(FormulaDialogPictures, TheOverwriteQuestionAndTheUsablePeriodsRead)
{
    // The dialogs' faces take the theme's control colours, as in the running program.
    struct LightControlsAfter
    {
        ~LightControlsAfter() { gui::ApplyControlColours(gui::LightControlColours()); }
    } restore;
    ApplyThemeToStandardControls();
    CDlgFormularFugai question;
    question.m_strName = L"MACD";
    WhileOpen<CDlgFormularFugai>(question, [&](CDlgFormularFugai& open) {
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "formula-overwrite");
        ASSERT_FALSE(picture.isNull());
        const COLORREF face = ui::testing::PixelAt(picture, 2, 2);
        CRect client;
        open.GetClientRect(&client);
        // The question above the buttons, one band per line.
        const CRect buttons = InDialog(open, *open.GetDlgItem(CDlgFormularFugai::kOverwriteAllId));
        const int lines = static_cast<int>(open.QuestionLines().size());
        // The band begins 20 pixels higher for each line: with one line it runs from 44 to 16
        // pixels above the buttons, with two from 64 to 16.
        const CRect band(0, buttons.top - 20 - 20 * lines - 4, client.right, buttons.top - 16);
        // At least 20 pixels of ink are asked for each line, so the limit follows the number of
        // lines.
        EXPECT_GT(InkIn(picture, band, ratio, face), 20 * lines) << "question";
        // The question's colour is read from the picture as its strongest pixel; smoothed edges
        // are weaker and would give too low a contrast.
        EXPECT_GE(Contrast(StrongestInk(picture, band, ratio, face), face), 4.5)
            << "the question stands out from the dialog's face";
        // The overall count could be reached by one long line alone, so with two lines each is
        // measured by itself.
        if (GetParam().language == CTextRes::kEnglish) {
            // Two lines: the first moved up by a line's height, the second in the band below it.
            const int firstMiddle = buttons.top - 20 - buttons.Height() - 20 + buttons.Height() / 2;
            // With buttons 24 pixels high the middles lie 52 and 28 pixels above them. The bands
            // reach 8 pixels to either side, from 60 to 44 and from 36 to 20, and so do not
            // overlap.
            const int secondMiddle = firstMiddle + buttons.Height();
            EXPECT_GT(InkIn(picture, CRect(0, firstMiddle - 8, client.right, firstMiddle + 8), ratio, face), 20)
                << "the first line";
            EXPECT_GT(InkIn(picture, CRect(0, secondMiddle - 8, client.right, secondMiddle + 8), ratio, face), 20)
                << "the second line";
        }
        for (const UINT id : {CDlgFormularFugai::kOverwriteId, CDlgFormularFugai::kOverwriteAllId,
                              CDlgFormularFugai::kSkipId, CDlgFormularFugai::kCancelAllId}) {
            CRect button = InDialog(open, *open.GetDlgItem(static_cast<int>(id)));
            button.DeflateRect(4, 4);
            // Read just inside the deflated rectangle, so the caption is compared with the
            // button's own fill and not with the dialog's face.
            const COLORREF fill = ui::testing::PixelAt(picture, static_cast<int>((button.left + 1) * ratio),
                                                       static_cast<int>((button.top + 1) * ratio));
            EXPECT_GT(InkIn(picture, button, ratio, fill), 8) << "button " << id;
        }
    });
    CKlineDlgCanUsedPeriod periods;
    // One flag for each of the 14 periods, eight set and six not, so the picture holds ticked and
    // empty boxes.
    const std::array<std::uint8_t, 14> flags{1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    periods.SetPeriodFlags(flags.data());
    WhileOpen<CKlineDlgCanUsedPeriod>(periods, [&](CKlineDlgCanUsedPeriod& open) {
        const double ratio = GetParam().ratio;
        const QImage picture = Picture(open, "formula-usable-periods");
        ASSERT_FALSE(picture.isNull());
        const COLORREF face = ui::testing::PixelAt(picture, 2, 2);
        // The boxes' captions in the interface language, each fitting its box.
        const std::array<const wchar_t*, CKlineDlgCanUsedPeriod::kPeriodCount> chinese{
            L"闪电图",  L"分时图",  L"1分钟线", L"5分钟线", L"15分钟线", L"30分钟线", L"1小时线",
            L"2小时线", L"4小时线", L"日线",    L"周线",    L"月线",     L"任意分",   L"任意天"};
        const std::array<const wchar_t*, CKlineDlgCanUsedPeriod::kPeriodCount> english{
            L"Tick chart", L"Intraday", L"1 minute", L"5 minutes", L"15 minutes", L"30 minutes", L"1 hour",
            L"2 hours",    L"4 hours",  L"Daily",    L"Weekly",    L"Monthly",    L"N minutes",  L"N days"};
        // The two tables are in the order of the check boxes, so the index of a box also finds its
        // caption.
        const auto& captions = GetParam().language == CTextRes::kEnglish ? english : chinese;
        for (int i = 0; i < CKlineDlgCanUsedPeriod::kPeriodCount; ++i) {
            CRect box = InDialog(open, open.CheckBox(i));
            // Leaves the box and its tick out; an empty and a ticked box are then judged by the
            // caption alone.
            box.left += 20; // the caption right of the box
            EXPECT_GT(InkIn(picture, box, ratio, face), 8) << "period " << i;
            CString caption;
            open.CheckBox(i).GetWindowText(caption);
            // Ink shows that something is drawn, this comparison that it is the right text.
            EXPECT_EQ(caption, CString(captions[static_cast<std::size_t>(i)])) << "period " << i;
        }
        EXPECT_TRUE(ui::testing::TextsReadWell(open, ui::ScriptOfLanguage(GetParam().language)));
    });
}

// Five of the eight possible combinations. Both themes appear at both scales, and English at both
// scales too, once in the dark theme and once in the light one.
INSTANTIATE_TEST_SUITE_P(ThemesAndScales, FormulaDialogPictures,
                         ::testing::Values(Look{CColorManager::kDarkTheme, CTextRes::kSimplifiedChinese, 1.0},
                                           Look{CColorManager::kLightTheme, CTextRes::kSimplifiedChinese, 1.0},
                                           Look{CColorManager::kDarkTheme, CTextRes::kEnglish, 2.0},
                                           Look{CColorManager::kLightTheme, CTextRes::kSimplifiedChinese, 2.0},
                                           Look{CColorManager::kLightTheme, CTextRes::kEnglish, 1.0}));

// The manager's pictures run in the first four of these looks, so English is covered there at 200
// % in the dark theme.
INSTANTIATE_TEST_SUITE_P(ThemesAndScales, FormulaManagerPictures,
                         ::testing::Values(Look{CColorManager::kDarkTheme, CTextRes::kSimplifiedChinese, 1.0},
                                           Look{CColorManager::kLightTheme, CTextRes::kSimplifiedChinese, 1.0},
                                           Look{CColorManager::kDarkTheme, CTextRes::kEnglish, 2.0},
                                           Look{CColorManager::kLightTheme, CTextRes::kSimplifiedChinese, 2.0}));

} // namespace
} // namespace pxr9::formulaui::testing
