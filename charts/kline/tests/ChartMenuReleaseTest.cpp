// The charts' right-button menus open only when the trader lets the right button go: a press that
// ends because the window lost the mouse (a dialog took the capture, the pointer left the window)
// opens no menu.

#include "charts/intraday/ChartPageLink.h"
#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/TickWnd.h"
#include "charts/kline/KLineWnd.h"
#include "charts/widgets/TitleBarPage.h"
#include "charts/widgets/TitleWnd.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "platform/gui/Menu.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/VirtualScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using pxr9::marketdata::testing::MarketSandbox;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;

// The chart sits at the host's origin, so the point (120, 80) means the same place in the host's
// and in the chart's coordinates.
const CRect kChartRect(0, 0, 400, 300);
const CPoint kInside(120, 80);

// Counts the chart menus the intraday and tick charts ask their page for.
class RecordingChartPage final : public pxr9::intraday::IChartPageLink
{
public:
    void PostPageCommand(UINT) override {}
    void PostPageMessage(UINT, WPARAM, LPARAM) override {}
    [[nodiscard]] int ChartPageNumber() const override { return 1; }
    void CycleChart(int) override {}
    void ShowChartMenu() override { ++menus; }
    void StepSymbol(int) override {}

    int menus = 0;
};

// The title bar's page: its window owns the menus the title bar opens.
class TitlePage final : public pxr9::widgets::ITitleBarPage
{
public:
    explicit TitlePage(CWnd* window) : m_window(window) {}
    [[nodiscard]] CWnd* TitlePageWindow() override { return m_window; }
    [[nodiscard]] int TitleChartMode() const override { return 0; }
    [[nodiscard]] int TitlePageCodeId() const override { return 0; }
    [[nodiscard]] int TitleChartNumber() const override { return 1; }
    [[nodiscard]] bool TitlePageLinked() const override { return false; }
    [[nodiscard]] bool TitleDrawingPaletteShown() const override { return false; }
    [[nodiscard]] int TitleKLineType() const override { return 0; }
    [[nodiscard]] int TitleCustomCount() const override { return 1; }
    void TitleSetKLineType(int) override {}
    void TitleSwitchChart(int) override {}
    void TitleChartAction(int, pxr9::widgets::TitleChartAction) override {}
    void TitleLineTypeCommand(UINT) override {}
    void TitleShowSymbol(int) override {}

private:
    CWnd* m_window;
};

// One chart control in its host, and how many menus it has opened so far.
struct ChartUnderTest
{
    // `control` is a plain pointer into what this holds, so the two have to travel together. The
    // type is erased because each chart brings a different set of parts.
    std::shared_ptr<void> keep; // the control and what it reports to
    CVirtualWnd* control = nullptr;
    // Reads the count at the moment of the call, so it can be asked after the press has ended.
    std::function<int()> menus;
};

struct ChartCase
{
    const char* name;
    // Builds a new chart for each press, so no pressed button or count is carried over. `popups`
    // is the caller's counter: it is kept by reference and has to outlive the result.
    std::function<ChartUnderTest(TopLevelFrame&, const int& popups)> make;
};

// Serves the charts that ask their page for the menu through SetPage. The chart and its recording
// page share one allocation, which the result and its counting function both keep alive.
template <typename Chart>
ChartUnderTest WithChartPage()
{
    struct Parts
    {
        // The page is declared before the chart, so the chart, which points to it, is destroyed
        // first.
        RecordingChartPage page;
        Chart chart;
    };
    auto parts = std::make_shared<Parts>();
    parts->chart.SetPage(&parts->page);
    return {parts, &parts->chart, [parts] { return parts->page.menus; }};
}

const std::vector<ChartCase>& ChartCases()
{
    // The list is built once, but it holds only recipes. The charts themselves are made when
    // `make` is called.
    static const std::vector<ChartCase> cases{
        {"tick chart", [](TopLevelFrame&, const int&) { return WithChartPage<CTickWnd>(); }},
        {"intraday chart", [](TopLevelFrame&, const int&) { return WithChartPage<CFenShiWnd>(); }},
        {"K-line chart",
         [](TopLevelFrame&, const int&) {
             struct Parts
             {
                 CKLineWnd chart;
                 int menus = 0;
             };
             auto parts = std::make_shared<Parts>();
             // The handler takes a plain pointer. A shared one, stored inside the chart that it
             // owns, would form a cycle, and the parts would never be freed.
             parts->chart.SetChartMenuHandler([raw = parts.get()] { ++raw->menus; });
             return ChartUnderTest{parts, &parts->chart, [parts] { return parts->menus; }};
         }},
        {"title bar",
         [](TopLevelFrame& frame, const int& popups) {
             struct Parts
             {
                 explicit Parts(CWnd* window) : page(window) {}
                 TitlePage page;
                 pxr9::widgets::CTitleWnd title;
             };
             // The frame serves as the page's window, and the page is again declared before the
             // control that points to it.
             auto parts = std::make_shared<Parts>(&frame);
             parts->title.SetPage(&parts->page);
             // The title bar opens its menu itself, so what is counted is the popups that reach
             // the presenter, not a call to the page.
             return ChartUnderTest{parts, &parts->title, [&popups] { return popups; }};
         }},
        {"indicator bar",
         [](TopLevelFrame& frame, const int&) {
             auto bar = std::make_shared<CZhiBiaoSwitchWnd>();
             // The indicator bar asks its parent for the menu with a message, so its count is the
             // number of WM_CHART_PANEMENU messages the frame has recorded.
             return ChartUnderTest{bar, bar.get(), [&frame] {
                                       return static_cast<int>(std::count_if(
                                           frame.userMessages.begin(), frame.userMessages.end(),
                                           [](const auto& message) { return message.first == WM_CHART_PANEMENU; }));
                                   }};
         }},
    };
    return cases;
}

// One way for the pressed right button to come to its end, and whether a menu belongs to it.
struct PressEnding
{
    const char* name;
    std::function<void(CVirtualScreen&)> end;
    bool opensMenu;
};

TEST(ChartMenuRelease, EachChartOpensItsMenuOnlyWhenTheRightButtonIsReleased)
{
    MarketSandbox sandbox;
    const PressEnding endings[] = {
        {"released over the chart",
         [](CVirtualScreen& host) { host.SendMessage(WM_RBUTTONUP, 0, MouseMessage(kInside.x, kInside.y)); }, true},
        {"a dialog took the mouse capture", [](CVirtualScreen& host) { host.SendMessage(WM_CAPTURECHANGED, 0, 0); },
         false},
        {"the pointer left the window", [](CVirtualScreen& host) { host.SendMessage(WM_MOUSELEAVE, 0, 0); }, false},
    };
    for (const ChartCase& chart : ChartCases()) {
        for (const PressEnding& ending : endings) {
            SCOPED_TRACE(::testing::Message() << chart.name << ", " << ending.name);
            int popups = 0;
            // The presenter stands in for the user. Its 0 chooses nothing, so no command follows
            // an opened menu to blur the count.
            const pxr9::gui::ScopedPopupMenuPresenter presenter([&popups](const pxr9::gui::PopupMenuRequest&) {
                ++popups;
                return 0U;
            });
            TopLevelFrame frame;
            ASSERT_TRUE(frame.Create(CRect(0, 0, 500, 400)));
            CVirtualScreen host;
            ASSERT_TRUE(host.CreateHost(CRect(0, 0, 500, 400), &frame, 100));
            host.CreateLayer(0);
            const ChartUnderTest under = chart.make(frame, popups);
            host.AddChild(under.control, nullptr, TRUE, kChartRect);

            // The pointer comes over the chart before the button goes down, as it does with a
            // mouse. The host gets the messages and has to pass them on to its child.
            host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(kInside.x, kInside.y));
            host.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MouseMessage(kInside.x, kInside.y));
            ending.end(host);
            // A menu may be asked for by a posted message. Pumping before the count catches one
            // that comes late, in the cases that must have none as well.
            Pump();

            // The count must be exactly one after a release, so a menu opened twice fails too.
            EXPECT_EQ(under.menus(), ending.opensMenu ? 1 : 0);
        }
    }
}

} // namespace
