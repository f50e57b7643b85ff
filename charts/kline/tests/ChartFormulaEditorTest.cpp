// The chart page's formula editor for the indicator selected on its K-line chart: the indicator
// menu's "modify formula" opens the editor on the indicator's formula, and OK recomputes the
// indicator with the changed formula; a protected formula asks for its password first, and a
// cancelled prompt opens nothing; without a selected indicator nothing opens.

#include "AverageFormulaFixture.h"

#include "charts/kline/ChartCommands.h"
#include "formulaui/DialogGSGLMM.h"
#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"

#include <functional>

namespace pxr9::kline::testing {
namespace {

using pxr9::testing::ModalDriver;

// SetUp selects the average's line, so a test starts where the indicator menu would act.
// ModifyFormula then posts the menu's command and runs the pump while a ModalDriver answers the
// dialogs. The results are read back from the formula itself and from MiddleValue(), a value of
// the recomputed line.
class ChartFormulaEditorTest : public AverageFormulaFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: the next lines already ask kline() and Average() for a
        // point on the drawn line.
        AverageFormulaFixture::SetUp();
        const CPoint onLine = PointOnLine(kline(), Average(), 1);
        kline().SelectAt(onLine.x, onLine.y);
    }
    void ShapeFormula(CFormularContent& formula) override
    {
        // The bounds 1 to 100 leave room for the 20 that the OK test types as the new default.
        formula.m_fixed.maximum[0] = 100;
        formula.m_fixed.minimum[0] = 1;
        formula.m_fixed.builtIn = 0;
    }

    // Chooses "modify formula" as the indicator menu does and runs the steps in the dialogs.
    void ModifyFormula(std::vector<ModalDriver::Step> steps)
    {
        // The driver has to exist before the pump runs the posted command. An open dialog keeps
        // ProcessPending() from returning, so the steps are what ends it.
        ModalDriver driver(std::move(steps));
        view.PostMessage(WM_COMMAND, kCmdIndicatorFormula, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(ChartFormulaEditorTest, OkRecomputesTheSelectedIndicatorWithTheChangedFormula)
{
    ASSERT_EQ(kline().GetSelectedIndicator(), &Average());
    const double before = MiddleValue();
    bool opened = false;
    // A step that returns false has not found its dialog yet. Returning true says that it has done
    // its work.
    ModifyFormula({[&] {
        auto* editor = ModalDriver::Find<CKlineDlgEditIndecator>();
        if (editor == nullptr) {
            return false;
        }
        opened = true;
        CString name;
        editor->NameBox().GetWindowText(name);
        EXPECT_EQ(name, CString(L"AVG"));
        // Cell (0, 3) is the first parameter's default: the 20 typed here must come back as
        // defaults[0].
        editor->Cell(0, 3).SetWindowText(L"20");
        // OK is posted, so the step returns before the dialog acts on it.
        editor->PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
        return true;
    }});
    EXPECT_TRUE(opened);
    EXPECT_EQ(Formula().m_fixed.defaults[0], 20.0F);
    EXPECT_NEAR(MiddleValue(), before - kFiveToTwentyDrop, 1e-5);
}

TEST_F(ChartFormulaEditorTest, AProtectedFormulaAsksForItsPasswordFirst)
{
    // The formula is protected after SetUp, so the line is already computed and selected when the
    // password comes into play.
    Formula().m_fixed.isProtected = 1;
    Formula().m_password = L"Secret";
    // The cancelled round comes first. It must leave the formula protected, or the second round
    // would find no prompt and `asked` would stay false.
    for (const bool right : {false, true}) {
        bool asked = false;
        bool opened = false;
        ModifyFormula({[&] {
                           auto* prompt = ModalDriver::Find<CDialogGSGLMM>();
                           if (prompt == nullptr) {
                               return false;
                           }
                           asked = true;
                           // While the prompt is up the editor must not exist yet, not even behind
                           // it.
                           EXPECT_EQ(ModalDriver::Find<CKlineDlgEditIndecator>(), nullptr);
                           if (right) {
                               prompt->PasswordBox().SetWindowText(L"Secret");
                               prompt->PostMessage(WM_COMMAND, IDOK, 0);
                           } else {
                               prompt->EndDialog(IDCANCEL);
                           }
                           return true;
                       },
                       [&] {
                           // This step has its turn after the prompt's. In the cancelled round it
                           // finds no editor, so `opened` stays false and the driver ends with the
                           // step undone.
                           auto* editor = ModalDriver::Find<CKlineDlgEditIndecator>();
                           if (editor == nullptr) {
                               return false;
                           }
                           opened = true;
                           editor->EndDialog(IDCANCEL);
                           return true;
                       }});
        EXPECT_TRUE(asked) << right;
        // The editor opens exactly in the round with the right password.
        EXPECT_EQ(opened, right);
    }
}

TEST_F(ChartFormulaEditorTest, WithoutASelectedIndicatorNothingOpens)
{
    const KLineGeometry& g = kline().Geometry();
    // SetUp left the average selected. Selecting at a point away from the line takes that
    // selection back, and the assertion below makes sure that the point really missed.
    kline().SelectAt(g.GetPlotLeft() + 1, g.GetPaneTop(0) + 200);
    ASSERT_EQ(kline().GetSelectedIndicator(), nullptr);
    int opened = 0;
    // The step returns false even after it closed a dialog, so it is not finished by the first
    // one. Closing what it finds keeps an unexpected dialog from holding up the test, while the
    // count still makes it fail.
    ModalDriver driver({[&] {
        for (const HWND window : CollectDialogWindows()) {
            if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(window))) {
                ++opened;
                dialog->EndDialog(IDCANCEL);
            }
        }
        return false;
    }});
    EXPECT_EQ(view.SendMessage(WM_COMMAND, kCmdIndicatorFormula, 0), 0);
    // A dialog opened by a posted message would come up only here, after SendMessage has returned.
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace pxr9::kline::testing
