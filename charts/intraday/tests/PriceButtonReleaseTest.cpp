// A price button clicks only when the trader lets the left button go over it: a press that ends
// because the window lost the mouse (a dialog took the capture, the pointer left the window) or
// because the trader dragged off opens nothing.

#include "charts/intraday/PriceButton.h"
#include "charts/intraday/PriceButtonEx.h"
#include "ui/VirtualScreen.h"

#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::TopLevelFrame;

const CRect kButtonRect(20, 20, 120, 40);
const CPoint kOverButton(60, 30);
const CPoint kOffButton(200, 150);

// Counts what both kinds of price button report.
class RecordingHandler final : public CPriceButtonEventHandler, public CPriceButtonExEventHandler
{
public:
    void OnPriceButtonClick(int buttonId) override { clicks.push_back(buttonId); }
    void OnPriceButtonDblClick(int buttonId) override {}

    std::vector<int> clicks;
};

struct PressEnding
{
    const char* name;
    // What ends the press the trader began over the button.
    std::function<void(CVirtualScreen&)> end;
    bool clicks;
};

const std::vector<PressEnding>& PressEndings()
{
    static const std::vector<PressEnding> endings{
        {"released over the button",
         [](CVirtualScreen& host) { host.SendMessage(WM_LBUTTONUP, 0, MouseMessage(kOverButton.x, kOverButton.y)); },
         true},
        {"a dialog took the mouse capture", [](CVirtualScreen& host) { host.SendMessage(WM_CAPTURECHANGED, 0, 0); },
         false},
        {"the pointer left the window", [](CVirtualScreen& host) { host.SendMessage(WM_MOUSELEAVE, 0, 0); }, false},
        {"dragged off and released",
         [](CVirtualScreen& host) {
             host.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MouseMessage(kOffButton.x, kOffButton.y));
             host.SendMessage(WM_LBUTTONUP, 0, MouseMessage(kOffButton.x, kOffButton.y));
         },
         false},
    };
    return endings;
}

template <typename Button>
void ExpectClicksOnlyOnARealRelease()
{
    for (const PressEnding& ending : PressEndings()) {
        SCOPED_TRACE(ending.name);
        TopLevelFrame frame;
        ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 200)));
        CVirtualScreen host;
        ASSERT_TRUE(host.CreateHost(CRect(0, 0, 300, 200), &frame, 100));
        host.CreateLayer(0);
        RecordingHandler handler;
        Button button;
        button.m_nId = 3;
        button.m_pHandler = &handler;
        host.AddChild(&button, nullptr, TRUE, kButtonRect);

        host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(kOverButton.x, kOverButton.y));
        host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(kOverButton.x, kOverButton.y));
        ending.end(host);

        EXPECT_EQ(handler.clicks, ending.clicks ? std::vector<int>{3} : std::vector<int>{});
    }
}

TEST(PriceButtonRelease, ThePricePanelsButtonClicksOnlyWhenReleasedOverIt)
{
    ExpectClicksOnlyOnARealRelease<CPriceButton>();
}

TEST(PriceButtonRelease, TheQuickTradePanelsButtonClicksOnlyWhenReleasedOverIt)
{
    ExpectClicksOnlyOnARealRelease<CPriceButtonEx>();
}

} // namespace
