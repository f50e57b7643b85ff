// End-to-end: what the trade messages of the positions panel say about trades made through the
// terminal's own windows against pxr9-sim: a partial close is a client's close, a success reads
// as one, a cancel made here reads as made here without the broker's words, and every message
// carries the time of its event. The broker's book is read for what happened.

#include "orders/tests/TradeDialogFixture.h"

#include "orders/DlgOdd.h"
#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"
#include "platform/core/CodePage.h"
#include "quotes/EditBlockStock.h"
#include "platform/core/Paths.h"
#include "platform/gui/MessagePump.h"
#include "tradelists/DlgIndent.h"
#include "tradelists/OrdersList.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeTexts.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pxr9::orders::testing {
namespace {

using trading::session::LangText;
using trading::session::testing::OrderRequest;

// One row of the panel's trade messages: time, title, text.
struct ShownMessage
{
    CString time, title, text;
};

class TradeMessagesEndToEnd : public TradeDialogFixture
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The session's messages and lists go to the terminal's own panel, as in the program.
        messageSink = windows.get();
        positionsPanel = windows.get();
        Start();
    }

    [[nodiscard]] std::vector<ShownMessage> Messages()
    {
        WgtDll::CGridCtrl2& grid = windows->Panel().MessagesGrid();
        std::vector<ShownMessage> shown;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            shown.push_back({grid.GetItemText(row, 0), grid.GetItemText(row, 1), grid.GetItemText(row, 2)});
        return shown;
    }
    // Waits for a message with the title whose text holds `part`.
    std::optional<ShownMessage> WaitForMessage(const CString& title, const CString& part)
    {
        std::optional<ShownMessage> found;
        WaitFor([&] {
            for (const ShownMessage& message : Messages())
                if (message.title == title && message.text.Find(part) >= 0)
                    found = message;
            return found.has_value();
        });
        return found;
    }
    [[nodiscard]] bool AnyMessageHolds(const CString& part)
    {
        for (const ShownMessage& message : Messages())
            if (message.title.Find(part) >= 0 || message.text.Find(part) >= 0)
                return true;
        return false;
    }
    static void WaitPastTheLoginsSecond()
    {
        const std::int64_t first = CTradeData::GetInstance()->m_nFirstServerTime;
        WaitFor([&] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                       .count() > first;
        });
    }
    // Opens a position of 1 lot and closes 0.30 of it through the close dialog, typed and clicked;
    // `id` is the position's.
    void ClosePartOfAPosition(std::uint32_t& id)
    {
        const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
        id = PositionId(row);
        windows->ClosePosition(row, false, row.openprice);
        Type(windows->CloseDialog().LotsEdit(), "0.30");
        ClickOn(windows->CloseDialog().SubmitButton());
        ASSERT_TRUE(WaitFor([&] { return windows->CloseDialog().Wait().IsResultShown(); }));
        ASSERT_TRUE(windows->CloseDialog().Wait().IsSuccess());
        EXPECT_NEAR(0.70, BrokerPositionOf(id).volume, 1e-9) << "the broker closed a part";
    }
    // Outside tools ask for the trade summary by a file in the program folder.
    static void AskForTheTradeSummary()
    {
        std::ofstream(std::filesystem::path(GetAppDir().ToUtf8()) / "openoutput.txt").flush();
    }
    // The summary file as outside tools read it.
    [[nodiscard]] static CString Summary()
    {
        std::ifstream file(std::filesystem::path(GetAppDir().ToUtf8()) / "output.txt", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return CString(core::DecodeText(bytes, core::CodePage::Gbk).c_str());
    }
    static CString Id(std::uint32_t id)
    {
        CString text;
        text.Format(L"#%u", id);
        return text;
    }
};

TEST_F(TradeMessagesEndToEnd, APartialCloseIsAnnouncedAsTheClientsCloseNotAStopOut)
{
    // Deals of the login's first second are the ones replayed at login, and give no message.
    WaitPastTheLoginsSecond();
    std::uint32_t id = 0;
    ASSERT_NO_FATAL_FAILURE(ClosePartOfAPosition(id));

    const std::optional<ShownMessage> deal = WaitForMessage(LangText(13667), Id(id));
    ASSERT_TRUE(deal) << "no close-position message for the partial close";
    EXPECT_FALSE(AnyMessageHolds(LangText(13671))) << "a client's partial close read as a stop-out";
    EXPECT_FALSE(AnyMessageHolds(LangText(11685))) << "a success read as a failure";
    EXPECT_FALSE(AnyMessageHolds(L"(0)"));
}

TEST_F(TradeMessagesEndToEnd, APartialCloseThroughTheCloseDialogWritesItsSummaryForOutsideTools)
{
    AskForTheTradeSummary();
    std::uint32_t id = 0;
    ASSERT_NO_FATAL_FAILURE(ClosePartOfAPosition(id));

    const CString closedProfits = L"\u4ED3\u4F4D\u52A8\u6001-\u5F53\u65E5\u76C8\u4E8F"; // 仓位动态-当日盈亏
    ASSERT_TRUE(WaitFor([&] { return Summary().Find(closedProfits + L",") >= 0; }))
        << "no summary of the close: " << Summary().ToUtf8();
    const CString text = Summary();
    // The broker's closing deal, as it reached the terminal.
    const PXR9_DATA_DEAL* closing = nullptr;
    for (const auto& deal : CTradeData::GetInstance()->Book().GetDealList())
        if (deal && deal->posid == id && deal->Reason == 8)
            closing = deal.get();
    ASSERT_NE(nullptr, closing) << "no closing deal of the position";
    CString expected;
    expected.Format(L"\u4EA4\u6613\u7B80\u8FF0\uFF1A\u5E73\u4ED3\u6210\u529F,\u4EA4\u6613\u8D26\u53F7=\"%s\","
                    L"\u8BA2\u5355\u53F7=\"%u\",\u65B9\u5411=\"%s\",\u624B\u6570=\"0.30\",",
                    CTradeData::GetInstance()->GetLoginAccount().GetString(), closing->orderid,
                    LangText(8998).GetString());
    const int line = text.Find(expected);
    ASSERT_GE(line, 0) << "the close dialog's success line first: " << text.ToUtf8();
    EXPECT_LT(line, text.Find(L"\r\n")) << "the success line is the file's first";
    CString price;
    price.Format(L"\u4EF7\u683C=\"%f\"", closing->price);
    EXPECT_GE(text.Find(price), line) << "the closing deal's price: " << text.ToUtf8();
    CString position;
    position.Format(L"\u6301\u4ED3\u5355\u53F7=\"%u\"", id); // 持仓单号
    EXPECT_GE(text.Find(position), 0) << "the closed position as the panel lists it: " << text.ToUtf8();
}

TEST_F(TradeMessagesEndToEnd, LevelsSetThroughTheStopDialogReadAsSetAtTheTimeTheyWereSet)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    CDlgSettingStopLoseWin& stops = windows->StopDialog();
    ClickOn(stops.StopLossBox());
    Type(stops.StopLossEdit(), "1990.00");
    ClickOn(stops.SubmitButton());
    ASSERT_TRUE(WaitFor([&] { return stops.Wait().IsResultShown(); }));
    ASSERT_TRUE(stops.Wait().IsSuccess());
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);

    const std::optional<ShownMessage> answer = WaitForMessage(LangText(12894), LangText(12894) + LangText(26924));
    ASSERT_TRUE(answer) << "no success message for the levels";
    EXPECT_FALSE(AnyMessageHolds(LangText(11693))) << "a success read as a failure";
    EXPECT_FALSE(AnyMessageHolds(L"(0)"));
    // The position's change carries the time of the change, not the open position's empty close time.
    const std::optional<ShownMessage> change = WaitForMessage(LangText(12894), L"1990.00");
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->time.IsEmpty());
    EXPECT_NE(trading::session::FormatTradeTime(0), change->time) << "the time of an open position's close";
}

TEST_F(TradeMessagesEndToEnd, AnOrderCancelledFromThePanelReadsAsDoneHereAtTheTimeOfTheCancel)
{
    SendOrder(OrderRequest{L"XAUUSD", 1, qkconnect::kOrderLimit, 0.02, 1990.00}, kRequestPendingOrder);
    CDlgIndent& panel = windows->Panel();
    ASSERT_TRUE(WaitFor([&] { return panel.OrdersGrid().GetRowCount() == 2; }));
    const std::uint32_t orderId = Book().orderIds.at(0);
    const std::int64_t placed = CTradeData::GetInstance()->Book().GetOrder(orderId)->time;
    // The cancel comes a second later than the placement at the broker's clock.
    const auto start = std::chrono::steady_clock::now();
    WaitFor([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1100); });

    panel.SelectTab(CDlgIndent::kOrdersTab);
    CRect cell;
    ASSERT_TRUE(panel.OrdersGrid().GetCellRect(1, 0, &cell));
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    panel.OrdersGrid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at); // asks, and the box answers OK
    panel.OrdersGrid().SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(WaitFor([&] { return Book().orderIds.empty(); })) << "the broker still holds the order";

    const std::optional<ShownMessage> status = WaitForMessage(LangText(13708), Id(orderId));
    ASSERT_TRUE(status) << "no message for the cancelled order";
    EXPECT_GE(status->text.Find(LangText(8600)), 0) << "made here: " << status->text.ToUtf8();
    EXPECT_EQ(-1, status->text.Find(LangText(8604))) << status->text.ToUtf8();
    // The broker's own words would come with the order; the interface's answer to the cancel says
    // it in the interface's words.
    EXPECT_EQ(-1, status->text.Find(L"cancelled")) << "the broker's own words in the interface";
    EXPECT_TRUE(WaitForMessage(LangText(13712), LangText(91521))) << "the broker's answer to the cancel is not shown";
    EXPECT_FALSE(AnyMessageHolds(L"(0)"));
    EXPECT_NE(trading::session::FormatTradeTime(placed), status->time)
        << "the time of the placement, not of the cancel";
}

// The order dialog opened on gold as the session opens it, and its items typed into and clicked.
class OrderDialogSummary : public TradeMessagesEndToEnd
{
protected:
    CDlgOdd& Order() { return windows->OrderDialog(); }
    void Open(bool pending)
    {
        trading::session::OrderWndParam param;
        param.codeId = goldCode;
        param.tradeName = L"XAUUSD";
        param.orderKind = pending ? 1 : 0;
        param.direction = qkconnect::TradeDirection::kBuy;
        windows->OpenOrder(param);
        gui::MessagePump::ProcessPending();
        ASSERT_TRUE(Order().IsWindowVisible());
    }
    void Submit()
    {
        ClickOn(Order().SubmitButton());
        ASSERT_TRUE(WaitFor([&] { return Order().Model().State() == kResultShown; })) << "no answer";
    }
};

TEST_F(OrderDialogSummary, TheOrderDialogsSuccessesWriteTheTradeSummaryForOutsideTools)
{
    AskForTheTradeSummary();
    const CString marketOpened = L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F";
    const CString pendingPlaced = L"\u6302\u5355\u6210\u529F";
    const CString pendingLine = L"\u4ED3\u4F4D\u52A8\u6001-\u6302\u5355";

    Open(false);
    Type(Order().LotsEdit(), "0.05");
    Submit();
    ASSERT_TRUE(WaitFor([&] { return Summary().Find(marketOpened) >= 0; })) << Summary().ToUtf8();
    const std::string position = std::to_string(Book().positions.at(0).id);
    EXPECT_GE(Summary().Find(CString(("\"" + position + "\"").c_str())), 0) << Summary().ToUtf8();
    EXPECT_GE(Summary().Find(L"\u624B\u6570=\"0.050000\""), 0) << "its lots: " << Summary().ToUtf8();
    ClickOn(Order().CloseButton());
    ASSERT_FALSE(Order().IsWindowVisible());

    Open(true);
    Type(Order().LotsEdit(), "0.03");
    Type(Order().PriceEdit(), "1990.00");
    Submit();
    ASSERT_TRUE(WaitFor([&] { return Summary().Find(pendingPlaced) >= 0; })) << Summary().ToUtf8();
    const CString text = Summary();
    const std::string order = std::to_string(Book().orders.at(0).id);
    EXPECT_GE(text.Find(CString(("\u8BA2\u5355\u53F7=\"" + order + "\"").c_str())), 0) << text.ToUtf8();
    const int listed = text.Find(pendingLine);
    ASSERT_GE(listed, 0) << "the pending order's line";
    EXPECT_GE(text.Find(CString(("\"" + order + "\"").c_str()), listed), 0)
        << "the new order as the panel lists it: " << text.ToUtf8();
    EXPECT_EQ(-1, text.Find(marketOpened)) << "each action starts the file anew";

    // The answers of both orders read as successes in the trade messages.
    EXPECT_TRUE(WaitForMessage(LangText(13704), LangText(11625))) << "the pending order's answer";
    EXPECT_FALSE(AnyMessageHolds(LangText(11673) + L"\uFF01")) << "a success read as a refusal";
    EXPECT_FALSE(AnyMessageHolds(L"(0)"));
}

// The watch list's held-symbols block follows the positions the order dialog opens: a market order
// typed and submitted in the dialog brings its product into the block, and the block editor lists it.
class HeldSymbolsThroughTheOrderDialog : public OrderDialogSummary
{};

TEST_F(HeldSymbolsThroughTheOrderDialog, APositionOpenedInTheDialogBringsItsProductIntoTheBlock)
{
    CZiXuan& blocks = CData::GetInstance()->GetZiXuan();
    ASSERT_TRUE(blocks.HasBlock(CZiXuan::kHeldBlockName));
    const auto held = [&] {
        std::vector<int> codes;
        blocks.GetCodes(CZiXuan::kHeldBlockName, codes);
        return codes;
    };
    EXPECT_TRUE(held().empty());
    Open(false);
    Type(Order().LotsEdit(), "0.05");
    Submit();
    ASSERT_TRUE(Order().Model().ResultOk());
    ASSERT_TRUE(WaitFor([&] { return Book().positions.size() == 1; })) << "the broker holds no position";
    ASSERT_TRUE(WaitFor([&] { return held() == std::vector<int>{goldCode}; })) << held().size() << " codes held";

    // The block editor lists gold in the held block.
    CEditBlockStock editor(&Order());
    ASSERT_TRUE(editor.Create(CEditBlockStock::kTemplateId, &Order()));
    // The trader picks the held block in the block box (its shown name is the language's).
    int heldItem = -1;
    for (int item = 0; item < editor.BlockBox().GetCount() && heldItem < 0; ++item) {
        editor.BlockBox().SetCurSel(item);
        if (editor.CurrentBlock() == CZiXuan::kHeldBlockName)
            heldItem = item;
    }
    ASSERT_GE(heldItem, 0) << "the editor offers the held block";
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(CEditBlockStock::kBlockBoxId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(editor.BlockBox().GetSafeHwnd()));
    gui::MessagePump::ProcessPending();
    ASSERT_EQ(CString(CZiXuan::kHeldBlockName), editor.CurrentBlock());
    ASSERT_EQ(1, editor.BlockList().GetItemCount());
    EXPECT_EQ(static_cast<DWORD_PTR>(goldCode), editor.BlockList().GetItemData(0));
    editor.DestroyWindow();
}

} // namespace
} // namespace pxr9::orders::testing
