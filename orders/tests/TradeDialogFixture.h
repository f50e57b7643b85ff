#pragma once
// The close and stop-loss/take-profit dialogs against the real trading session and pxr9-sim as a
// process: the trade windows object is the session's hosted windows and order windows, as in the
// program; a test opens positions with the request sender, opens the dialogs through the trade
// windows, drives their items with the messages a user's clicks and keys make, and reads the
// broker's book. Message boxes are answered OK and recorded.

#include "testsupport/ObservedGatewayLink.h"
#include "testsupport/OutsideBroker.h"

#include "orders/TradeDialogSession.h"
#include "outside/qkconnect/SymbolRecords.h"
#include "testsupport/GridGesture.h"
#include "tradelists/TradeListWindows.h"
#include "platform/gui/MessageBox.h"
#include "trading/session/GatewayLink.h"
#include "testsupport/AnsweredMessages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace pxr9::orders::testing {

// The module's session, whose link is wrapped so a test sees each order as it leaves.
class ObservedSession final : public ModuleTradeDialogSession
{
public:
    // Called with every order and position update handed to the link, before it goes out.
    std::function<void(const PXR9_DATA_ORDER*, const _st_Data2_Pos*, std::uint32_t)> onSend;

    [[nodiscard]] trading::session::IGatewayLink* Link() override;

private:
    std::unique_ptr<trading::session::testing::ObservedGatewayLink> m_observed;
};

class TradeDialogFixture : public trading::session::testing::OutsideBrokerFixture
{
protected:
    static constexpr int kEnglish = 2;

    TradeDialogFixture();
    ~TradeDialogFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Logs in with the trade windows as the session's, in the language (the text library's type:
    // 0 simplified, 1 traditional Chinese, 2 English), loads the dictionary, quotes gold.
    void Start(int language = kEnglish);
    // The terminal and the broker quote gold at bid / ask.
    void Quote(double bid, double ask);
    // Euro-yen's amounts convert into USD through USDJPY, the pair of its profit currency; EURUSD,
    // its base currency's pair, plays no part.
    struct YenCross
    {
        int euroYen = 0;
        int dollarYen = 0;
        int euroDollar = 0;
    };
    // Delivers a dictionary that names the three beside gold and quotes them, each told to the
    // session; their codes (a failure when the broker lists one of them not).
    YenCross QuoteYenCross();
    // The terminal's quote of the code; `told`: the session hears of it as from the quote store.
    void QuoteCode(int code, float bid, float ask, bool told);
    // Opens a position (on gold unless another symbol is named) with the sender as an order window
    // does and waits for its row.
    PXR9_CHICANG_INDENT OpenPosition(std::uint8_t direction, double lots, const wchar_t* symbol = L"XAUUSD");
    // The store's row of the position (its current lots and levels).
    [[nodiscard]] PXR9_CHICANG_INDENT Row(std::uint32_t positionId) const;
    [[nodiscard]] std::uint32_t PositionId(const PXR9_CHICANG_INDENT& row) const;
    [[nodiscard]] trading::session::testing::BrokerPosition BrokerPositionOf(std::uint32_t id);
    [[nodiscard]] bool BrokerHas(std::uint32_t id);

    // The broker changes a trading field of gold's symbol and tells the terminal; true once the
    // trade store holds a record of which `arrived` holds.
    bool ChangeGoldAtTheBroker(const std::string& field, std::uint32_t value,
                               const std::function<bool(const PXR9_DATA_SYMBOL&)>& arrived);

    // User input: a click on a control, text typed into an edit, a key pressed in a window.
    static void ClickOn(CWnd& control);
    static void Type(CWnd& edit, const char* text);
    // Puts the text into the edit as a paste does: the edit's key filter does not see it, so the
    // dialog's own checks must.
    static void Paste(CWnd& edit, const char* text);
    static void Press(CWnd& window, int key);
    // Pumps until the condition holds (real time, for the broker's answers).
    static bool WaitFor(const std::function<bool()>& condition);
    // The mouse's gesture on the positions panel's cell of the position in `column`, on the
    // panel's positions page.
    void UsePositionCell(std::uint32_t positionId, int column, pxr9::testing::Gesture gesture);
    // The position's row right-clicked in the positions panel and `command` chosen in its menu.
    void ChoosePositionMenuItem(std::uint32_t positionId, UINT command);

    ObservedSession* session = nullptr; // owned by the windows
    std::unique_ptr<tradelists::TradeListWindows> windows;
    std::vector<std::string> messages; // the message boxes shown
    int goldCode = 0;

private:
    std::unique_ptr<::pxr9::testing::ScopedAnsweredMessages> m_presenter;
    CString m_previousUser;
};

} // namespace pxr9::orders::testing
