// The quick-trade tiles' labels read whole, each before the value beside it, and in the script of
// the interface's language, in the order-window mode and in a quick-trade mode with its lots box.

#include "quotes/tiles/tests/TileHostRig.h"

#include "marketdata/CodeKey.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/MarketItem.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/WindowTextCheck.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace pxr9::tradetiles::testing {
namespace {

constexpr int kTiles = 2;
constexpr int kFirstCode = 9001;
constexpr int kOrderWindowMode = 0;
constexpr int kOneClickMode = 1;
constexpr int kDoubleClickMode = 2;

class TileTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "Glossa", folder.Path("Glossa"),
                              std::filesystem::copy_options::recursive);
        // The shared skin pictures (made by the build beside the test program) are read once, from
        // the program folder of the first window that paints with them: this one may be that first.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        std::filesystem::create_directories(folder.Path("img"));
        std::filesystem::copy(program / "img/res", folder.Path("img/res"), std::filesystem::copy_options::recursive);
        savedMode = CTradeData::GetInstance()->m_tradeSettings.tradeMode;
        ASSERT_NO_FATAL_FAILURE(rig.Create(CRect(0, 0, 500, 340)));
    }

    void TearDown() override
    {
        CTradeData::GetInstance()->m_tradeSettings.tradeMode = savedMode;
        CTradeData::GetInstance()->ClearProducts();
        // The language library read this case's folder, which goes with it.
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        marketdata::SetDisplayLanguage(marketdata::kLanguageNotRead);
    }

    static void UseLanguage(int language)
    {
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
    }

    void ShowQuotes(int tradeMode)
    {
        CTradeData::GetInstance()->m_tradeSettings.tradeMode = tradeMode;
        int code = kFirstCode;
        for (auto& tile : tiles) {
            MarketItem item;
            item.nCodeId = code++;
            item.strCode = L"XAUUSD";
            item.strDisplayName = L"XAUUSD";
            item.nValid = 1;
            item.quote.fSell = 2000.00f;
            item.quote.fBuy = 2000.50f;
            item.quote.fPrice = 2000.00f;
            item.quote.fHigh = 2010.00f;
            item.quote.fLow = 1990.00f;
            item.quote.fPreClose = 2000.00f;
            tile->OnMessage(CTradeCell::kQuoteMessage, reinterpret_cast<WPARAM>(&item), 0);
            tile->ApplyTradeSettings();
        }
        host.Invalidate(FALSE);
        host.UpdateWindow();
    }

    core::testing::TempProgramFolder folder{"pxr9-tiles"};
    int savedMode = 0;
    TileHostRig<kTiles> rig;
    CTradeVirtualWnd& host = rig.host;
    std::array<std::unique_ptr<CTradeCell>, kTiles>& tiles = rig.tiles;
};

TEST_F(TileTexts, EveryLabelFitsBeforeItsValueAndIsInTheInterfacesScriptInEachLanguageAndMode)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        UseLanguage(language.id);
        for (const int mode : {kOrderWindowMode, kOneClickMode}) {
            ShowQuotes(mode);
            EXPECT_TRUE(ui::testing::TextsReadWell(host, language.script)) << language.name << ", trade mode " << mode;
        }
    }
}

// The tip over a tile's buy or sell button names the quick-trade mode in whole words in each
// language, on a tip wide enough for its text (the English texts are longer than the Chinese ones).
TEST_F(TileTexts, TheBuyAndSellButtonsTipReadsWholeInEachLanguageAndQuickTradeMode)
{
    const struct
    {
        int language;
        int tradeMode;
        const wchar_t* tip;
    } cases[] = {
        {0, kOneClickMode, L"\u5355\u51FB\u4E0B\u5355"},    // "单击下单"
        {0, kDoubleClickMode, L"\u53CC\u51FB\u4E0B\u5355"}, // "双击下单"
        {2, kOneClickMode, L"Click to trade"},
        {2, kDoubleClickMode, L"Double-click to trade"},
    };
    // The tiles' symbols may be traded now: their tips show.
    for (int code = kFirstCode; code < kFirstCode + kTiles; ++code) {
        auto product = std::make_shared<TradeProduct>();
        product->source = IdToKey(code);
        product->symbol = std::make_shared<PXR9_DATA_SYMBOL>();
        product->symbol->enable = 1;
        product->symbol->tradestate = 1;
        CTradeData::GetInstance()->AddProduct(product);
    }
    for (const auto& each : cases) {
        const ui::testing::CheckedLanguage& language =
            *std::find_if(std::begin(ui::testing::kCheckedLanguages), std::end(ui::testing::kCheckedLanguages),
                          [&](const ui::testing::CheckedLanguage& checked) { return checked.id == each.language; });
        SCOPED_TRACE(std::string(language.name) + ", trade mode " + std::to_string(each.tradeMode));
        UseLanguage(each.language);
        ShowQuotes(each.tradeMode);
        CTradeCell& tile = *tiles[0];
        ASSERT_TRUE(tile.IsTradable());
        for (const CRect& button : {tile.GetRects().buyButton, tile.GetRects().sellButton}) {
            const CPoint point = button.CenterPoint();
            tile.OnMouseMove(point.x, point.y);
            CDlgTips& tip = host.GetTip();
            EXPECT_EQ(tip.GetText(), CString(each.tip));
            EXPECT_TRUE(tip.IsWindowVisible());
            EXPECT_TRUE(ui::testing::TextsReadWell(tip, language.script));
        }
    }
}

} // namespace
} // namespace pxr9::tradetiles::testing
