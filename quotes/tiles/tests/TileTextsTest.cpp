// The quick-trade tiles' labels read whole, each before the value beside it, and in the script of
// the interface's language, in the order-window mode and in a quick-trade mode with its lots box.

#include "quotes/tiles/tests/TileHostRig.h"

#include "marketdata/MarketItem.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/WindowTextCheck.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

namespace pxr9::tradetiles::testing {
namespace {

constexpr int kTiles = 2;
constexpr int kOrderWindowMode = 0;
constexpr int kOneClickMode = 1;

class TileTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "Glossa", folder.Path("Glossa"),
                              std::filesystem::copy_options::recursive);
        savedMode = CTradeData::GetInstance()->m_tradeSettings.tradeMode;
        ASSERT_NO_FATAL_FAILURE(rig.Create(CRect(0, 0, 500, 340)));
    }

    void TearDown() override
    {
        CTradeData::GetInstance()->m_tradeSettings.tradeMode = savedMode;
        UseLanguage(0);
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
        int code = 9001;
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

} // namespace
} // namespace pxr9::tradetiles::testing
