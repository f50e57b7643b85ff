// The analysis menu's reference-line item in the program's main view: enabled only while a chart
// page is the active pane, it opens the reference-line dialog of the page's code, and OK writes the
// code's file below the user's folder and the chart draws the prices.

#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"
#include "workspace/WorkspaceMessages.h"

#include "charts/kline/KLineView.h"
#include "charts/kline/ReferenceLines.h"
#include "charts/widgets/ReferenceLineDlg.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Dialog.h"

#include <QTimer>

#include <fstream>
#include <sstream>

namespace pxr9::app {
namespace {

using pxr9::workspace::ID_REFERENCE_LINES;

// Keeps what the update handler asked of the item.
struct RecordingCmdUI final : CCmdUI
{
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = true;
};

class ReferenceLinesMenuTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
    }

    // Whether the item is enabled, as the menu asks before it shows.
    bool Enabled()
    {
        RecordingCmdUI state;
        state.m_nID = ID_REFERENCE_LINES;
        EXPECT_TRUE(state.DoUpdate(frame->MainView(), FALSE));
        return state.enabled;
    }

    ProgramPaneContents contents_;
};

TEST_F(ReferenceLinesMenuTest, TheItemOpensTheDialogOfTheActiveChartPageAndOkKeepsThePrices)
{
    auto* board = FirstPane(kPaneQuoteBoard);
    auto* chartPane = dynamic_cast<CContentPane*>(FirstPane(kPaneChart));
    ASSERT_NE(nullptr, board);
    ASSERT_NE(nullptr, chartPane);
    auto* chart = dynamic_cast<CKLineView*>(chartPane->Content()->Window());
    ASSERT_NE(nullptr, chart);

    IBusinessWnd::SetActiveWnd(board);
    EXPECT_FALSE(Enabled()) << "no chart page is active";
    IBusinessWnd::SetActiveWnd(chartPane);
    EXPECT_TRUE(Enabled());

    // The dialog opens when the view's forwarded command arrives: look for it until it shows.
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&opened, &poll] {
        for (const HWND window : CollectDialogWindows()) {
            if (auto* dialog = dynamic_cast<CReferenceLineDlg*>(CWnd::FromHandle(window)); dialog != nullptr) {
                opened = true;
                poll.stop();
                dialog->SetDlgItemText(static_cast<int>(CReferenceLineDlg::kFirstPriceEditId), L"1.5");
                dialog->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
        }
    });
    poll.start();
    Command(ID_REFERENCE_LINES);
    ASSERT_TRUE(PumpUntil([&opened] { return opened; }, std::chrono::milliseconds(5000)));
    pxr9::gui::MessagePump::ProcessPending();

    const CString path = kline::ReferenceLinePath(chart->GetCodeId());
    ASSERT_FALSE(path.IsEmpty());
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ReferenceLine price=\"1.500000\"/>\r\n");
    EXPECT_EQ(chart->GetKLineWnd().GetReferencePrices(), (std::vector<float>{1.5f}));
}

} // namespace
} // namespace pxr9::app
