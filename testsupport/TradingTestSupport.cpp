/*
 * Puts the process-wide trading and market-data state back to its starting values around a test
 * and fills it with small made-up records. The sandbox runs the same resets when it is built and
 * when it ends, so what one test stored does not reach the next. The recording peers turn calls
 * from the dispatch into text lines in one list, and a few setters also keep their argument so
 * that the matching getter answers with it later. The Make builders return plain records for the
 * caller to adjust, while the Add, Deliver and Store functions write straight into the singletons,
 * where the content stays until the next reset.
 */
#include "testsupport/TradingTestSupport.h"

#include "foundation/ClientConfig.h"
#include "foundation/RunLog.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "outside/qkconnect/CommandDecoder.h"
#include "outside/stashbook/Stashbook.h"
#include "testsupport/ConfigSandbox.h"
#include "trading/GroupType.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/TradeProductParams.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pxr9::trading::testing {

namespace {

// Recorded lines are narrow strings, so wide text has to become UTF-8 before Line can stream it
// and a test can compare it with a plain literal.
std::string Text(const CString& text)
{
    return text.ToUtf8();
}

// Puts one space before each argument: Line("AddResponseMsg", 0, 1) gives "AddResponseMsg 0 1",
// and without arguments the result is the name alone. A bool prints as 1 or 0. A std::uint8_t
// would print as a character, so cast such a field to int before passing it.
template <class... Args>
std::string Line(const char* name, const Args&... args)
{
    std::ostringstream out;
    out << name;
    ((out << ' ' << args), ...);
    return out.str();
}

// Runs at both ends of a sandbox, so it has to work whether or not a test has used these objects
// yet. Some are destroyed and others only emptied or set back to a value. A further process-wide
// store that tests write to needs its own line here, or its content carries over into the next
// test.
void ResetSingletons()
{
    CTradeData::DestroyInstance();
    CInterfaceSymbol::DestroyInstance();
    CInterfaceLockSymbol::GetInstance()->Clear();
    TradeProductParams::Instance().Clear();
    SetGroupTypeKnown(false);
    CDataInterface::DestroyInstance();
    CData::DestroyInstance();
    // A login's data hub set the invalid-value marker for the process: back to before any hub.
    CMarketData::SetInvalidMarker(0);
    CState::DestroyInstance();
    CDeepReportData::DestroyInstance();
    pxr9::foundation::testing::ReleaseConfiguration();
    CStashbook::ReleaseInstance();
    CTextRes::DestroyInstance();
    pxr9::marketdata::ResetServerClocksForTesting();
    pxr9::marketdata::SetDisplayTimeZone(0);
    // The interface language a test chose goes too: a login reads the configured one afresh.
    pxr9::marketdata::SetDisplayLanguage(pxr9::marketdata::kLanguageNotRead);
    // Keep this after ReleaseConfiguration: an earlier reload would run while the last test's
    // configuration is still held.
    pxr9::marketdata::ClientSettings::Reload();
    pxr9::foundation::ResetRunLogForTesting();
}

// Fills a fixed-size text field and keeps its last two bytes zero as the terminator. In a 50-byte
// field "XAU" takes 6 bytes and the rest stay zero, while a text of 30 units (60 bytes) is cut to
// 48 bytes, which is 24 units. The size must be at least 2, because bytes - 2 is unsigned and
// would wrap round.
void CopyUtf16(unsigned char* field, std::size_t bytes, const std::u16string& text)
{
    std::memset(field, 0, bytes);
    std::memcpy(field, text.data(), std::min(bytes - 2, text.size() * 2));
}

} // namespace

std::vector<LPARAM> RecordingWindow::Notices(WPARAM kind) const
{
    std::vector<LPARAM> found;
    for (const Message& message : messages)
        if (message.msg == WM_DATA_NOTIFY && message.wParam == kind)
            found.push_back(message.lParam);
    return found;
}

// Compares the message number alone, so for WM_DATA_NOTIFY it counts all kinds together; the size
// of Notices(kind) gives the count for one kind.
int RecordingWindow::Count(UINT msg) const
{
    int count = 0;
    for (const Message& message : messages)
        count += message.msg == msg ? 1 : 0;
    return count;
}

// Handlers may queue further messages while they run, so one round is not enough; the loop goes on
// until PumpMessages reports nothing more. A handler that posts a new message each time it is
// called would keep this from returning.
void Pump()
{
    while (core::PumpMessages() > 0) {
    }
}

// ---------------------------------------------------------------------------------------------
// RecordingPeers

void RecordingPeers::GetOrderList(std::uint32_t accountId, std::uint32_t offset)
{
    // The list requests only note what was asked and with which offset. No answer follows by
    // itself, so a test that wants the next page handled has to deliver the list command itself.
    calls.push_back(Line("GetOrderList", accountId, offset));
}
void RecordingPeers::GetPositionList(std::uint32_t accountId, std::uint32_t offset)
{
    calls.push_back(Line("GetPositionList", accountId, offset));
}
void RecordingPeers::GetGroupSymbolList(std::uint32_t groupId, std::uint32_t offset)
{
    calls.push_back(Line("GetGroupSymbolList", groupId, offset));
}
void RecordingPeers::GetGroupTradeTimeList(std::uint32_t groupId, std::uint32_t offset)
{
    calls.push_back(Line("GetGroupTradeTimeList", groupId, offset));
}
void RecordingPeers::GetMarginLevelList(std::uint32_t groupId, std::uint32_t offset)
{
    calls.push_back(Line("GetMarginLevelList", groupId, offset));
}
void RecordingPeers::GetMarginLevelBatchUpdateList(std::uint32_t symbolId, std::uint32_t offset)
{
    calls.push_back(Line("GetMarginLevelBatchUpdateList", symbolId, offset));
}
void RecordingPeers::GetDealTodayList(std::uint32_t accountId, std::uint32_t offset)
{
    calls.push_back(Line("GetDealTodayList", accountId, offset));
}
void RecordingPeers::StartAfterLogin(int result, const PXR9_USERLOGININFO* info)
{
    // The pointer is reduced to a word, so the line shows whether a login record came along but
    // nothing of its content.
    calls.push_back(Line("StartAfterLogin", result, info ? "record" : "null"));
}
void RecordingPeers::ShowMainWindow()
{
    calls.push_back("ShowMainWindow");
}
void RecordingPeers::OnKickOut(int code)
{
    calls.push_back(Line("OnKickOut", code));
}
void RecordingPeers::ReattachPanel()
{
    calls.push_back("ReattachPanel");
}
void RecordingPeers::OnOrderAdded(const PXR9_DATA_ORDER& order)
{
    calls.push_back(Line("OnOrderAdded", order.id));
}
void RecordingPeers::OnOrderChanged(const PXR9_DATA_ORDER& order)
{
    calls.push_back(Line("OnOrderChanged", order.id));
}
void RecordingPeers::OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere)
{
    // The order may be null, which shows in the line: cancelling order 7 from here without a
    // record gives "OnOrderCancelled 7 null 1".
    calls.push_back(Line("OnOrderCancelled", orderId, order ? "order" : "null", madeHere));
}
void RecordingPeers::RefreshQuotes()
{
    calls.push_back("RefreshQuotes");
}
void RecordingPeers::InitDataHub()
{
    calls.push_back("InitDataHub");
}
void RecordingPeers::NotifyPanesConfigChanged()
{
    calls.push_back("NotifyPanesConfigChanged");
}
void RecordingPeers::ReportUsageEvent(const std::string& category, const std::string& action, const std::string& value)
{
    // The three texts are joined by spaces without quotes, so a text that itself holds a space
    // cannot be told apart from two fields.
    calls.push_back(Line("ReportUsageEvent", category, action, value));
}
void RecordingPeers::OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int result)
{
    calls.push_back(Line("OnMarketOrderSuccess", row ? "row" : "null", result));
}
void RecordingPeers::OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int result, int modify)
{
    calls.push_back(Line("OnPendOrderSuccess", order ? "order" : "null", result, modify));
}
namespace {
// Takes over just the four fields that a WaitingOrder carries; a change to any other field of the
// order does not show in the waiting copy.
WaitingOrder CopyOf(const PXR9_DATA_ORDER& order)
{
    return WaitingOrder{order.id, order.posid, order.refid, order.type};
}
} // namespace
// Replaces the waiting order as well as recording the call, so the next OrderDialogWaitingOrder
// returns this order, as the dispatch would find it after a real update. The line shows the id
// alone; read orderWaiting to check the other fields.
void RecordingPeers::SetOrderDialogCopy(const PXR9_DATA_ORDER& order)
{
    orderWaiting = CopyOf(order);
    calls.push_back(Line("SetOrderDialogCopy", order.id));
}
void RecordingPeers::SetFlashCopy(const PXR9_DATA_ORDER& order)
{
    flashWaiting = CopyOf(order);
    calls.push_back(Line("SetFlashCopy", order.id));
}
void RecordingPeers::SetCloseDialogCopy(const PXR9_DATA_ORDER& order)
{
    closeWaiting = CopyOf(order);
    calls.push_back(Line("SetCloseDialogCopy", order.id));
}
void RecordingPeers::UpdateOrderRow(const PXR9_DATA_ORDER& order)
{
    calls.push_back(Line("UpdateOrderRow", order.id));
}
void RecordingPeers::UpdateMargin()
{
    calls.push_back("UpdateMargin");
}
// The symbol name is dropped and the line carries just the code id, so a wrong name passed here
// goes unnoticed by tests that look at the lines.
void RecordingPeers::RefreshOrderQuote(const QuoteRecord& quote, const CString&)
{
    calls.push_back(Line("RefreshOrderQuote", quote.codeId));
}
void RecordingPeers::ShowDealResult(const PXR9_CHICANG_INDENT* row, int result)
{
    calls.push_back(Line("ShowDealResult", row ? "row" : "null", result));
}
// Keeps the whole position, not only the id in the line, so CloseDialogPosition hands back volumes
// and prices too.
void RecordingPeers::SetCloseDialogPosition(const _st_Data2_Pos& position)
{
    closePosition = position;
    calls.push_back(Line("SetCloseDialogPosition", position.posid));
}
void RecordingPeers::ShowCloseDeal(const PXR9_DATA_DEAL& deal)
{
    calls.push_back(Line("ShowCloseDeal", deal.id));
}
void RecordingPeers::OnCloseSuccess(const _st_Data2_Pos* position, int result)
{
    calls.push_back(Line("OnCloseSuccess", position ? "position" : "null", result));
}
void RecordingPeers::RefreshClosePositions(const QuoteRecord& quote, const CString&)
{
    calls.push_back(Line("RefreshClosePositions", quote.codeId));
}
// Records the request without touching stopDialogVisible, so IsStopDialogVisible still answers
// what the test set.
void RecordingPeers::HideStopDialog()
{
    calls.push_back("HideStopDialog");
}
void RecordingPeers::OnSetSuccess(const _st_Data2_Pos* position, int result)
{
    calls.push_back(Line("OnSetSuccess", position ? "position" : "null", result));
}
void RecordingPeers::RefreshStopQuote(const QuoteRecord& quote, const CString&)
{
    calls.push_back(Line("RefreshStopQuote", quote.codeId));
}
void RecordingPeers::UpdateAccount()
{
    calls.push_back("UpdateAccount");
}
// The row's id is text here, unlike the numeric ids of orders and deals, hence the conversion
// before it goes into the line.
void RecordingPeers::InsertChiCangList(const PXR9_CHICANG_INDENT& row)
{
    calls.push_back(Line("InsertChiCangList", Text(CString(row.id.Get()))));
}
void RecordingPeers::UpdateChiCangList(const PXR9_CHICANG_INDENT& row)
{
    calls.push_back(Line("UpdateChiCangList", Text(CString(row.id.Get()))));
}
// Reports the row as removed whatever the id, even if no such row was ever inserted; the path for
// a missing row cannot be reached through this recorder.
bool RecordingPeers::RemoveChiCangList(const CString& positionIdText)
{
    calls.push_back(Line("RemoveChiCangList", Text(positionIdText)));
    return true;
}
// Records the codeId argument, not the one inside the quote.
void RecordingPeers::RefreshChiCangList(const QuoteRecord&, int codeId, const CString&)
{
    calls.push_back(Line("RefreshChiCangList", codeId));
}
void RecordingPeers::InsertOrderList(const PXR9_DATA_ORDER& order)
{
    calls.push_back(Line("InsertOrderList", order.id));
}
void RecordingPeers::UpdateOrderList(const std::string& productName, int flag)
{
    calls.push_back(Line("UpdateOrderList", productName, flag));
}
void RecordingPeers::RemoveOrderList(const PXR9_DATA_ORDER& order)
{
    calls.push_back(Line("RemoveOrderList", order.id));
}
void RecordingPeers::UpdateAccountInfo()
{
    calls.push_back("UpdateAccountInfo");
}
void RecordingPeers::RefreshAllProductNames()
{
    calls.push_back("RefreshAllProductNames");
}
void RecordingPeers::AddTodayDealRow(const PXR9_DATA_DEAL& deal)
{
    calls.push_back(Line("AddTodayDealRow", deal.id));
}
void RecordingPeers::AddTodayWinRow(const PXR9_DATA_DEAL& deal)
{
    calls.push_back(Line("AddTodayWinRow", deal.id));
}
void RecordingPeers::ClearSettlementGrids()
{
    calls.push_back("ClearSettlementGrids");
}
void RecordingPeers::RefreshLayout()
{
    calls.push_back("RefreshLayout");
}
void RecordingPeers::InsertRealInfo(const TradeMsgInfo& message)
{
    calls.push_back("InsertRealInfo " + message.content.ToUtf8());
}
// Builds a text from the position asked for, so a test can tell which cell was read: grid value 2
// and column 5 give "g2c5". The read itself leaves no line in calls.
CString RecordingPeers::GetFirstRowCell(PanelGrid grid, int column) const
{
    CString text;
    text.Format(L"g%dc%d", static_cast<int>(grid), column);
    return text;
}
void RecordingPeers::AddResponseMsg(int result, int requestKind)
{
    calls.push_back(Line("AddResponseMsg", result, requestKind));
}
void RecordingPeers::AddDealMsg(const PXR9_DATA_DEAL& deal)
{
    calls.push_back(Line("AddDealMsg", deal.id));
}
void RecordingPeers::AddPendingOrderMsg(const PXR9_DATA_ORDER& order)
{
    calls.push_back(Line("AddPendingOrderMsg", order.id));
}
// Here the presence of the old order is written as 1 or 0, not as a word as in the lines of
// OnOrderCancelled.
void RecordingPeers::AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old)
{
    calls.push_back(Line("AddOrderModifyMsg", order.id, old != nullptr ? 1 : 0));
}
void RecordingPeers::AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere)
{
    calls.push_back(Line("AddOrderStatusMsg", order.id, status, elsewhere ? 1 : 0));
}
void RecordingPeers::AddPositionStopsMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos& position, bool byThisTerminal)
{
    calls.push_back(Line("AddPositionStopsMsg", position.posid, byThisTerminal ? 1 : 0));
}
void RecordingPeers::AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos& position)
{
    calls.push_back(Line("AddPositionStopsClearedMsg", position.posid));
}
void RecordingPeers::UpdateTradeLines(int codeId, std::uint32_t id, int kind, int show)
{
    calls.push_back(Line("UpdateTradeLines", codeId, id, kind, show));
}
void RecordingPeers::ReloadAllTradeLines()
{
    calls.push_back("ReloadAllTradeLines");
}

// The same object fills all six roles, so calls to different peers land in one list in the order
// they were made, and a test can check the order across roles. The recorder has to outlive
// whatever uses the result.
TradeDispatchPeers RecordingPeers::Peers(HWND dialog)
{
    return TradeDispatchPeers{*this, *this, *this, *this, *this, *this, dialog};
}

// Matches the start of the line only, so a short prefix may take in more than one method:
// "UpdateAccount" also counts "UpdateAccountInfo", and "OnOrderAdded 1" also counts "OnOrderAdded
// 12". An empty prefix counts every line.
int RecordingPeers::Count(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& call : calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// Needs the complete line with its arguments, so "OnKickOut" does not match a recorded "OnKickOut
// 3".
bool RecordingPeers::Has(const std::string& line) const
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

// ---------------------------------------------------------------------------------------------
// TradingSandbox

TradingSandbox::TradingSandbox()
{
    // Local-time conversions depend on the machine's zone; with UTC fixed, expected times are the
    // same everywhere. tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    core::ResetMessageSystemForTesting();
    ResetSingletons();
}

// Undoes the set-up in reverse order: the stores go first, while the message system they may have
// used is still there.
TradingSandbox::~TradingSandbox()
{
    ResetSingletons();
    core::ResetMessageSystemForTesting();
}

// ---------------------------------------------------------------------------------------------
// Builders

void AddGoldProduct()
{
    // The symbol must be in the symbol store before the lookup by id below can find it.
    CInterfaceSymbol::GetInstance()->AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    auto product = std::make_shared<TradeProduct>();
    product->name = "XAUUSD";
    product->source = "XAU";
    product->displayName = L"XAUUSD";
    // Taken from the store, not from the record built above, so the product refers to the symbol
    // the rest of the code sees.
    product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(1);
    CTradeData::GetInstance()->AddProduct(product);
}

// Gives an enabled symbol with usable limits: lots from 0.01 to 50 in steps of 0.01, prices with 2
// digits. The display name equals the name, so a test about differing names has to change one of
// them on the result.
PXR9_DATA_SYMBOL MakeSymbol(std::uint32_t id, const std::wstring& name, const std::wstring& source,
                            std::uint32_t groupId)
{
    PXR9_DATA_SYMBOL symbol;
    symbol.id = id;
    symbol.groupid = groupId;
    symbol.name.Set(name);
    symbol.source.Set(source);
    symbol.displayname.Set(name);
    symbol.enable = 1;
    symbol.digits = 2;
    symbol.contractsize = 100;
    symbol.margininit = 1000;
    symbol.holidayinit = 2000;
    symbol.minvolume = 0.01;
    symbol.maxvolume = 50;
    symbol.volumestep = 0.01;
    symbol.pipsratio = 10;
    symbol.tradestate = 1;
    symbol.type = 3;
    symbol.basecurrency.Set(name.substr(0, 3));
    // Splits a pair name in two: "XAUUSD" gives base "XAU" and profit currency "USD". A name of
    // fewer than six characters has no full second half, so its profit currency falls back to
    // "USD".
    symbol.profitcurrency.Set(name.size() >= 6 ? name.substr(3, 3) : L"USD");
    return symbol;
}

// The account id is fixed at 5001; a test that works with another account has to set it on the
// result.
_st_Data2_Pos MakePosition(std::uint32_t id, const std::wstring& symbol, std::uint8_t direction, double lots,
                           double openPrice)
{
    _st_Data2_Pos position;
    position.posid = id;
    position.accountid = 5001;
    position.dr = direction;
    position.Status = 1;
    position.volume = lots;
    position.symbol.Set(symbol);
    position.price = openPrice;
    return position;
}

// The symbol is the one AddGoldProduct adds, so such a deal finds its product once that has been
// called.
PXR9_DATA_DEAL MakeDeal(std::uint32_t id, std::uint32_t positionId, std::uint8_t reason)
{
    PXR9_DATA_DEAL deal;
    deal.id = id;
    deal.posid = positionId;
    deal.Reason = reason;
    deal.dr = 1;
    deal.Symbol.Set(L"XAUUSD");
    deal.ADst = 12345.5;
    return deal;
}

// Leaves posid and refid to the caller; set them on the result when the test is about an order
// linked to a position or to another order.
PXR9_DATA_ORDER MakeOrder(std::uint32_t id, std::uint8_t type, std::uint8_t status)
{
    PXR9_DATA_ORDER order;
    order.id = id;
    order.type = type;
    order.status = status;
    order.symbol.Set(L"XAUUSD");
    return order;
}

// Begin and end are stored as given, with no check of their order, so a test can also build odd
// sessions.
PXR9_TRADETIME_INFO MakeTradeTime(std::uint32_t id, std::uint32_t symbolId, std::uint8_t weekday, std::int16_t begin,
                                  std::int16_t end)
{
    PXR9_TRADETIME_INFO record;
    record.id = id;
    record.symbolid = symbolId;
    record.weekday = weekday;
    record.begin = begin;
    record.end = end;
    record.Enable = 1;
    return record;
}

// Hands over all records in a single call, each with the same category, and uses the code for the
// English name as well.
void DeliverDictionary(const std::vector<std::pair<int, std::u16string>>& codes, int category)
{
    std::vector<DictRecord> records;
    for (const auto& [codeId, code] : codes) {
        DictRecord record;
        std::memset(&record, 0, sizeof record);
        record.nCodeId = codeId;
        record.nCategory = category;
        record.nDigits = 2;
        record.nPipsRatio = 1;
        // All bits set in both halves of the mask, which makes the code visible whichever bit is
        // looked at.
        record.nVisibleMaskLow = -1;
        record.nVisibleMaskHigh = -1;
        CopyUtf16(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szCode), 50, code);
        CopyUtf16(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szEnglishName), 128, code);
        records.push_back(record);
    }
    CData::GetInstance()->GetDict().OnRecvDict(static_cast<int>(records.size()), records.data());
}

// One quote gives the whole day: price and high are the buy value and low is the sell value. Pass
// buy at or above sell, or the stored high ends up below the low.
void StoreQuote(int codeId, float buy, float sell)
{
    MarketInfo quote;
    std::memset(&quote, 0, sizeof quote);
    quote.fBuy = buy;
    quote.fSell = sell;
    quote.fPrice = buy;
    quote.fHigh = buy;
    quote.fLow = sell;
    quote.nCodeId = codeId;
    // These three bytes spell the default category of DeliverDictionary, 0x080301, from the lowest
    // byte up. A test that delivers its dictionary under another category gets quotes that do not
    // match it.
    quote.nCategoryLow = 0x01;
    quote.nCategoryMiddle = 0x03;
    quote.nCategoryHigh = 0x08;
    CData::GetInstance()->GetMarketData().SaveOneMarket(codeId, quote, CMarketData::kModePageMulti);
}

std::unique_ptr<pxr9::CCommand> DecodeOrFail(std::uint16_t code, const std::vector<std::uint8_t>& payload)
{
    std::string error;
    auto command = qkconnect::DecodeCommand(code, payload, error);
    // An ASSERT macro would return without a value, which a function with a result cannot do, so
    // the failure is reported by EXPECT and the null pointer goes back to the caller.
    EXPECT_TRUE(command) << "command 0x" << std::hex << code << " did not decode: " << error;
    return command;
}

} // namespace pxr9::trading::testing
