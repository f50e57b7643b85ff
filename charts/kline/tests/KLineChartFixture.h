#pragma once
// A chart page over fresh market-data stores: a dictionary with one symbol, day bars delivered as
// the feed would, a visible frame holding the page, and a palette of plain colours so pictures can
// be checked pixel by pixel.

#include "testsupport/MarketTestSupport.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "charts/kline/PaneRange.h"
#include "foundation/ColorManager.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DetailData.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TradeStoreMadeFirst.h"
#include "testsupport/WindowTestSupport.h"
#include "trading/TradeData.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace pxr9::kline::testing {

using namespace pxr9::marketdata::testing;

inline constexpr int kCode = 7;
inline constexpr int kCategoryKey = 0x080301;
inline constexpr COLORREF kBackground = RGB(0, 0, 0);
inline constexpr COLORREF kRiseFill = RGB(0, 200, 0);
inline constexpr COLORREF kRiseLine = RGB(0, 255, 0);
inline constexpr COLORREF kFallFill = RGB(200, 0, 0);
inline constexpr COLORREF kFallLine = RGB(255, 0, 0);
inline constexpr COLORREF kFlatPen = RGB(255, 255, 255);
inline constexpr COLORREF kOverlayMarker = RGB(255, 128, 0);
inline constexpr COLORREF kIndicatorMarker = RGB(0, 255, 255);

struct Ohlc
{
    float open;
    float high;
    float low;
    float close;
};

// Day i rises from 1.1 + i/1000 by 0.004, with a 0.002 wick each side.
inline Ohlc RisingBar(int i)
{
    const float open = 1.1f + static_cast<float>(i) / 1000.0f;
    return Ohlc{open, open + 0.006f, open - 0.002f, open + 0.004f};
}

inline Ohlc FallingBar(int i)
{
    const float open = 1.3f - static_cast<float>(i) / 1000.0f;
    return Ohlc{open, open + 0.002f, open - 0.006f, open - 0.004f};
}

inline constexpr int kFirstTickTime = 1704103200; // 2024-01-01 10:00 UTC

// Ticks first..last of the page's code, four a second, on a wave around `centre`.
inline void DeliverWaveTicks(int first, int last, float centre)
{
    std::vector<TickItem> ticks;
    for (int index = first; index <= last; ++index) {
        const float price = centre + 0.004F * std::sin(static_cast<float>(index) / 25.0F);
        ticks.push_back(TickItem{kFirstTickTime + index / 4, price, 1.0F + index % 7, 0, index});
    }
    const auto block = Block(TickDelivery{kCode, static_cast<std::int32_t>(ticks.size()), last}, ticks);
    CData::GetInstance()->GetDetailData().OnRecvTicks(kCode, As<TickDelivery>(block));
}

// The pixels of `colour` in `rect` of the picture.
inline int CountColour(const QImage& picture, const CRect& rect, COLORREF colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            count += pxr9::ui::testing::PixelAt(picture, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// The settings object outlives the sandbox: it reads this sandbox's pane counts before a test
// changes or compares them (else a count left cached by an earlier test is taken as already saved).
// A left-button drag in the chart page's screen, 100 px in from the chart's left edge, from one
// height of the chart to another (both from the chart's top), with a move halfway; the messages
// the drag posts are handled before it returns.
template <typename Screen, typename Chart>
void DragVertically(Screen& screen, Chart& chart, int from, int to)
{
    const CPoint origin = screen.GetChildRect(&chart).TopLeft();
    const auto at = [&origin](int y) {
        return MAKELPARAM(static_cast<WORD>(origin.x + 100), static_cast<WORD>(origin.y + y));
    };
    screen.SendMessage(WM_MOUSEMOVE, 0, at(from));
    screen.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(from));
    screen.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at((from + to) / 2));
    screen.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(to));
    screen.SendMessage(WM_LBUTTONUP, 0, at(to));
    pxr9::gui::MessagePump::ProcessPending();
}

inline CUserUsageHabit& HabitsOfThisSandbox()
{
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    static_cast<void>(habits.GetKLineViewCount(1));
    static_cast<void>(habits.GetFenShiViewCount(1));
    static_cast<void>(habits.GetTickViewCount(1));
    return habits;
}

// The language tables of the source tree, in the sandbox's program folder.
inline void CopyLanguageTables(const MarketSandbox& sandbox)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources" / "Glossa", sandbox.Path("Glossa"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The chart's images of the source tree (the title buttons' check boxes, the title bar's link and
// overflow buttons and its row's pictures), in the sandbox's program folder.
inline void CopyChartImages(const MarketSandbox& sandbox)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    const std::filesystem::path images = source / "resources" / "img";
    for (const char* style : {"white", "black"}) {
        const auto folder = sandbox.Path(std::string("img/") + style);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(images / style / "ZhiBiaoCheckBok.png", folder / "ZhiBiaoCheckBok.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const char* picture : {"kline-link", "kline-btn-list", "kline-right", "kline-left", "zoom-in", "zoom-out",
                                "kline-+Line", "kline-linetool", "KlinePos", "BtnTwoState24"}) {
        for (const char* suffix : {".png", "@2x.png"}) {
            const std::string name = std::string(picture) + suffix;
            std::filesystem::copy_file(images / name, sandbox.Path("img") / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // The title bar's overflow menu pictures.
    std::filesystem::create_directories(sandbox.Path("img/res"));
    for (const char* picture : {"606", "607", "608", "609", "610", "670"}) {
        for (const char* suffix : {".png", "@2x.png"}) {
            const std::string name = std::string(picture) + suffix;
            std::filesystem::copy_file(images / "res" / name, sandbox.Path("img/res") / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// The trade lines' label pictures of the source tree, in the sandbox's program folder: the frames
// of both styles and the settings icon. The chart loads them once, from the program folder of the
// first test that draws a label, so every test that draws one has them.
template <class Sandbox>
void CopyTradeLabelImages(const Sandbox& sandbox)
{
    const std::filesystem::path images = pxr9::testing::SourceDir() / "resources" / "img";
    const auto copy = [&](const std::string& folder, const std::string& picture) {
        std::filesystem::create_directories(sandbox.Path("img/" + folder));
        for (const char* suffix : {".png", "@2x.png"}) {
            const std::string name = picture + suffix;
            std::filesystem::copy_file(images / folder / name, sandbox.Path("img/" + folder) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    };
    for (const char* style : {"white", "black"}) {
        copy(style, "KLineOrderFrame");
        copy(style, "KLineOrderFrameMove");
    }
    copy("", "KLineOrderSet");
}

// A point on line `line` of the indicator at the middle of the chart's shown bars.
inline CPoint PointOnLine(CKLineWnd& kline, const IndicatorObject& indicator, int pane, int line = 0)
{
    const int index = kline.GetFirstShown() + kline.GetBarCount() / 2;
    const IndicatorLine& values = indicator.Output().lines[static_cast<std::size_t>(line)];
    const double value = values.values[index - kline.GetIndicatorBase()];
    const KLineGeometry& g = kline.Geometry();
    return CPoint(g.IndexToX(index) + g.barWidth / 2, RoundPixel(kline.PriceToY(static_cast<float>(value), pane)));
}

inline ChartPalette TestPalette()
{
    ChartPalette palette;
    palette.background = kBackground;
    palette.axisText = RGB(220, 220, 220);
    palette.tagText = RGB(255, 255, 255);
    palette.priceLine = RGB(65, 133, 236);
    palette.tagFrame = RGB(123, 203, 71);
    palette.linePen = RGB(255, 255, 255);
    palette.riseLine = kRiseLine;
    palette.fallLine = kFallLine;
    palette.riseFill = kRiseFill;
    palette.fallFill = kFallFill;
    palette.flat = RGB(199, 209, 215);
    palette.crossLine = RGB(255, 255, 255);
    palette.crossLabelFrame = RGB(123, 203, 71);
    palette.crossLabelText = RGB(255, 255, 255);
    palette.infoFrame = RGB(47, 47, 47);
    palette.infoFill = RGB(20, 20, 20);
    palette.infoText = RGB(204, 204, 204);
    palette.infoLabel = RGB(255, 255, 255);
    palette.overlayMarker = kOverlayMarker;
    palette.indicatorMarker = kIndicatorMarker;
    palette.chart.fill(RGB(128, 128, 128));
    palette.chart[36] = kFlatPen;
    palette.chart[20] = RGB(255, 255, 0);
    palette.titleFont.lfHeight = -12;
    palette.titleFont.lfWeight = 600;
    palette.axisFont = palette.titleFont;
    palette.gridLines = false;
    return palette;
}

class KLineChartFixture : public ::testing::Test
{
protected:
    static constexpr std::int64_t kFirstDay = 1704067200; // 2024-01-01 00:00 UTC

    void SetUp() override
    {
        CKLineWnd::ClearLastState(); // every chart starts from the defaults
        CopyTradeLabelImages(sandbox);
        DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3)});
        sandbox.SetServerTime(static_cast<std::uint32_t>(kFirstDay + 400 * 86400));
        ASSERT_TRUE(frame.Create(CRect(0, 0, 600, 400)));
        ASSERT_TRUE(view.Create(CRect(0, 0, 600, 400), &frame, 1));
        // The chart's pictures are checked over the whole page: the indicator bar under it is off.
        if (view.GetPageFields().indicatorBarSwitch != 0) {
            view.OnChartCommand(kCmdIndicatorBar);
        }
        // The chart's pictures are checked in the host's coordinates: the title bar above the
        // chart is hidden, so the chart starts at the host's origin.
        view.OnChartCommand(kCmdTitleBar);
        view.GetKLineWnd().SetPalette(TestPalette());
    }

    static std::int32_t DayTime(int day) { return static_cast<std::int32_t>(kFirstDay + day * 86400LL); }

    // A trader is logged in, with his folder: drawn lines and settings are written there.
    [[nodiscard]] static bool LogInTrader()
    {
        CConfig::GetInstance()->m_strUserName = L"80001";
        return pxr9::foundation::EnsureCurrentUserDir();
    }

    // Delivers day bars 0 .. count - 1 of `code` built by `make`.
    static void DeliverDays(int count, const std::function<Ohlc(int)>& make, int code = kCode)
    {
        std::vector<FeedKLineBar> bars;
        for (int day = 0; day < count; ++day) {
            const Ohlc p = make(day);
            bars.push_back(FeedKLineBar{DayTime(day), p.open, p.high, p.low, p.close, 100.0f + day, 1000.0f});
        }
        const auto block = Block(KLineDelivery{code, KLINE_DAY, 0, count}, bars);
        CData::GetInstance()->GetKLineData().OnRecvKLine(code, KLINE_DAY, As<KLineDelivery>(block));
    }

    void ShowChart() { view.SetSymbol(kCode, kCategoryKey, 0, 0); }

    // Switches the theme as the main frame does (colour manager, configuration style and the
    // scheme's theme colours, then the configuration's notice to its windows) and lets the notice
    // arrive.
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
        view.GetScreen().UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(view.GetScreen());
    }

    // The arrow keys take the mouse pointer to the cross-hair; a pointer left over a later case's
    // page would move its cross-hair. Put back once the case's windows are gone, and the pointer's
    // move delivered while no page is there to take it.
    struct PointerKept
    {
        PointerKept() { GetCursorPos(&at); }
        ~PointerKept()
        {
            SetCursorPos(at.x, at.y);
            pxr9::gui::MessagePump::ProcessPending();
        }
        PointerKept(const PointerKept&) = delete;
        PointerKept& operator=(const PointerKept&) = delete;
        POINT at{};
    };

    PointerKept pointerKept;
    // The page's trade lines read the trade store: made before the sandbox (see the type).
    pxr9::testing::TradeStoreMadeFirst tradeStoreFirst;
    MarketSandbox sandbox;
    pxr9::ui::testing::TopLevelFrame frame;
    CKLineView view;
};

} // namespace pxr9::kline::testing
