// Pictures of the chart in every bar style, with indicators, in both themes, written beside the
// test program for a person to look at; each is also checked for what a reader needs: the axis
// labels are legible against the background and the bars stand out from it.

// The trade store's records name a member "slots", which Qt's headers define away: first.
#include "TradeStoreFixture.h"
#include "testsupport/SourceTree.h"

#include "KLineChartFixture.h"

#include "charts/kline/ReferenceLines.h"
#include "foundation/ColorManager.h"
#include "platform/core/Paths.h"

#include "platform/gui/VirtualKeys.h"
#include "outside/glossa/TextRes.h"
#include "ui/LangPublic.h"

#include <QDir>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

// Relative luminance contrast of two colours (WCAG).
double Contrast(COLORREF a, COLORREF b)
{
    const auto luminance = [](COLORREF c) {
        // Undoes the sRGB curve of one 8-bit channel: 0 gives 0.0, 255 gives 1.0, and values up to
        // 10 (10 / 255 = 0.0392) take the straight part near black.
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so a grey's luminance is simply the linear value of its one
        // channel level.
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    // The 0.05 keeps the division defined for pure black and bounds the result: white on black
    // gives 1.05 / 0.05 = 21, the largest ratio possible.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // The lighter colour is put on top, so the order of the arguments does not matter and the
    // result is at least 1.
    return la > lb ? la / lb : lb / la;
}

// Adds nothing to the fixture; it gives the picture tests a suite name of their own, by which a
// test filter can pick them.
class KLineScreenshots : public KLineChartFixture
{};

// The bars are delivered once; then each theme is applied, its palette loaded and the chart shown
// before the styles are walked, so every picture and contrast belongs to the theme in its file
// name.
TEST_F(KLineScreenshots, EveryBarStyleInBothThemes)
{
    AddFormula(L"MA", L"MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);");
    AddFormula(L"VOL", L"VOL,VOLSTICK;MAVOL1:MA(VOL,5);");
    // A sine wave around 1.2, 0.05 high, one round in about 56 bars, so 200 bars hold some three
    // and a half waves. Even bars rise and odd ones fall: bar 0 opens at +0.004 and closes at
    // +0.006 from the wave, bar 1 opens at -0.003 and closes at -0.005. Both bar colours are
    // therefore in each picture. High and low lie 0.003 outside the body, which keeps the four
    // prices consistent.
    DeliverDays(200, [](int i) {
        const float wave = 1.2f + 0.05f * std::sin(static_cast<float>(i) / 9.0f);
        const float open = wave + (i % 3 == 0 ? 0.004f : -0.003f);
        const float close = wave + (i % 2 == 0 ? 0.006f : -0.005f);
        return Ohlc{open, std::max(open, close) + 0.003f, std::min(open, close) - 0.003f, close};
    });
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    // Saving an image does not create folders, so the folder has to be there before the first
    // save; mkpath also succeeds when it already is.
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        // Loaded after ApplyTheme, because the contrast checks below must judge the colours of the
        // theme just applied.
        const ChartPalette palette = LoadChartPalette();
        ShowChart();
        CKLineWnd& kline = view.GetKLineWnd();
        kline.AddMainIndicator(L"MA");
        kline.SetIndicator(1, L"VOL");
        // Walks the styles by number, so kStyleCandles and kStyleLowLine must remain the first and
        // last of an unbroken run; a style numbered outside it gets no picture.
        for (int style = kStyleCandles; style <= kStyleLowLine; ++style) {
            kline.SetKLineStyle(style);
            const QImage picture = Paint();
            // The density goes into the name as a percentage, 100 for a ratio of 1 and 200 for 2,
            // so runs on different screens do not overwrite each other's pictures.
            const QString name = QString("%1/kline-%2-style%3-%4x.png")
                                     .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                     .arg(style)
                                     .arg(qRound(ratio * 100));
            EXPECT_TRUE(picture.save(name)) << name.toStdString();
            // The plot shows more than the background: the bars are drawn.
            int drawn = 0;
            const KLineGeometry& g = kline.Geometry();
            // Every second pixel in both directions is enough for a coarse count: about a quarter
            // of the area is read. A pixel counts when its colour is not exactly the background's.
            for (int y = g.GetPaneDrawTop(0); y < g.GetPaneDrawBottom(0); y += 2) {
                for (int x = 0; x < g.GetPlotRight(); x += 2) {
                    drawn += PixelAt(picture, x, y) != palette.background ? 1 : 0;
                }
            }
            EXPECT_GT(drawn, 200) << name.toStdString();
        }
        // Axis labels and title text read against the background.
        EXPECT_GE(Contrast(palette.axisText, palette.background), 7.0)
            << std::hex << palette.axisText << " on " << palette.background << " theme " << theme;
        // The fills are shapes and not small text, so a much lower ratio than the 7.0 of the axis
        // labels is accepted.
        EXPECT_GE(Contrast(palette.riseFill, palette.background), 2.0);
        EXPECT_GE(Contrast(palette.fallFill, palette.background), 2.0);
    }
    // The loop ends on the light theme; this leaves the dark one applied.
    ApplyTheme(CColorManager::kDarkTheme);
}

// Needs a second product known before it can be laid over the first: it is enabled, given a
// dictionary record and supplied with its own bars before the chart is shown.
TEST_F(KLineScreenshots, OverlayAndReferenceLineInBothThemes)
{
    constexpr int kOverlayCode = 8;
    CConfig::GetInstance()->m_strUserName = L"80001";
    CopyLanguageTables(sandbox); // the title row's legend
    CTextRes::DestroyInstance(); // read again from the tables just copied
    CLangPublic::FreeLanguage();
    sandbox.tradeSide.Enable(kOverlayCode, L"GBPUSD");
    DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                 MakeDictRecord(kOverlayCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
    const auto wave = [](float phase) {
        // The phase is captured by value because the returned function is used after the outer
        // call has ended. Every bar rises by 0.006, from mid - 0.003 to mid + 0.003.
        return [phase](int i) {
            const float mid = 1.2f + 0.05f * std::sin(static_cast<float>(i) / 9.0f + phase);
            return Ohlc{mid - 0.003f, mid + 0.006f, mid - 0.006f, mid + 0.003f};
        };
    };
    DeliverDays(200, wave(0.0f));
    // The phase of 1.5 shifts this wave against the first, so the two sets of bars do not run on
    // top of each other.
    DeliverDays(200, wave(1.5f), kOverlayCode);
    // The price is the middle of the wave, which runs from about 1.15 to 1.25, so the line falls
    // among the bars. It is written before ShowChart.
    ASSERT_TRUE(WriteReferenceLines(ReferenceLinePath(kCode), {1.2f}));
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        const ChartPalette palette = LoadChartPalette();
        ShowChart();
        CKLineWnd& kline = view.GetKLineWnd();
        kline.AddOverlay(kOverlayCode);
        // The overlay selected by a click on its name in the title row: its closes carry squares.
        const KLineGeometry& g = kline.Geometry();
        // The name's position depends on the texts before it, so the row is tried from the left in
        // steps of 4 pixels, 6 below the pane's top. The loop stops at the first hit, before
        // another click can change the selection.
        for (int x = g.GetPlotLeft(); x < g.GetPlotRight() && kline.GetSelectedOverlay() == nullptr; x += 4) {
            kline.OnLButtonDown(x, g.GetPaneTop(0) + 6);
            kline.OnLButtonUp(x, g.GetPaneTop(0) + 6);
        }
        ASSERT_NE(kline.GetSelectedOverlay(), nullptr);
        const QImage picture = Paint();
        const QString name = QString("%1/kline-overlay-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();
        // The overlay's bars stand apart from the background and the reference price's tag reads.
        EXPECT_GE(Contrast(palette.OverlayColour(0), palette.background), 3.0) << "theme " << theme;
        // Tag text is small and is held to 4.5; the overlay's bars above only need 3.0.
        EXPECT_GE(Contrast(palette.ReferenceTagText(), palette.TagFill()), 4.5) << "theme " << theme;
        // The next theme's pass adds the overlay again and must start without one.
        kline.RemoveAllOverlays();
    }
    ApplyTheme(CColorManager::kDarkTheme);
    CLangPublic::FreeLanguage();
}

// Four pictures, two languages by two themes. The language is set first in each round, so the
// chart is shown with that language's texts.
TEST_F(KLineScreenshots, CrossHairInformationInBothThemesAndLanguages)
{
    CopyLanguageTables(sandbox);
    CopyChartImages(sandbox); // the title buttons' check boxes, read at the next theme
    // The next language switch reads the tables just copied.
    CTextRes::DestroyInstance();
    CLangPublic::FreeLanguage();
    AddFormula(L"MA", L"MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);");
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
    DeliverDays(200, [](int i) {
        const float wave = 1.2f + 0.05f * std::sin(static_cast<float>(i) / 9.0f);
        const float open = wave + (i % 3 == 0 ? 0.004f : -0.003f);
        const float close = wave + (i % 2 == 0 ? 0.006f : -0.005f);
        return Ohlc{open, std::max(open, close) + 0.003f, std::min(open, close) - 0.003f, close};
    });
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int language : {0, 2}) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            ApplyTheme(theme);
            const ChartPalette palette = LoadChartPalette();
            ShowChart();
            CKLineWnd& kline = view.GetKLineWnd();
            kline.AddMainIndicator(L"MA");
            kline.SetIndicator(1, L"MACD");
            const KLineGeometry& g = kline.Geometry();
            // Two thirds across the shown bars: with 90 shown from bar 110 this is 110 + 60 = 170.
            // Multiplying before dividing loses less to integer rounding.
            const int index = kline.GetFirstShown() + kline.GetBarCount() * 2 / 3;
            const int x = g.IndexToX(index) + g.barWidth / 2;
            const int y = (g.GetPaneDrawTop(0) + g.GetPaneDrawBottom(0)) / 2;
            kline.OnMouseEnter();
            kline.OnMouseMove(x, y);
            // A double click toggles the cross-hair, so it is sent only while the cross-hair is
            // off; otherwise it would switch it off before the picture.
            if (!kline.IsCrossHair()) {
                kline.OnLButtonDblClk(x, y);
            }
            // The MACD pane's indicator selected: its lines carry squares.
            const int paneLineY = (g.GetPaneDrawTop(1) + g.GetPaneDrawBottom(1)) / 2;
            // Walks along the pane's middle row until a line or stick of the indicator is close
            // enough to be picked.
            for (int at = g.GetPlotLeft(); at < g.GetPlotRight() && kline.GetSelectedIndicator() == nullptr; at += 2) {
                kline.SelectAt(at, paneLineY);
            }
            kline.Redraw();
            const QImage picture = Paint();
            const QString name = QString("%1/kline-crosshair-%2-%3-%4x.png")
                                     .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                     .arg(language == 0 ? "zh" : "en")
                                     .arg(qRound(ratio * 100));
            EXPECT_TRUE(picture.save(name)) << name.toStdString();
            // Every line of the information window reads against its fill, and its labels are
            // the language's own texts.
            ASSERT_EQ(kline.GetCrossInfo().size(), 15u);
            for (const CrossInfoItem& item : kline.GetCrossInfo()) {
                EXPECT_GE(Contrast(item.colour, palette.infoFill), 2.0) << theme;
            }
            EXPECT_GE(Contrast(palette.infoLabel, palette.infoFill), 7.0) << theme;
            // Entry 1 is checked twice: against the text table, and against the literal word,
            // which also catches a table loaded in the wrong language.
            EXPECT_EQ(kline.GetCrossInfo()[1].text, LoadLangText(20476));
            EXPECT_EQ(kline.GetCrossInfo()[1].text, CString(language == 0 ? L"开盘" : L"Open"));
            // The cross-hair's labels read against their fill.
            EXPECT_GE(Contrast(palette.crossLabelText, palette.TagFill()), 2.0) << theme;
            kline.OnKeyDown(VK_ESCAPE);
        }
    }
    ApplyTheme(CColorManager::kDarkTheme);
    CLangPublic::FreeLanguage();
}

TEST_F(KLineScreenshots, TradeLinesInBothThemesAndLanguages)
{
    CopyLanguageTables(sandbox);
    CTextRes::DestroyInstance();
    CLangPublic::FreeLanguage();
    DeliverDays(200, [](int i) {
        const float wave = 1.2f + 0.05f * std::sin(static_cast<float>(i) / 9.0f);
        const float open = wave + (i % 3 == 0 ? 0.004f : -0.003f);
        const float close = wave + (i % 2 == 0 ? 0.006f : -0.005f);
        return Ohlc{open, std::max(open, close) + 0.003f, std::min(open, close) - 0.003f, close};
    });
    TradeStoreFixture trade{kCode};
    // A stop-loss or take-profit of 0.0 means none. Position 41 gives three lines, position 42 one
    // and order 50 two, which makes the six records expected below.
    trade.AddPosition(41, 1, 0.5, 1.200, 1.170, 1.240, 100);
    trade.AddPosition(42, 2, 1.5, 1.185, 0.0, 0.0, 150);
    trade.AddOrder(50, 2, 2.0, 1.230, 1.245, 0.0, 200);
    view.GetTradeLines().SetSwitches(TradeLineSwitches{true, true, true});
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int language : {0, 2}) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            ApplyTheme(theme);
            const ChartPalette palette = LoadChartPalette();
            ShowChart();
            CKLineWnd& kline = view.GetKLineWnd();
            CTradeLineOverlay& lines = view.GetTradeLines();
            ASSERT_EQ(lines.Lines().Records().size(), 6U);
            // The order's stop-loss being dragged down.
            const TradeLineRecord* stop = nullptr;
            // There is a single order with a stop-loss, so at most one record matches.
            for (const TradeLineRecord& record : lines.Lines().Records()) {
                stop = record.kind == kLineOrderStopLoss ? &record : stop;
            }
            ASSERT_NE(stop, nullptr);
            // The picture is dropped; the chart is painted once before the line's row and the clip
            // rectangle are used to aim the mouse.
            Paint();
            const int x = lines.ClipRect().right - 60;
            kline.OnMouseMove(x, stop->y1);
            kline.OnLButtonDown(x, stop->y1);
            // The left button stays down while the picture is taken, so it shows the drag under
            // way, 40 pixels below the line.
            kline.OnMouseMove(x, stop->y1 + 40);
            const QImage picture = Paint();
            // The drag is ended with the right button. No left release is sent, so the stop-loss
            // is never dropped at a new price and the next pass finds the same six records.
            kline.OnRButtonUp(x, stop->y1 + 40);
            const QString name = QString("%1/kline-tradelines-%2-%3-%4x.png")
                                     .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                     .arg(language == 0 ? "zh" : "en")
                                     .arg(qRound(ratio * 100));
            EXPECT_TRUE(picture.save(name)) << name.toStdString();
            // The label words are the language's, and every text reads against what is under it.
            EXPECT_EQ(LoadLangText(9002), CString(language == 0 ? L"买入" : L"Buy"));
            const bool light = theme == CColorManager::kLightTheme;
            // These colours are literals and not read from the palette, so they must be kept in
            // step with the label's drawing. The ratio is about 12.8 in the light theme and 9.3 in
            // the dark one.
            const COLORREF labelFill = light ? RGB(255, 255, 255) : RGB(40, 40, 40);
            const COLORREF lotsText = light ? RGB(50, 50, 50) : RGB(205, 205, 205);
            EXPECT_GE(Contrast(lotsText, labelFill), 4.5) << theme;
            // White on these two fills gives about 3.9 and 5.3, the same in both themes.
            EXPECT_GE(Contrast(RGB(255, 255, 255), RGB(224, 77, 77)), 3.0);
            EXPECT_GE(Contrast(RGB(255, 255, 255), RGB(58, 113, 144)), 3.0);
            EXPECT_GE(Contrast(CTradeLineOverlay::kLineColour, palette.background), 2.0) << theme;
            EXPECT_GE(Contrast(palette.tagText, CTradeLineOverlay::kLineColour), 2.5) << theme;
            // The lines are in the picture on their rows; each side's one position lies under
            // that side's average line.
            const CRect& clip = lines.ClipRect();
            for (const TradeLineRecord& record : lines.Lines().Records()) {
                // With one position on a side the average equals its price, so the average line's
                // colour is the one found on that row.
                const COLORREF colour =
                    record.kind == kLinePosition ? RGB(255, 128, 192) : CTradeLineOverlay::kLineColour;
                int drawn = 0;
                for (int px = clip.right - 100; px < clip.right; ++px) {
                    // The picture has device pixels: two to a pixel at double density.
                    const int scale = qRound(ratio);
                    drawn += PixelAt(picture, px * scale, record.y1 * scale) == colour ? 1 : 0;
                }
                // At least 51 of the 100 columns at the right end must match exactly, which leaves
                // room for gaps or a label on the row.
                EXPECT_GT(drawn, 50) << record.id << " kind " << record.kind << " theme " << theme;
            }
        }
    }
    ApplyTheme(CColorManager::kDarkTheme);
    // Drops the language set by the loop, so it does not carry over into later tests.
    CLangPublic::FreeLanguage();
}

} // namespace
} // namespace pxr9::kline::testing
