#pragma once
// The positions panel's tests against the broker program: the trading session logged in to
// pxr9-sim with the trade windows of this library as its panel, the panel shown offscreen at
// 1200 x 360, the order-entry actions recorded, the margin-warning sound counted, and helpers that
// read a grid column, give the terminal a quote and rename a product in the dictionary.

#include "tradelists/DlgIndent.h"
#include "tradelists/TradeListWindows.h"

#include "testsupport/OutsideBroker.h"
#include "testsupport/TradingTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/State.h"
#include "orders/OrderEntryActions.h"
#include "orders/tests/TradeSoundRecorder.h"
#include "outside/glossa/TextRes.h"
#include "outside/barfetch/KDataRecords.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "trading/TradeData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pxr9::tradelists::testing {

using trading::session::testing::PumpUntil;
using trading::session::testing::Settle;

// The order-entry dialogs as the panel sees them: each call recorded with the record's id; the
// stop-loss dialog exists.
class RecordingOrderEntry final : public orders::IOrderEntryActions
{
public:
    void ClosePosition(const PXR9_CHICANG_INDENT& row, bool autoSubmit, double price) override
    {
        calls.push_back("Close " + std::string(CString(row.id.Get()).ToUtf8()) + (autoSubmit ? " auto" : "") +
                        (price != 0 ? " at-price" : ""));
    }
    [[nodiscard]] bool HasStopDialog() const override { return true; }
    void SetStopLevels(const PXR9_CHICANG_INDENT& row) override
    {
        calls.push_back("Stops " + std::string(CString(row.id.Get()).ToUtf8()));
    }
    void ModifyOrder(const PXR9_DATA_ORDER& order) override { calls.push_back("Modify " + std::to_string(order.id)); }

    std::vector<std::string> calls;
};

class PanelSessionFixture : public trading::session::testing::OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        // The language tables beside the test program, so the panel shows its texts.
        const std::filesystem::path tables = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(tables, sandbox.Path("Glossa"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        CTextRes::DestroyInstance(); // read the tables again from the sandbox
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure())
            return;
        positionsPanel = &windows;
        tradeWindows = &windows;
        LoginAndLoadDataHub();
        if (HasFatalFailure())
            return;
        CState::GetInstance()->SetQuoteServerState(3); // the quote server is up: trade dialogs may open
        ASSERT_NE(nullptr, windows.PanelWindow());
        Panel().SetOrderEntry(&entry);
        Panel().SetWindowPos(nullptr, 0, 0, 1200, 360, SWP_NOZORDER);
        Panel().ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        CTradeData::GetInstance()->m_tradeSettings.closeMode = 0;
        OutsideBrokerFixture::TearDown();
    }

    CDlgIndent& Panel() { return windows.Panel(); }

    // The texts of a column's data rows.
    static std::set<std::string> Column(const WgtDll::CGridCtrl2& grid, int column)
    {
        std::set<std::string> texts;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            texts.insert(grid.GetItemText(row, column).ToUtf8());
        return texts;
    }
    static std::set<std::string> StoreDealIds()
    {
        std::set<std::string> ids;
        for (const auto& deal : CTradeData::GetInstance()->Book().GetDealList())
            ids.insert(std::to_string(deal->id));
        return ids;
    }
    static double RoundHalfUpCents(double value) { return RoundHalfUp(2, value); }

    // The terminal's quote store takes a quote of the product and tells its readers.
    static void GiveQuote(const wchar_t* symbol, float buy, float sell)
    {
        const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(CString(symbol));
        ASSERT_TRUE(product);
        const int code = KeyToId(product->source);
        trading::testing::StoreQuote(code, buy, sell);
        CMarketData& quotes = CData::GetInstance()->GetMarketData();
        quotes.MarkChanged(code);
        quotes.FlushNotify();
        gui::MessagePump::ProcessPending();
    }

    // The dictionary names the traded products (simplified Chinese names given).
    static void NameProducts(const std::vector<std::pair<const wchar_t*, std::u16string>>& names)
    {
        std::vector<DictRecord> records;
        for (const auto& [symbol, name] : names) {
            const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(CString(symbol));
            ASSERT_TRUE(product);
            DictRecord record;
            std::memset(&record, 0, sizeof record);
            record.nCodeId = KeyToId(product->source);
            record.nCategory = 0x080301;
            record.nDigits = 2;
            record.nPipsRatio = 1;
            record.nVisibleMaskLow = -1;
            record.nVisibleMaskHigh = -1;
            const std::u16string code(symbol, symbol + std::wcslen(symbol));
            std::copy(code.begin(), code.end(), record.szCode);
            std::copy(name.begin(), name.end(), record.szSimplifiedName);
            std::copy(code.begin(), code.end(), record.szEnglishName);
            records.push_back(record);
        }
        CData::GetInstance()->GetDict().OnRecvDict(static_cast<int>(records.size()), records.data());
    }

    TradeListWindows windows;
    RecordingOrderEntry entry;
    orders::testing::TradeSoundRecorder sounds; // the margin warning's sounds
};

} // namespace pxr9::tradelists::testing
