#pragma once
// What the tick-list tests share: a program folder with the source tree's language tables and
// arrow pictures, a dictionary of one forex, one kind-1 and one kind-4 symbol with quotes, ticks
// delivered as the feed would, and a visible frame whose screen hosts the list under test.

#include "charts/intraday/TickListOwner.h"
#include "charts/intraday/TickPanelColours.h"
#include "foundation/ColorManager.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DetailData.h"
#include "marketdata/MarketData.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TradeStoreMadeFirst.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"
#include "testsupport/ProgramTheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace pxr9::intraday::testing {

using namespace pxr9::marketdata::testing;

inline constexpr int kForex = 7;
inline constexpr int kForexKey = 0x080301;
inline constexpr int kStock = 8; // kind 1: volume with the side letter
inline constexpr int kStockKey = 0x010101;
inline constexpr int kIndex = 9; // kind 4: no volume
inline constexpr int kIndexKey = 0x040101;
inline constexpr std::int32_t kFirstTickTime = 1704103200; // 2024-01-01 10:00:00 UTC

// A frame whose child screen is the host the lists find as their owner.
class OwnerFrame final : public pxr9::ui::testing::TopLevelFrame, public ITickListOwner
{
public:
    void OnTickListDoubleClick() override { ++doubleClicks; }
    void OnTickListEscape() override { ++escapes; }
    int doubleClicks = 0;
    int escapes = 0;
};

class TickListFixture : public ::testing::Test
{
protected:
    // The screen's size: a small chart page unless a fixture needs a larger one.
    [[nodiscard]] virtual CRect HostArea() const { return {0, 0, 720, 480}; }

    void SetUp() override
    {
        const std::filesystem::path source = pxr9::testing::SourceDir();
        const std::filesystem::path resources = source / "resources";
        std::filesystem::copy(resources / "Glossa", sandbox.Path("Glossa"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(sandbox.Path("img"));
        std::filesystem::copy(resources / "img" / "png", sandbox.Path("img/png"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
        DeliverDict({MakeDictRecord(kForex, kForexKey, u"EURUSD", u"EURUSD", u"", 4),
                     MakeDictRecord(kStock, kStockKey, u"600000", u"Pudong"),
                     MakeDictRecord(kIndex, kIndexKey, u"HSI", u"Hang Seng")});
        for (const auto& [code, key] : {std::pair{kForex, kForexKey}, {kStock, kStockKey}, {kIndex, kIndexKey}})
            Markets().SaveOneMarket(code, MakeQuote(code, key, 1.0f, kFirstTickTime), CMarketData::kModePageSingle);
        sandbox.tradeSide.Enable(kForex);
        sandbox.tradeSide.symbols[kForex].digits = 4;
        CConfig::GetInstance()->m_nDisplayFlags[3] = 0;
        ApplyTheme(CColorManager::kDarkTheme);
        ASSERT_TRUE(frame.Create(HostArea()));
        ASSERT_TRUE(screen.CreateHost(HostArea(), &frame, 1));
        screen.CreateLayer(0);
        screen.CreateLayer(1);
        screen.CreateLayer(2);
    }

    void TearDown() override
    {
        ApplyTheme(CColorManager::kDarkTheme);
        CConfig::GetInstance()->m_nDisplayFlags[3] = 0;
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
    }

    static CDetailData& Ticks() { return CData::GetInstance()->GetDetailData(); }
    static CMarketData& Markets() { return CData::GetInstance()->GetMarketData(); }

    // Delivers ticks with indices first..last of `code`, a second apart, prices from `price(index)`
    // and volume = index, the side letter B on even indices.
    template <class Price>
    static void DeliverTicks(int code, int first, int last, Price price)
    {
        std::vector<TickItem> ticks;
        for (int index = first; index <= last; ++index) {
            ticks.push_back(TickItem{kFirstTickTime + index, price(index), static_cast<float>(index),
                                     index % 2 == 0 ? std::uint32_t{'B'} : 0u, index});
        }
        const auto block = Block(TickDelivery{code, static_cast<std::int32_t>(ticks.size()), last}, ticks);
        Ticks().OnRecvTicks(code, As<TickDelivery>(block));
    }
    static void DeliverTicks(int code, int first, int last)
    {
        DeliverTicks(code, first, last, [](int index) { return 1.0f + 0.0001f * static_cast<float>(index); });
    }

    static void ApplyTheme(int theme)
    {
        pxr9::testing::UseProgramTheme(theme);
        CConfig* config = CConfig::GetInstance();
        config->m_nStyle = theme;
        pxr9::foundation::ApplyThemeColors(config->m_clrScheme, theme);
        config->NotifyConfig16();
        pxr9::gui::MessagePump::ProcessPending();
    }

    QImage Paint()
    {
        screen.InvalidateLayerRect(0, HostArea());
        screen.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(screen);
    }

    // Adds a control of the fixture's own to the screen, hiding the ones added before.
    template <class Control>
    Control& AddShown(const CRect& rect)
    {
        for (const auto& child : children)
            screen.ShowChild(child.get(), FALSE);
        children.push_back(std::make_unique<Control>());
        screen.AddChild(children.back().get(), nullptr, TRUE, rect);
        return static_cast<Control&>(*children.back());
    }

    // The requests for ticks the lists made, in order.
    std::vector<TickRequest>& TickRequests() { return sandbox.history.ticks; }

    // The views' trade panels read the trade store: made before the sandbox (see the type).
    pxr9::testing::TradeStoreMadeFirst tradeStoreFirst;
    MarketSandbox sandbox;
    OwnerFrame frame;
    // Destroyed after the screen that hosts them.
    std::vector<std::unique_ptr<CVirtualWnd>> children;
    CVirtualScreen screen;
};

// Pixels of `colour` in `rect` of the picture.
inline int CountColour(const QImage& picture, const CRect& rect, COLORREF colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            count += pxr9::ui::testing::PixelAt(picture, x, y) == colour ? 1 : 0;
    }
    return count;
}

// Pixels in `rect` that differ from `background`.
inline int CountOther(const QImage& picture, const CRect& rect, COLORREF background)
{
    const int all = (rect.right - rect.left) * (rect.bottom - rect.top);
    return all - CountColour(picture, rect, background);
}

} // namespace pxr9::intraday::testing
