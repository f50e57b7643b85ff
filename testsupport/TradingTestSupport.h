/*
 * Lets a test drive the trading code with real decoded commands and read back what it did. A
 * TradingSandbox comes first, because building it empties the process-wide stores; records are
 * then built and put into the stores or turned into commands. A command is encoded to payload
 * bytes and decoded again, so the dispatch gets the same object form as from the gateway. What the
 * dispatch does next shows in two places: direct calls to its peers in RecordingPeers, and posted
 * messages in a RecordingWindow once Pump has run.
 */
#pragma once
// What the trading tests share: a sandbox with a fresh program folder, a manual clock, an empty
// message system and fresh stores; a window that records its notifications; recorders of every
// peer of the command dispatch; and builders of gateway records and commands.

#include "marketdata/CodeInfo.h"
#include "outside/barfetch/KDataRecords.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/Command.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "testsupport/TempProgramFolder.h"
#include "trading/TradeDispatchPeers.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::trading::testing {

// A window that records the messages it receives (read them after Pump()).
class RecordingWindow final : public core::IMessageTarget
{
public:
    // Holds the bare numbers of the message. If lParam refers to an object, that object is not
    // copied, and it may be gone by the time the test looks.
    struct Message
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    // The handle is bound to this object's address, which is why the window can be neither copied
    // nor moved. Keep it alive as long as the code under test may post to the handle.
    RecordingWindow() : m_hWnd(core::RegisterWindow(this)) {}
    ~RecordingWindow() { core::UnregisterWindow(m_hWnd); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({msg, wParam, lParam});
        // Every message gets the same answer, so code that sends one and reads the result sees 0.
        return 0;
    }
    [[nodiscard]] HWND Handle() const { return m_hWnd; }
    // lParams of the WM_DATA_NOTIFY posts of a kind, in arrival order.
    [[nodiscard]] std::vector<LPARAM> Notices(WPARAM kind) const;
    // How many messages with this number have arrived, whatever their parameters.
    [[nodiscard]] int Count(UINT msg) const;

    // Grows until the test clears it; clear it between two steps to see only what the second one
    // caused.
    std::vector<Message> messages;

private:
    HWND m_hWnd;
};

// Delivers every queued message.
void Pump();

// Every peer of the dispatch, recording each call as a line ("ShowMainWindow", "AddResponseMsg 0 1").
class RecordingPeers final : public ITradeListRequests,
                             public ITradeSessionHost,
                             public IOrderWindows,
                             public IPositionsPanel,
                             public ITradeMessageSink,
                             public ITradeLines
{
public:
    // ITradeListRequests
    void GetOrderList(std::uint32_t accountId, std::uint32_t offset) override;
    void GetPositionList(std::uint32_t accountId, std::uint32_t offset) override;
    void GetGroupSymbolList(std::uint32_t groupId, std::uint32_t offset) override;
    void GetGroupTradeTimeList(std::uint32_t groupId, std::uint32_t offset) override;
    void GetMarginLevelList(std::uint32_t groupId, std::uint32_t offset) override;
    void GetMarginLevelBatchUpdateList(std::uint32_t symbolId, std::uint32_t offset) override;
    void GetDealTodayList(std::uint32_t accountId, std::uint32_t offset) override;
    // ITradeSessionHost
    void StartAfterLogin(int result, const PXR9_USERLOGININFO* info) override;
    void ShowMainWindow() override;
    void OnKickOut(int code) override;
    void ReattachPanel() override;
    void OnOrderAdded(const PXR9_DATA_ORDER& order) override;
    void OnOrderChanged(const PXR9_DATA_ORDER& order) override;
    void OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere) override;
    void RefreshQuotes() override;
    void InitDataHub() override;
    void NotifyPanesConfigChanged() override;
    void ReportUsageEvent(const std::string& category, const std::string& action, const std::string& value) override;
    // The status text can be set and read back but leaves no line in calls, so check statusText
    // itself and not Has or Count.
    [[nodiscard]] CString GetStatusText() const override { return statusText; }
    void SetStatusText(const CString& text) override { statusText = text; }
    // IOrderWindows
    [[nodiscard]] bool ShowsProduct(const std::string& productName, int) const override
    {
        // The set matters only after showsEveryProduct has been turned off; while that is true,
        // each product counts as shown. With it off and "XAUUSD" in the set, "XAUUSD" gives true
        // and any other name false. The second argument plays no part.
        return showsEveryProduct || shownProducts.contains(productName);
    }
    [[nodiscard]] bool IsOrderDialogVisible() const override { return orderDialogVisible; }
    // One flag answers both questions, so here the order dialog has a window exactly when it is
    // visible.
    [[nodiscard]] bool HasOrderDialogWindow() const override { return orderDialogVisible; }
    [[nodiscard]] std::optional<WaitingOrder> OrderDialogWaitingOrder() const override { return orderWaiting; }
    void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int result) override;
    void OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int result, int modify) override;
    void SetOrderDialogCopy(const PXR9_DATA_ORDER& order) override;
    void UpdateMargin() override;
    void RefreshOrderQuote(const QuoteRecord& quote, const CString& symbolName) override;
    [[nodiscard]] std::optional<WaitingOrder> FlashWaitingOrder() const override { return flashWaiting; }
    void ShowDealResult(const PXR9_CHICANG_INDENT* row, int result) override;
    void SetFlashCopy(const PXR9_DATA_ORDER& order) override;
    [[nodiscard]] bool IsCloseDialogVisible() const override { return closeDialogVisible; }
    [[nodiscard]] std::optional<WaitingOrder> CloseWaitingOrder() const override { return closeWaiting; }
    [[nodiscard]] std::optional<_st_Data2_Pos> CloseDialogPosition() const override { return closePosition; }
    void SetCloseDialogPosition(const _st_Data2_Pos& position) override;
    void SetCloseDialogCopy(const PXR9_DATA_ORDER& order) override;
    void ShowCloseDeal(const PXR9_DATA_DEAL& deal) override;
    void OnCloseSuccess(const _st_Data2_Pos* position, int result) override;
    void RefreshClosePositions(const QuoteRecord& quote, const CString& symbolName) override;
    [[nodiscard]] bool IsStopDialogVisible() const override { return stopDialogVisible; }
    [[nodiscard]] CString StopDialogPositionText() const override { return stopPositionText; }
    void HideStopDialog() override;
    void OnSetSuccess(const _st_Data2_Pos* position, int result) override;
    void RefreshStopQuote(const QuoteRecord& quote, const CString& symbolName) override;
    void UpdateAccount() override;
    // IPositionsPanel
    [[nodiscard]] bool HasPanelWindow() const override { return panelWindow; }
    void InsertChiCangList(const PXR9_CHICANG_INDENT& row) override;
    void UpdateChiCangList(const PXR9_CHICANG_INDENT& row) override;
    bool RemoveChiCangList(const CString& positionIdText) override;
    void RefreshChiCangList(const QuoteRecord& quote, int codeId, const CString& symbolName) override;
    void InsertOrderList(const PXR9_DATA_ORDER& order) override;
    void UpdateOrderList(const std::string& productName, int flag) override;
    void RemoveOrderList(const PXR9_DATA_ORDER& order) override;
    void UpdateOrderRow(const PXR9_DATA_ORDER& order) override;
    void UpdateAccountInfo() override;
    void RefreshAllProductNames() override;
    void AddTodayDealRow(const PXR9_DATA_DEAL& deal) override;
    void AddTodayWinRow(const PXR9_DATA_DEAL& deal) override;
    void ClearSettlementGrids() override;
    void RefreshLayout() override;
    [[nodiscard]] CString GetFirstRowCell(PanelGrid grid, int column) const override;
    void InsertRealInfo(const TradeMsgInfo& message) override;
    // ITradeMessageSink
    void AddResponseMsg(int result, int requestKind) override;
    void AddDealMsg(const PXR9_DATA_DEAL& deal) override;
    void AddPendingOrderMsg(const PXR9_DATA_ORDER& order) override;
    void AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old) override;
    void AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere) override;
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                             bool byThisTerminal) override;
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position) override;
    // ITradeLines
    void UpdateTradeLines(int codeId, std::uint32_t id, int kind, int show) override;
    void ReloadAllTradeLines() override;

    // The dispatch's view of these recorders.
    [[nodiscard]] TradeDispatchPeers Peers(HWND dialog = nullptr);
    // How many recorded lines start with the text.
    [[nodiscard]] int Count(const std::string& prefix) const;
    // Whether exactly this line, arguments included, was recorded at least once.
    [[nodiscard]] bool Has(const std::string& line) const;

    // One entry for each recorded call, oldest first. The getters add nothing, so the list shows
    // what the dispatch told its peers, not what it asked them.
    std::vector<std::string> calls;
    CString statusText;
    // The three visibility flags are set by the test alone; no recorded call changes them.
    bool orderDialogVisible = false;
    bool closeDialogVisible = false;
    bool stopDialogVisible = false;
    bool showsEveryProduct = true;       // the order windows' answer to ShowsProduct, unless
    std::set<std::string> shownProducts; // the product is one of these
    // On from the start, so the dispatch finds a panel; turn it off to test the case without one.
    bool panelWindow = true;
    // The waiting orders start empty. A test fills one to make the window report a waiting order,
    // and the matching Set...Copy call overwrites it; nothing here empties it again.
    std::optional<WaitingOrder> orderWaiting;
    std::optional<WaitingOrder> flashWaiting;
    std::optional<WaitingOrder> closeWaiting;
    // Works like the waiting orders: empty until the test or SetCloseDialogPosition fills it.
    std::optional<_st_Data2_Pos> closePosition;
    CString stopPositionText;
};

// Fresh program folder, manual clock, message system, market-data and trade-store singletons.
class TradingSandbox
{
public:
    // Use one sandbox at a time. The state it resets belongs to the process, so a second one would
    // wipe what the first test set-up had stored.
    TradingSandbox();
    ~TradingSandbox();
    TradingSandbox(const TradingSandbox&) = delete;
    TradingSandbox& operator=(const TradingSandbox&) = delete;

    [[nodiscard]] std::filesystem::path Path(const std::string& relative) const { return m_folder.Path(relative); }
    // Ends with a slash, so a file name can be appended directly.
    [[nodiscard]] CString Folder() const { return CString(m_folder.Root().string() + "/"); }
    void Write(const std::string& relative, const std::string& bytes) const { m_folder.Write(relative, bytes); }
    [[nodiscard]] std::string Read(const std::string& relative) const { return m_folder.Read(relative); }

    // Public so that a test can move the time itself.
    core::ManualClock clock;

private:
    // As a member it is made before the constructor's body and removed after the destructor's, so
    // both rounds of resets run while the folder exists.
    core::testing::TempProgramFolder m_folder{"pxr9-ts"};
};

// Builders of records.
[[nodiscard]] PXR9_DATA_SYMBOL MakeSymbol(std::uint32_t id, const std::wstring& name, const std::wstring& source,
                                          std::uint32_t groupId = 7);
// The position comes back with its status already set to 1; change it on the result for another
// state.
[[nodiscard]] _st_Data2_Pos MakePosition(std::uint32_t id, const std::wstring& symbol, std::uint8_t direction,
                                         double lots, double openPrice);
// Both ids are the caller's, so several deals can point at one position.
[[nodiscard]] PXR9_DATA_DEAL MakeDeal(std::uint32_t id, std::uint32_t positionId, std::uint8_t reason);
[[nodiscard]] PXR9_DATA_ORDER MakeOrder(std::uint32_t id, std::uint8_t type, std::uint8_t status);
[[nodiscard]] PXR9_TRADETIME_INFO MakeTradeTime(std::uint32_t id, std::uint32_t symbolId, std::uint8_t weekday,
                                                std::int16_t begin, std::int16_t end);
// Adds the symbol (id 1) "XAUUSD" of quote code "XAU" and its product to the trade store.
void AddGoldProduct();
// Applies a dictionary of the given codes (code id -> code text), all visible, 2 digits.
// Delivers dictionary records of the codes (category 0x080301 unless given).
void DeliverDictionary(const std::vector<std::pair<int, std::u16string>>& codes, int category = 0x080301);
// Stores a quote in the quote store.
void StoreQuote(int codeId, float buy, float sell);

// A command decoded from its payload, as the gateway library builds it.
template <class Record>
std::unique_ptr<pxr9::CCommand> MakeCommand(std::uint16_t code, const Record& record, std::uint32_t sequence = 0);
// The count in the page record is replaced by the real number of records, so callers need to fill
// only its other fields.
template <class Record>
std::unique_ptr<pxr9::CCommand> MakeListCommand(std::uint16_t code, const std::vector<Record>& records,
                                                const qkconnect::ListPageRecord& page, std::uint32_t sequence = 0);
// Returns null after a failed decode and lets the test run on, so a test that uses the command at
// once should check the pointer first.
std::unique_ptr<pxr9::CCommand> DecodeOrFail(std::uint16_t code, const std::vector<std::uint8_t>& payload);

// Goes through the bytes instead of filling a command object directly, so a record whose layout
// does not fit the code shows up as a decode failure. The sequence number travels in the envelope
// in front of the record.
template <class Record>
std::unique_ptr<pxr9::CCommand> MakeCommand(std::uint16_t code, const Record& record, std::uint32_t sequence)
{
    return DecodeOrFail(code, qkconnect::EncodePayload(qkconnect::CommandEnvelope{sequence}, record));
}

// Lays the payload out as envelope, page head, then the records in the order given. An empty
// vector is allowed and gives a page with count 0 and no records after it.
template <class Record>
std::unique_ptr<pxr9::CCommand> MakeListCommand(std::uint16_t code, const std::vector<Record>& records,
                                                const qkconnect::ListPageRecord& page, std::uint32_t sequence)
{
    qkconnect::PayloadWriter writer;
    writer.Head(qkconnect::CommandEnvelope{sequence});
    // A copy, because the caller's page is const and may be used again for the next command.
    qkconnect::ListPageRecord head = page;
    // Derived from the vector so that the head cannot disagree with what follows: three records
    // give 3 even if the page passed in said 0.
    head.count = static_cast<std::uint32_t>(records.size());
    writer.Head(head);
    for (const Record& record : records)
        writer.Tail(record);
    return DecodeOrFail(code, writer.Finish());
}

} // namespace pxr9::trading::testing
