#pragma once
// The chart page's quick-trade panel on an offscreen screen, the trading session logged in to the
// broker program (pxr9-sim as a process): the panel shows the traded gold product, the price panel
// stands beside it, and the test clicks their buttons with the mouse and answers the statement of
// risk as the trader does. The panel starts in the order-window mode with the statement asked.

#include "testsupport/OutsideBroker.h"

#include "charts/intraday/PriceWnd.h"
#include "charts/intraday/TradeModes.h"
#include "charts/intraday/TradeWndEx.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Button.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/SourceTree.h"
#include "testsupport/WindowTestSupport.h"
#include "trading/TradeData.h"
#include "trading/session/DlgTradeMZSM.h"
#include "ui/VirtualScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pxr9::intraday::testing {

inline constexpr int kPanelWidth = 300;
// The chart page's price panel stands right of the quick-trade panel on the same screen.
inline constexpr CRect kPricePanel{kPanelWidth, 0, kPanelWidth + 240, 240};

// How the trader answers the statement of risk.
enum class Answer
{
    Agree,
    AgreeNotAgain,
    Decline,
};

class TradePanelFixture : public pxr9::trading::session::testing::OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ChooseTradeWindows();
        LoginReadyForOrders(L"XAUUSD", m_code);
        if (HasFatalFailure()) {
            return;
        }
        CopySourceFolder("resources/Glossa", "Glossa");
        CopySourceFolder("resources/img/png", "img/png");
        CopySourceFolder("resources/img/res", "img/res");
        CTextRes::DestroyInstance();
        CTradeData::GetInstance()->m_tradeSettings.tradeMode = kTradeModeOrderWindow;
        CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(false);

        ASSERT_TRUE(m_frame.Create(CRect(0, 0, kPricePanel.right, 400)));
        ASSERT_TRUE(m_screen.CreateHost(CRect(0, 0, kPricePanel.right, 400), &m_frame, 1));
        m_screen.CreateLayer(0);
        m_screen.AddChild(&m_panel, nullptr, TRUE, CRect(0, 0, kPanelWidth, CTradeWndEx::kHeight));
        m_panel.SetCode(m_code);
    }

    // Where a test hands the session windows of its own, before the login.
    virtual void ChooseTradeWindows() {}

    // A folder of the source tree (texts, pictures) in the sandbox's program folder.
    void CopySourceFolder(const std::string& from, const std::string& to)
    {
        std::filesystem::create_directories(sandbox.Path(to));
        std::filesystem::copy(pxr9::testing::SourceDir() / from, sandbox.Path(to),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // Moves the mouse onto the button's middle and clicks there, as the trader does.
    template <class Button>
    void ClickButton(const Button& button, bool twice = false)
    {
        const CPoint origin = m_screen.GetNodeOrigin(const_cast<Button*>(&button));
        const CRect rect = m_screen.GetChildRect(const_cast<Button*>(&button));
        const int x = origin.x + rect.Width() / 2;
        const int y = origin.y + rect.Height() / 2;
        m_screen.SendMessage(WM_MOUSEMOVE, 0, pxr9::ui::testing::MouseMessage(x, y));
        pxr9::ui::testing::Click(m_screen, x, y);
        if (twice) {
            m_screen.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, pxr9::ui::testing::MouseMessage(x, y));
            m_screen.SendMessage(WM_LBUTTONUP, 0, pxr9::ui::testing::MouseMessage(x, y));
        }
        pxr9::gui::MessagePump::ProcessPending();
    }

    // Clicks the trade-mode button and answers the statement of risk if it shows; whether it
    // showed.
    bool SwitchMode(Answer answer)
    {
        bool shown = false;
        pxr9::testing::ModalDriver driver({[&] {
            CDlgTradeMZSM* statement = pxr9::testing::ModalDriver::Find<CDlgTradeMZSM>();
            if (statement == nullptr) {
                return false;
            }
            shown = true;
            if (answer == Answer::AgreeNotAgain) {
                static_cast<CButton*>(statement->GetDlgItem(CDlgTradeMZSM::kNotAgainId))->SetCheck(BST_CHECKED);
            }
            statement->SendMessage(WM_COMMAND, answer == Answer::Decline ? IDCANCEL : IDOK, 0);
            return true;
        }});
        ClickButton(m_panel.TradeModeButton());
        return shown;
    }

    [[nodiscard]] int Mode() const { return CTradeData::GetInstance()->m_tradeSettings.tradeMode; }

    int m_code = 0;
    pxr9::ui::testing::TopLevelFrame m_frame;
    CTradeWndEx m_panel;
    CPriceWnd m_prices;
    CVirtualScreen m_screen; // goes first: it only points at the panels
};

} // namespace pxr9::intraday::testing
