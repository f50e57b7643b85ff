// The formula dialogs the chart page opens for the indicator selected on its K-line chart: a
// double click on the indicator's line asks for its parameters, and OK recomputes the indicator
// with them for the chart's period; cancel leaves line and formula alone; the usage command shows
// the formula's explanation read-only; without a selected indicator nothing opens.

#include "AverageFormulaFixture.h"

#include "charts/kline/ChartCommands.h"
#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/KlineDlgChangeIndexParam.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"

#include <functional>

namespace pxr9::kline::testing {
namespace {

using pxr9::testing::ModalDriver;

class ChartFormulaDialogsTest : public AverageFormulaFixture
{
protected:
    void ShapeFormula(CFormularContent& formula) override
    {
        formula.m_explanation = L"AVG: the average close of the last N days.";
    }

    // Double-clicks the indicator's line as a user does and lets the page handle what the chart
    // posts; `act` runs inside the dialog that opens (none: nothing may open).
    template <class Dialog>
    bool DoubleClickTheLine(const std::function<void(Dialog&)>& act)
    {
        bool opened = false;
        ModalDriver driver({[&] {
            Dialog* open = ModalDriver::Find<Dialog>();
            if (open == nullptr) {
                return false;
            }
            opened = true;
            act(*open);
            return true;
        }});
        const CPoint onLine = PointOnLine(kline(), Average(), 1);
        kline().OnLButtonDblClk(onLine.x, onLine.y);
        EXPECT_EQ(kline().GetSelectedIndicator(), &Average());
        pxr9::gui::MessagePump::ProcessPending();
        return opened;
    }
};

TEST_F(ChartFormulaDialogsTest, OkRecomputesTheSelectedIndicatorWithTheNewParameter)
{
    const double before = MiddleValue();
    const bool opened = DoubleClickTheLine<CKlineDlgChangeIndexParam>([](CKlineDlgChangeIndexParam& dialog) {
        CString shown;
        dialog.ValueEdit(0).GetWindowText(shown);
        EXPECT_EQ(shown, CString(L"5"));
        dialog.ValueEdit(0).SetWindowText(L"20");
        dialog.PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_NEAR(MiddleValue(), before - kFiveToTwentyDrop, 1e-5);
    EXPECT_EQ(Formula().GetParamValue(0, KLINE_DAY), 20.0f);
    EXPECT_EQ(Formula().GetParamValue(0, KLINE_WEEK), 5.0f) << "only the chart's period changed";
}

TEST_F(ChartFormulaDialogsTest, CancelLeavesTheLineAndTheFormulaAsTheyWere)
{
    const double before = MiddleValue();
    const bool opened = DoubleClickTheLine<CKlineDlgChangeIndexParam>([](CKlineDlgChangeIndexParam& dialog) {
        dialog.ValueEdit(0).SetWindowText(L"30");
        dialog.PostMessage(pxr9::formulaui::WM_FORMULA_CANCEL, IDCANCEL, 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(MiddleValue(), before);
    EXPECT_EQ(Formula().GetParamValue(0, KLINE_DAY), 5.0f);
}

TEST_F(ChartFormulaDialogsTest, TheUsageCommandShowsTheExplanationReadOnly)
{
    const CPoint onLine = PointOnLine(kline(), Average(), 1);
    kline().SelectAt(onLine.x, onLine.y);
    ASSERT_EQ(kline().GetSelectedIndicator(), &Average());
    bool opened = false;
    ModalDriver driver({[&] {
        CDialogLOGGSSM* notes = ModalDriver::Find<CDialogLOGGSSM>();
        if (notes == nullptr) {
            return false;
        }
        opened = true;
        CString text;
        notes->TextBox().GetWindowText(text);
        EXPECT_EQ(text, Formula().m_explanation);
        EXPECT_NE(notes->TextBox().GetStyle() & ES_READONLY, 0u);
        notes->PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
        return true;
    }});
    view.SendMessage(WM_COMMAND, kCmdIndicatorUsage, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Formula().m_explanation, CString(L"AVG: the average close of the last N days."));
}

TEST_F(ChartFormulaDialogsTest, WithoutASelectedIndicatorNothingOpens)
{
    const KLineGeometry& g = kline().Geometry();
    kline().SelectAt(g.GetPlotLeft() + 1, g.GetPaneTop(0) + 200);
    ASSERT_EQ(kline().GetSelectedIndicator(), nullptr);
    int opened = 0;
    ModalDriver driver({[&] {
        for (const HWND window : CollectDialogWindows()) {
            if (auto* dialog = dynamic_cast<pxr9::formulaui::CFormulaSkinDialog*>(CWnd::FromHandle(window))) {
                ++opened;
                dialog->EndDialog(IDCANCEL);
            }
        }
        return false;
    }});
    for (const UINT command : {kCmdIndicatorParameters, kCmdIndicatorUsage}) {
        EXPECT_EQ(view.SendMessage(WM_COMMAND, command, 0), 0);
    }
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace pxr9::kline::testing
