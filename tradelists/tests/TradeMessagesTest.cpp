// The trade messages against pxr9-sim as a process: orders sent as the order windows send them
// come back as answers, deals, pending-order and stop changes, and each becomes one message of the
// trade message centre with the texts of the current language and both Chinese scripts.

#include "tradelists/TradeMsgCenterSink.h"
#include "tradelists/TradeMsgTexts.h"

#include "testsupport/OutsideBroker.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "outside/barfetch/KDataRecords.h"
#include "outside/glossa/TextRes.h"
#include "trading/TradeData.h"
#include "trading/TradeMsgCenter.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::LangText;
using pxr9::trading::session::NewModifyRequest;
using pxr9::trading::session::NewOrderRequest;
using pxr9::trading::session::OrderRequestKind;
using pxr9::trading::session::TradeRequestSender;
using pxr9::trading::session::testing::OutsideBrokerFixture;
using pxr9::trading::session::testing::PumpUntil;

// The odd 123 ms show the conversion to seconds: divided by 1000 this gives 1,700,000,000, the
// stamp expected on an answer. The value lies far from the wall clock, so the two can't be
// confused.
constexpr std::int64_t kServerTimeMs = 1'700'000'000'123;

// Writes a UTF-16 name into a fixed field of the record, given by its byte offset and size. The
// field is zeroed first and at most bytes - 2 are copied, so the last unit stays a terminator: a
// field of 8 bytes takes three characters, and a longer name is cut. The size must be at least 2,
// or the subtraction wraps around.
void CopyName(DictRecord& record, std::size_t offset, std::size_t bytes, const std::u16string& text)
{
    auto* field = reinterpret_cast<unsigned char*>(&record) + offset;
    std::memset(field, 0, bytes);
    std::memcpy(field, text.data(), std::min(bytes - 2, text.size() * 2));
}

// The names are u16string because the record holds two-byte characters, while wchar_t has four
// bytes on Linux. CopyName counts on this when it doubles the length to get bytes.
struct NamedCode
{
    int codeId;
    std::u16string code, simplified, traditional, english;
};

// The feed's dictionary with the products' names in the three languages.
void DeliverNamedDictionary(const std::vector<NamedCode>& codes)
{
    std::vector<DictRecord> records;
    for (const NamedCode& code : codes) {
        DictRecord record;
        // Fields not set below must read as zero, not as whatever the stack held.
        std::memset(&record, 0, sizeof record);
        record.nCodeId = code.codeId;
        record.nCategory = 0x080301;
        record.nDigits = 2;
        record.nPipsRatio = 1;
        // -1 sets every bit in both halves of the mask.
        record.nVisibleMaskLow = -1;
        record.nVisibleMaskHigh = -1;
        CopyName(record, offsetof(DictRecord, szCode), sizeof record.szCode, code.code);
        CopyName(record, offsetof(DictRecord, szSimplifiedName), sizeof record.szSimplifiedName, code.simplified);
        CopyName(record, offsetof(DictRecord, szTraditionalName), sizeof record.szTraditionalName, code.traditional);
        CopyName(record, offsetof(DictRecord, szEnglishName), sizeof record.szEnglishName, code.english);
        records.push_back(record);
    }
    CData::GetInstance()->GetDict().OnRecvDict(static_cast<int>(records.size()), records.data());
}

// One row of the parameter table at the end of the file. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct Language
{
    int type;
    const char* name;
    // The gold product's name in the messages' `content`: the simplified name in both Chinese
    // languages (the traditional one is in `contentTrad`).
    const wchar_t* productName;
};

// Each test sends a request through Sender() to the broker process and pumps until the sink has
// put the resulting message into the trade message centre, whose list is then searched. The list
// is shared by the whole process, so it is cleared before and after each test.
class TradeMessages : public OutsideBrokerFixture, public ::testing::WithParamInterface<Language>
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
        // asked for here before going on without a broker.
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure())
            return;
        messageSink = &sink;
        // No order window waits: every answer reaches the messages by its registered request.
        orders.orderDialogVisible = false;
        orders.closeDialogVisible = false;
        // The language tables shipped beside the test program, in the sandbox's program folder.
        const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(shipped, sandbox.Path("Glossa"), std::filesystem::copy_options::recursive);
        // Texts loaded earlier are dropped before the login, which is the next step to work with
        // the language.
        CTextRes::DestroyInstance();
        LoginAndLoad();
        // The login applies the configured language; the test's language comes after it.
        CTextRes::GetInstance()->SetLangType(GetParam().type);
        store = CTradeData::GetInstance();
        // The broker stamps deals and orders with its wall clock in seconds; the session began a
        // second earlier, so what the test does now counts as new.
        ASSERT_NE(0, store->m_nFirstServerTime);
        // Message times are whole seconds and the market order test wants them strictly later than
        // the start. A deal stamped 100 in a session that began at 100 would fail; with the start
        // moved to 99 it passes.
        store->m_nFirstServerTime -= 1;
        std::vector<NamedCode> codes;
        const TradeProductPtr gold = store->GetProductBySymbolName(L"XAUUSD");
        const TradeProductPtr euro = store->GetProductBySymbolName(L"EURUSD");
        ASSERT_TRUE(gold && euro);
        // The dictionary id is derived from the product's own source key, so the names below
        // attach to the products the broker's account trades.
        codes.push_back({KeyToId(gold->source), u"XAUUSD", u"现货黄金", u"現貨黃金", u"Spot Gold"});
        codes.push_back({KeyToId(euro->source), u"EURUSD", u"欧元美元", u"歐元美元", u"Euro Dollar"});
        DeliverNamedDictionary(codes);
        ASSERT_TRUE(PumpUntil([&] { return store->IsDictArrived(); }));
        // A known quote for the orders that follow: the buy in the tests asks for 2000.50 and the
        // sell for 2000.00.
        Control("quote XAUUSD 2000.00 2000.50");
        // Last step of the setup: messages from the login must not be mistaken for those a test
        // causes.
        CTradeMsgCenter::GetInstance()->ClearMsgList();
    }
    void TearDown() override
    {
        // The session ends first. Were the list cleared before that, a message arriving during the
        // shutdown could stay behind for the next test.
        OutsideBrokerFixture::TearDown();
        CTextRes::DestroyInstance();
        CTradeMsgCenter::GetInstance()->ClearMsgList();
    }

    [[nodiscard]] TradeRequestSender Sender() { return TradeRequestSender(*Dialog().Link(), *store); }
    // Returns a copy of the list, so a caller can go through it while later pumping adds messages.
    [[nodiscard]] static std::vector<TradeMsgInfo> History() { return CTradeMsgCenter::GetInstance()->GetMsgList(); }
    // Pumps until a message of the category with the title arrived; the first such message.
    std::optional<TradeMsgInfo> WaitFor(std::uint8_t category, unsigned titleId)
    {
        // Whether a message came is told by this value, not by the result of PumpUntil. The title
        // is compared in the current language, so the language must not change between the request
        // and the wait. When nothing is found, the whole list is printed to show what arrived
        // instead.
        std::optional<TradeMsgInfo> found;
        PumpUntil([&] {
            for (const TradeMsgInfo& message : History())
                if (message.logtype == category && message.type == LangText(titleId)) {
                    found = message;
                    return true;
                }
            return false;
        });
        if (!found) {
            for (const TradeMsgInfo& message : History())
                std::cerr << int(message.logtype) << " " << message.type.ToUtf8() << " | " << message.content.ToUtf8()
                          << "\n";
        }
        return found;
    }
    static CString Text(unsigned id) { return LangText(id); }
    // The traditional forms in this language: the same text in English; otherwise the product's
    // traditional name and the fixed pairs of script (one list for texts, one for titles).
    [[nodiscard]] CString TraditionalText(CString text) const
    {
        if (GetParam().type == CTextRes::kEnglish)
            return text;
        // In the traditional language the product's name is still simplified in the text, so this
        // replacement is needed there too. Words that are already traditional match none of the
        // pairs and stay as they are. A simplified word missing from the pairs makes the
        // comparison fail, so a new text may need a new pair.
        text.Replace(L"现货黄金", L"現貨黃金");
        for (const auto& [from, to] :
             {std::pair{L"买入", L"買入"}, std::pair{L"卖出", L"賣出"}, std::pair{L"止损", L"止損"},
              std::pair{L"开仓", L"開倉"}, std::pair{L"平仓", L"平倉"}, std::pair{L"挂单", L"掛單"},
              std::pair{L"没有设置", L"沒有設置"}, std::pair{L"系统", L"系統"}, std::pair{L"价格", L"價格"},
              std::pair{L"数", L"數"}})
            text.Replace(from, to);
        return text;
    }
    // Needs no check for English: an English title contains none of these words and comes back
    // unchanged.
    [[nodiscard]] static CString TraditionalTitle(CString text)
    {
        for (const auto& [from, to] :
             {std::pair{L"系统", L"系統"}, std::pair{L"市价", L"市價"}, std::pair{L"开仓", L"開倉"},
              std::pair{L"挂单", L"掛單"}, std::pair{L"止损", L"止損"}, std::pair{L"设置", L"設置"},
              std::pair{L"撤单", L"撤單"}})
            text.Replace(from, to);
        return text;
    }

    // The sink is given a fixed clock, so the time of an answer can be compared exactly.
    TradeMsgCenterSink sink{[] { return kServerTimeMs; }};
    CTradeData* store = nullptr;
};

TEST_P(TradeMessages, AMarketOrderGivesItsOpeningDealWithTheRowsStops)
{
    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kMarket);
    order.dir = 1;
    order.type = qkconnect::kOrderMarket;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.05;
    order.price = 2000.5;
    order.range = 100;
    Sender().SendMarketOrder(order);

    ASSERT_TRUE(WaitForRows(1));
    std::optional<TradeMsgInfo> dealMessage;
    // The symbol is part of the condition because an answer to a request can share the category of
    // the event it caused while carrying no symbol, as the stops test shows. Without it the answer
    // could be taken for the deal.
    PumpUntil([&] {
        for (const TradeMsgInfo& message : History())
            if (message.logtype == kMsgMarketOrder && message.symbol == "XAUUSD")
                dealMessage = message;
        return dealMessage.has_value();
    });
    ASSERT_TRUE(dealMessage) << "the opening deal of the order";
    EXPECT_GT(dealMessage->time, store->m_nFirstServerTime);
    // The message names the position the deal opened, so the number comes from the broker's book
    // and not from the request.
    const std::uint32_t position = Book().positions.front().id;
    const CString lead = CString(GetParam().productName) + L" #" + CString(std::to_wstring(position).c_str()) + L" " +
                         Text(13659) + L" " + Text(8272) + L" 0.05" + Text(13856) + L" @2000.50";
    // Find returning 0 means that the content begins with the expected text; what follows the
    // price is left open here. The content is compared with its traditional form in full.
    EXPECT_EQ(0, dealMessage->content.Find(lead)) << dealMessage->content.ToUtf8() << "\nexpected " << lead.ToUtf8();
    EXPECT_EQ(TraditionalText(dealMessage->content), dealMessage->contentTrad);
    EXPECT_EQ(TraditionalTitle(dealMessage->type), dealMessage->typeTrad);
}

TEST_P(TradeMessages, APendingOrderIsAnnouncedModifiedAndCancelled)
{
    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kPending);
    order.dir = 1;
    order.type = qkconnect::kOrderLimit;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.02;
    order.price = 1990.0;
    // Type and type are two different fields of the order; the one set above holds the limit kind.
    order.Type = 2;
    Sender().SendPendingOrder(order);
    const std::optional<TradeMsgInfo> placed = WaitFor(kMsgPendingOrder, 26836);
    ASSERT_TRUE(placed);
    ASSERT_EQ(1u, Book().orders.size());
    const std::uint32_t id = Book().orders.front().id;
    const CString number = L"#" + CString(std::to_wstring(id).c_str());
    // The whole text is compared. The order has neither stop level, so both places show text 11485
    // instead of a price.
    EXPECT_EQ(CString(GetParam().productName) + L" " + number + L" " + Text(11705) + L" " + Text(9002) + L" 0.02" +
                  Text(13856) + L" @1990.00  " + Text(9890) + L"\uFF1A" + Text(11485) + L"  " + Text(61031) +
                  L"\uFF1A" + Text(11485),
              placed->content);
    EXPECT_EQ(TraditionalText(placed->content), placed->contentTrad);
    EXPECT_EQ("XAUUSD", placed->symbol);

    const auto stored = store->Book().GetOrder(id);
    ASSERT_TRUE(stored);
    // Built from the stored order with a new price of 1985 and a take-profit of 2015. The volume
    // stays at 0.02 and the stop-loss at 0, meaning none, so neither may appear in the message.
    PXR9_DATA_ORDER modify = NewModifyRequest(*store, *stored, 1985.0, 0.02, 0, 2015.0);
    Sender().SendModifyOrder(modify);
    std::optional<TradeMsgInfo> modified;
    // As with the deal, a filled symbol picks the change itself and passes over the answer to the
    // request.
    PumpUntil([&] {
        for (const TradeMsgInfo& message : History())
            if (message.logtype == kMsgModifyOrder && !message.symbol.empty())
                modified = message;
        return modified.has_value();
    });
    ASSERT_TRUE(modified);
    EXPECT_EQ(CString(GetParam().productName) + L" " + number + L"   " + Text(10054) + L"\uFF1A1990.00 -> 1985.00  " +
                  Text(10062) + L"\uFF1A" + Text(11485) + L" -> 2015.00",
              modified->content)
        << "only the price and the take-profit changed";

    Sender().SendCancelOrder(id);
    // Placing and cancelling share a category, and the placing message is still in the list, so
    // only the title 13708 tells them apart.
    const std::optional<TradeMsgInfo> cancelled = WaitFor(kMsgPendingOrder, 13708);
    ASSERT_TRUE(cancelled) << "the order's end, reported by the broker's order update";
    EXPECT_EQ(CString(GetParam().productName) + L" " + number + L" " + Text(8600), cancelled->content)
        << "cancelled by this terminal's request, without the broker's note";
    EXPECT_EQ(TraditionalTitle(cancelled->type), cancelled->typeTrad);
}

TEST_P(TradeMessages, StopsSetOnAPositionAreReportedWithOldAndNewLevels)
{
    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kMarket);
    order.dir = 2;
    order.type = qkconnect::kOrderMarket;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.05;
    order.price = 2000.0;
    order.range = 100;
    Sender().SendMarketOrder(order);
    ASSERT_TRUE(WaitForRows(1));
    const std::uint32_t id = Book().positions.front().id;
    const auto position = store->Book().GetPosition(id);
    ASSERT_TRUE(position);
    // A copy of the stored position with just the stop-loss changed, so the other level goes out
    // as it stands. The position is a sell at about 2000, so its stop-loss of 2020 lies above the
    // price.
    _st_Data2_Pos levels = *position;
    levels.stoploss = 2020.0;
    Sender().SendStopLevels(levels);
    std::optional<TradeMsgInfo> stops;
    // One request gives two messages of the same category: the change on the position, which names
    // the symbol, and the broker's answer, which has none. Each is searched for separately in the
    // kept list, so their order of arrival does not matter.
    PumpUntil([&] {
        for (const TradeMsgInfo& message : History())
            if (message.logtype == kMsgStops && !message.symbol.empty())
                stops = message;
        return stops.has_value();
    });
    ASSERT_TRUE(stops);
    EXPECT_EQ(Text(12894), stops->type);
    EXPECT_EQ(CString(GetParam().productName) + L" #" + CString(std::to_wstring(id).c_str()) + L" " + Text(9938) +
                  L"\uFF1A " + Text(11485) + L" --> 2020.00",
              stops->content);
    EXPECT_EQ(TraditionalText(stops->content), stops->contentTrad);
    std::optional<TradeMsgInfo> answer;
    PumpUntil([&] {
        for (const TradeMsgInfo& message : History())
            if (message.logtype == kMsgStops && message.symbol.empty())
                answer = message;
        return answer.has_value();
    });
    ASSERT_TRUE(answer) << "the answer to the request";
    EXPECT_EQ(kServerTimeMs / 1000, answer->time) << "an answer is stamped with the trade server's clock";
    EXPECT_EQ(Text(12894), answer->type);
    // LoadStringEx gives a text in the current language together with its traditional form. The
    // answer's content is the title followed directly by text 26924, joined the same way in both
    // forms.
    const auto [title, titleTrad] = CTextRes::GetInstance()->LoadStringEx(12894);
    const auto [set, setTrad] = CTextRes::GetInstance()->LoadStringEx(26924);
    EXPECT_EQ(title + set, answer->content) << "a success reads as one, without a code";
    EXPECT_EQ(titleTrad + setTrad, answer->contentTrad);
    EXPECT_EQ(TraditionalTitle(answer->type), answer->typeTrad);
}

// Every trade test runs once per language, with its own broker session. The traditional row names
// the product in simplified characters on purpose, as the content does.
INSTANTIATE_TEST_SUITE_P(EachLanguage, TradeMessages,
                         ::testing::Values(Language{CTextRes::kSimplifiedChinese, "Simplified", L"现货黄金"},
                                           Language{CTextRes::kTraditionalChinese, "Traditional", L"现货黄金"},
                                           Language{CTextRes::kEnglish, "English", L"Spot Gold"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::tradelists
