// End-to-end: the formula dialogs of an indicator picked on the intraday and the tick chart, on the
// broker's feed over loopback, reached as a trader reaches them: the right button on the
// indicator's line selects it and brings the indicator menu, whose "modify formula" opens that
// formula's editor (after OK the main view builds its indicator menus anew and the page becomes the
// active pane) and whose "usage" shows that formula's notes.

#include "charts/kline/tests/FeedEndToEndFixture.h"
#include "charts/kline/tests/KLineChartFixture.h"
#include "charts/kline/tests/QuietPageHost.h"

#include "charts/drawing/ChartModes.h"
#include "charts/kline/ChartCommands.h"
#include "formula/FormularContent.h"
#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"

#include <cmath>
#include <optional>

namespace pxr9::kline::testing {
namespace {

using pxr9::testing::ModalDriver;

constexpr const wchar_t* kUsage = L"AVG: the average close of the last N minutes or ticks.";

// The program around the page, as far as the formula editor reaches it: how often it was told
// that a formula was edited from the page.
class FormulaEditsHost final : public QuietPageHost
{
public:
    void AfterFormulaEdited() override { ++edits; }

    int edits = 0;
};

class ChartFormulaMenuEndToEndTest : public KLineEndToEndTest
{
protected:
    void SetUp() override
    {
        KLineEndToEndTest::SetUp();
        CopyLanguageTables(sandbox); // the menus and the dialogs' texts
        CTextRes::DestroyInstance();
        // The trader's own average, which every chart takes.
        auto average = pxr9::marketdata::testing::MakeFormula(L"AVG", L"A:MA(CLOSE,N);", {{L"n", 5}});
        average->m_fixed.minimum[0] = 1;
        average->m_fixed.maximum[0] = 100;
        average->m_fixed.builtIn = 0;
        average->m_explanation = kUsage;
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(average));
        view.SetPageHost(&host);
        view.SetSymbol(kGold, 0, 0, 0);
        ASSERT_TRUE(Until([&] { return HasBars(); }));
    }

    void TearDown() override
    {
        view.SetPageHost(nullptr);
        CTextRes::DestroyInstance();
    }

    // Shows the chart of the mode with its data and AVG on its active pane; the point of the page
    // on AVG's line, in the middle of the data.
    std::optional<CPoint> ShowAverageOn(int mode)
    {
        view.SendMessage(WM_COMMAND, mode == pxr9::charts::kChartModeIntraday ? kCmdIntradayChart : kCmdTickChart, 0);
        const CFenShiWnd& intraday = view.GetFenShiWnd();
        const CTickWnd& tick = view.GetTickWnd();
        if (!Until([&] {
                return mode == pxr9::charts::kChartModeIntraday ? !intraday.Minutes().empty()
                                                                : tick.GetTickCount() > 20;
            }))
            return std::nullopt;
        view.SetIndicatorByName(L"AVG");
        pxr9::gui::MessagePump::ProcessPending();
        CPoint origin;
        double x = 0;
        double y = 0;
        if (mode == pxr9::charts::kChartModeIntraday) {
            const IndicatorObject* average = view.GetFenShiWnd().PaneIndicator(1);
            if (average == nullptr || average->Name() != L"AVG")
                return std::nullopt;
            const int index = static_cast<int>(intraday.Minutes().size()) / 2;
            x = intraday.Geometry().IndexToX(index);
            y = intraday.Geometry().ValueToY(average->Output().lines[0].values[index], 1);
            origin = view.GetScreen().GetChildRect(&view.GetFenShiWnd()).TopLeft();
        } else {
            const IndicatorObject* average = tick.GetPaneIndicator(1);
            if (average == nullptr || average->Name() != L"AVG")
                return std::nullopt;
            const auto& g = tick.GetGeometry();
            const int index = g.firstIndex + tick.GetTickCount() / 2;
            x = g.IndexToX(index);
            y = g.ValueToY(average->Output().lines[0].values[index], 1);
            origin = view.GetScreen().GetChildRect(&view.GetTickWnd()).TopLeft();
        }
        return CPoint(origin.x + static_cast<int>(x), origin.y + static_cast<int>(std::lround(y)));
    }

    // The right button on the point; the menu that comes up is answered with `choose`. Whether it
    // was the indicator menu.
    bool ChooseFromIndicatorMenu(CPoint at, UINT choose)
    {
        bool indicatorMenu = false;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            indicatorMenu = request.menu->GetMenuState(kCmdIndicatorFormula, MF_BYCOMMAND) != static_cast<UINT>(-1);
            return indicatorMenu ? choose : 0;
        });
        CWnd& screen = view.GetScreen();
        const LPARAM point = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
        screen.SendMessage(WM_MOUSEMOVE, 0, point);
        screen.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, point);
        screen.SendMessage(WM_RBUTTONUP, 0, point);
        pxr9::gui::MessagePump::ProcessPending();
        return indicatorMenu;
    }

    FormulaEditsHost host;
    // The pump lets the dialogs' own loops deliver their messages.
    pxr9::gui::MessagePump pump;
};

TEST_F(ChartFormulaMenuEndToEndTest, ModifyFormulaAndUsageOnTheIntradayAndTickChartsOpenTheSelectedIndicatorsFormula)
{
    for (const int mode : {pxr9::charts::kChartModeIntraday, pxr9::charts::kChartModeTick}) {
        const std::optional<CPoint> onLine = ShowAverageOn(mode);
        ASSERT_TRUE(onLine.has_value()) << "mode " << mode;
        host.edits = 0;

        // "Modify formula": the editor opens on AVG; a cancel tells nobody, OK the main view.
        for (const UINT answer : {IDCANCEL, IDOK}) {
            CString edited;
            ModalDriver driver({[&] {
                auto* editor = ModalDriver::Find<CKlineDlgEditIndecator>();
                if (editor == nullptr)
                    return false;
                editor->NameBox().GetWindowText(edited);
                if (answer == IDOK)
                    editor->PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
                else
                    editor->EndDialog(IDCANCEL);
                return true;
            }});
            ASSERT_TRUE(ChooseFromIndicatorMenu(*onLine, kCmdIndicatorFormula)) << "mode " << mode;
            EXPECT_EQ(edited, CString(L"AVG")) << "mode " << mode;
            EXPECT_EQ(host.edits, answer == IDOK ? 1 : 0) << "mode " << mode;
        }

        // "Usage": the formula's notes, read-only.
        CString usage;
        ModalDriver driver({[&] {
            auto* notes = ModalDriver::Find<CDialogLOGGSSM>();
            if (notes == nullptr)
                return false;
            notes->TextBox().GetWindowText(usage);
            EXPECT_NE(notes->TextBox().GetStyle() & ES_READONLY, 0u);
            notes->PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
            return true;
        }});
        ASSERT_TRUE(ChooseFromIndicatorMenu(*onLine, kCmdIndicatorUsage)) << "mode " << mode;
        EXPECT_EQ(usage, CString(kUsage)) << "mode " << mode;
    }
}

} // namespace
} // namespace pxr9::kline::testing
