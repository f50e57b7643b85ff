// The title bar's rows on each of the page's charts: the row a trader sees belongs to the shown
// chart and its buttons act on that chart only, the intraday and tick choices are kept for the
// page and come back with it, the overflow menu offers the shown row's hidden end, and each row
// reads in both themes at 100 % and 200 %.

#include "TitleBarFixture.h"
#include "testsupport/SourceTree.h"

#include "workspace/MainView.h"
#include "charts/kline/ChartCommands.h"
#include "charts/widgets/MinuteType.h"
#include "foundation/ColorManager.h"
#include "formula/FormularContent.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "testsupport/CStringPrinter.h"

#include <QDir>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace pxr9::kline::testing {
namespace {

using pxr9::charts::kChartModeIntraday;
using pxr9::charts::kChartModeKLine;
using pxr9::charts::kChartModeTick;

constexpr int kRowY = 10; // the row buttons' middle

const char* ModeName(int mode)
{
    switch (mode) {
    case kChartModeIntraday:
        return "intraday";
    case kChartModeTick:
        return "tick";
    default:
        return "K-line";
    }
}

class ChartTitleRowsTest : public TitleBarFixture
{
protected:
    void SetUp() override
    {
        TitleBarFixture::SetUp();
        ClearChartStates();
        DeliverWaveTicks(1, 1200, 1.2F);
        MarketInfo quote = MakeQuote(kCode, kCategoryKey, 1.2F, kFirstTickTime + 1000);
        CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, quote, 0);
    }

    void TearDown() override
    {
        // The cross-hair and zoom set here are the charts' last state: later pages start without.
        ClearChartStates();
        TitleBarFixture::TearDown();
    }

    static void ClearChartStates()
    {
        CFenShiWnd::ClearLastState();
        CTickWnd::ClearLastState();
    }

    void ShowMode(int mode)
    {
        switch (mode) {
        case kChartModeIntraday:
            view.OnChartCommand(kCmdIntradayChart);
            break;
        case kChartModeTick:
            view.OnChartCommand(kCmdTickChart);
            break;
        default:
            view.OnChartCommand(kCmdKLineChart);
            break;
        }
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_EQ(view.GetChartMode(), mode);
    }

    // The row buttons the mouse finds along the bar, left to right, each with the chart mode of the
    // row it belongs to: what a trader can press.
    std::vector<std::pair<int, int>> ButtonsUnderTheMouse()
    {
        std::vector<std::pair<int, int>> found;
        CVirtualScreen& screen = view.GetScreen();
        CRect client;
        screen.GetClientRect(&client);
        for (int x = 0; x < client.Width(); x += 2) {
            screen.SendMessage(WM_MOUSEMOVE, 0, pxr9::ui::testing::MouseMessage(x, kRowY));
            const CVirtualWnd* hover = screen.GetHoverChild();
            for (const int mode : {kChartModeKLine, kChartModeIntraday, kChartModeTick}) {
                for (const auto& button : title().GetRow(mode)) {
                    const std::pair<int, int> entry{mode, button->m_nButtonId};
                    if (button.get() == hover && (found.empty() || found.back() != entry)) {
                        found.push_back(entry);
                    }
                }
            }
        }
        return found;
    }

    CFenShiWnd& fenshi() { return view.GetFenShiWnd(); }
    CTickWnd& tick() { return view.GetTickWnd(); }
};

TEST_F(ChartTitleRowsTest, EachChartShowsItsOwnRowAndNoOtherChartsButton)
{
    struct Case
    {
        int mode;
        std::vector<int> row;
        bool lineStyleShown;
        int indicatorLeft;
    };
    const Case cases[] = {
        {kChartModeIntraday, {27, 26, 1, 3, 4, 5, 7, 8, 9, 10, 11}, false, 198},
        {kChartModeTick, {34, 29, 28, 31, 30, 26, 36, 1, 3, 4, 5, 7, 8, 9, 10, 11}, false, 198},
        {kChartModeKLine, {21, 16, 15, 18, 17, 36, 26, 1, 3, 4, 5, 7, 8, 9, 10, 11}, true, 274},
    };
    for (const Case& c : cases) {
        ShowMode(c.mode);
        std::vector<std::pair<int, int>> expected;
        for (const int id : c.row) {
            expected.emplace_back(c.mode, id);
        }
        EXPECT_EQ(ButtonsUnderTheMouse(), expected) << ModeName(c.mode);
        EXPECT_EQ(title().LineStyleButton().IsWindowVisible() != FALSE, c.lineStyleShown) << ModeName(c.mode);
        CRect indicator;
        title().IndicatorButton().GetWindowRect(&indicator);
        view.GetScreen().ScreenToClient(&indicator);
        EXPECT_EQ(indicator.left, c.indicatorLeft) << ModeName(c.mode);
    }
    // The full tick list is no chart of the bar's: no row button at all.
    view.OnChartCommand(kCmdFullTickList);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(view.GetChartMode(), pxr9::charts::kChartModeFullTickList);
    EXPECT_TRUE(ButtonsUnderTheMouse().empty());
}

// What a pressed row button changes on the chart it belongs to.
enum class Change
{
    Rises,
    Falls,
};

TEST_F(ChartTitleRowsTest, ARowButtonActsOnTheShownChartAndLeavesTheKLineChartAlone)
{
    struct Case
    {
        const char* name;
        int mode;
        int id;
        std::function<double()> observe;
        Change change;
        std::function<void()> prepare;
    };
    const auto tickLastShown = [this] { return static_cast<double>(tick().GetTick(tick().GetTickCount() - 1).nIndex); };
    const Case cases[] = {
        {"intraday cross-hair",
         kChartModeIntraday,
         27,
         [this] { return fenshi().IsCrossHairShown() ? 1.0 : 0.0; },
         Change::Rises,
         {}},
        {"tick cross-hair",
         kChartModeTick,
         34,
         [this] { return tick().IsCrossHairShown() ? 1.0 : 0.0; },
         Change::Rises,
         {}},
        {"tick zoom in", kChartModeTick, 31, [this] { return tick().GetGeometry().pixelsPerTick; }, Change::Rises, {}},
        {"tick zoom out", kChartModeTick, 30, [this] { return tick().GetGeometry().pixelsPerTick; }, Change::Falls, {}},
        {"tick page back", kChartModeTick, 29, tickLastShown, Change::Falls, {}},
        {"tick page forward", kChartModeTick, 28, tickLastShown, Change::Rises,
         [this] { ClickRowButton(29, kChartModeTick); }},
    };
    for (const Case& c : cases) {
        ShowMode(c.mode);
        if (c.prepare) {
            c.prepare();
        }
        const double before = c.observe();
        const int klineBarWidth = kline().Geometry().barWidth;
        const int klineFirst = kline().GetFirstShown();
        const bool klineCross = kline().IsCrossHair();
        ClickRowButton(c.id, c.mode);
        const double after = c.observe();
        if (c.change == Change::Rises) {
            EXPECT_GT(after, before) << c.name;
        } else {
            EXPECT_LT(after, before) << c.name;
        }
        EXPECT_EQ(kline().Geometry().barWidth, klineBarWidth) << c.name;
        EXPECT_EQ(kline().GetFirstShown(), klineFirst) << c.name;
        EXPECT_EQ(kline().IsCrossHair(), klineCross) << c.name;
    }
}

TEST_F(ChartTitleRowsTest, ThePagesKLineCommandsDoNotWorkTheHiddenKLineChart)
{
    ShowMode(kChartModeTick);
    const int barWidth = kline().Geometry().barWidth;
    const double pixelsPerTick = tick().GetGeometry().pixelsPerTick;
    for (const UINT command : {9515U, 9516U, 9517U, 9518U}) { // page forward, back, zoom out, in
        view.OnChartCommand(command);
        EXPECT_EQ(kline().Geometry().barWidth, barWidth) << command;
        EXPECT_EQ(tick().GetGeometry().pixelsPerTick, pixelsPerTick) << command;
    }
    title().OnButtonClick(21);
    EXPECT_FALSE(kline().IsCrossHair());
}

TEST_F(ChartTitleRowsTest, TheIntradayAndTickChoicesAreKeptAndThePageComesBackOnThem)
{
    struct Case
    {
        int choice;
        int mode;
        UINT caption;
    };
    const Case cases[] = {
        {pxr9::widgets::kMinuteTypeIntraday, kChartModeIntraday, 10860},
        {pxr9::widgets::kMinuteTypeTick, kChartModeTick, 10864},
    };
    for (const Case& c : cases) {
        ShowMode(kChartModeKLine);
        ClickAndChoose(title().PeriodButton(), static_cast<UINT>(c.choice));
        EXPECT_EQ(view.GetChartMode(), c.mode) << c.choice;
        EXPECT_EQ(SavedChoice(1), c.choice);
        EXPECT_EQ(TextOf(title().PeriodButton()), LoadLangText(c.caption));
        EXPECT_EQ(title().GetPeriod().Current(), c.choice);
        EXPECT_TRUE(ClickAndChoose(title().PeriodButton(), 0).at(static_cast<UINT>(c.choice)))
            << "the period menu checks the shown chart";

        // The next start: a page of the same number comes back on that chart, with its row.
        CKLineView again;
        ASSERT_TRUE(again.Create(CRect(0, 0, 1200, 400), &frame, 2, 1));
        pxr9::gui::MessagePump::ProcessPending(); // the page's restore request
        EXPECT_EQ(again.GetChartMode(), c.mode) << c.choice;
        EXPECT_EQ(TextOf(again.GetTitleWnd().PeriodButton()), LoadLangText(c.caption));
        CVirtualWnd* first = again.GetTitleWnd().GetRow(c.mode).front().get();
        EXPECT_GT(again.GetScreen().GetChildRect(first).Width(), 0) << c.choice;
    }
    // A period button of the tick row goes back to the K-line chart and is kept instead.
    ClickRowButton(3, kChartModeTick);
    EXPECT_EQ(view.GetChartMode(), kChartModeKLine);
    EXPECT_EQ(kline().GetKLineType(), KLINE_5MIN);
    EXPECT_EQ(SavedChoice(1), 3);
    EXPECT_EQ(TextOf(title().PeriodButton()), CString(L"5分钟"));
}

TEST_F(ChartTitleRowsTest, TheOverflowMenuOffersTheShownRowsHiddenEnd)
{
    struct Case
    {
        int mode;
        int width;
        int level;
        std::map<UINT, CString> items; // menu id (row id + 1, link 26, collapse 38/39) and text
        UINT choose;
        std::function<void()> check;
    };
    const CString link = LoadLangText(10908);
    const CString left = LoadLangText(10880);
    const CString right = LoadLangText(10876);
    const double pixelsPerTick = 1.0;
    const Case cases[] = {
        // Level 5: the intraday row's W1 and MO1, the link and the two collapse items.
        {kChartModeIntraday,
         680,
         5,
         {{11, LoadLangText(15640)}, {12, LoadLangText(15648)}, {26, link}, {38, left}, {39, right}},
         11,
         [this] {
             EXPECT_EQ(view.GetChartMode(), kChartModeKLine);
             EXPECT_EQ(kline().GetKLineType(), KLINE_WEEK);
             EXPECT_EQ(SavedChoice(1), 10);
         }},
        // Level 15: the tick row from its zoom-out button on.
        {kChartModeTick,
         560,
         15,
         {{31, LoadLangText(6127)},
          {27, LoadLangText(4158)},
          {37, LoadLangText(10888)},
          {2, LoadLangText(15588)},
          {4, LoadLangText(15596)},
          {5, LoadLangText(15604)},
          {6, LoadLangText(15612)},
          {8, LoadLangText(15628)},
          {9, LoadLangText(15632)},
          {10, LoadLangText(15636)},
          {11, LoadLangText(15640)},
          {12, LoadLangText(15648)},
          {26, link},
          {38, left},
          {39, right}},
         31,
         [this, pixelsPerTick] {
             EXPECT_EQ(view.GetChartMode(), kChartModeTick);
             EXPECT_EQ(tick().GetGeometry().pixelsPerTick, pixelsPerTick / 2) << "the tick chart zoomed out";
         }},
    };
    for (const Case& c : cases) {
        ShowMode(c.mode);
        Resize(c.width);
        ASSERT_EQ(title().GetOverflowLevel(), c.level) << ModeName(c.mode);
        ASSERT_EQ(tick().GetGeometry().pixelsPerTick, pixelsPerTick);
        std::map<UINT, CString> items;
        {
            pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
                for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
                    CString text;
                    request.menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
                    items[request.menu->GetMenuItemID(i)] = text;
                }
                return c.choose;
            });
            pxr9::ui::testing::Click(title().OverflowButton(), 5, 5);
            pxr9::gui::MessagePump::ProcessPending();
        }
        EXPECT_EQ(items, c.items) << ModeName(c.mode);
        c.check();
        Resize(1200);
    }
}

// The overflow menu shows the picture of a paging, zoom, cross-hair or drawing button beside it, in
// both check states; the other periods, the link and the collapse items have none.
TEST_F(ChartTitleRowsTest, TheOverflowMenuShowsTheButtonsPictures)
{
    const std::set<int> pictured = {15, 16, 17, 18, 21, 26, 27, 28, 29, 30, 31, 34}; // row button ids
    const std::set<UINT> extraItems = {26, 38, 39}; // link, collapse left, collapse right
    const std::pair<int, int> cases[] = {{kChartModeKLine, 6}, {kChartModeIntraday, 2}, {kChartModeTick, 6}};
    for (const auto& [mode, pictures] : cases) {
        ShowMode(mode);
        Resize(300); // every row button is in the overflow menu
        int shown = 0;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
                const UINT id = request.menu->GetMenuItemID(i);
                const HBITMAP unchecked = request.menu->GetMenuItemBitmap(id, MF_BYCOMMAND, FALSE);
                const bool expected = extraItems.count(id) == 0 && pictured.count(static_cast<int>(id) - 1) != 0;
                EXPECT_EQ(unchecked != nullptr, expected) << ModeName(mode) << " item " << id;
                EXPECT_EQ(request.menu->GetMenuItemBitmap(id, MF_BYCOMMAND, TRUE), unchecked) << id;
                shown += unchecked != nullptr ? 1 : 0;
            }
            return 0;
        });
        pxr9::ui::testing::Click(title().OverflowButton(), 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(shown, pictures) << ModeName(mode);
    }
    const CBitmap* pageRight = title().GetMenuBitmap(15);
    ASSERT_NE(pageRight, nullptr);
    BITMAP size{};
    pageRight->GetBitmap(&size);
    EXPECT_EQ(std::make_pair(size.bmWidth, size.bmHeight), std::make_pair(16, 16));
    Resize(1200);
}

// The captions of the menu's items, top level first, with every nested popup's items after its
// own caption (an indicator item reads as its name, four blanks and its description).
std::vector<CString> AllCaptions(const CMenu& menu)
{
    std::vector<CString> captions;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString caption;
        menu.GetMenuString(static_cast<UINT>(i), caption, MF_BYPOSITION);
        captions.push_back(caption);
        if (CMenu* popup = menu.GetSubMenu(i); popup != nullptr) {
            const std::vector<CString> inner = AllCaptions(*popup);
            captions.insert(captions.end(), inner.begin(), inner.end());
        }
    }
    return captions;
}

bool Offers(const std::vector<CString>& captions, const wchar_t* formula)
{
    const CString item = CString(formula) + L"    ";
    return std::any_of(captions.begin(), captions.end(),
                       [&](const CString& caption) { return caption.Find(item) == 0; });
}

TEST_F(ChartTitleRowsTest, TheIndicatorMenuOffersWhatTheShownChartDraws)
{
    // Shipped formulas in and out of the intraday and tick charts' name list, ticked, and one of the
    // user's own.
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    for (const wchar_t* name : {L"MACD", L"DMI", L"MINE"}) {
        AddFormula(name, L"A:CLOSE;");
        CFormularContent* formula = formulas.GetFormula(name);
        ASSERT_NE(formula, nullptr);
        formula->m_fixed.builtIn = CString(name) == L"MINE" ? 0 : 1;
        formula->m_fixed.common = 1;
    }
    CMainView mainView(nullptr); // the menus are built by the main view's indicator builder
    struct Case
    {
        int mode;
        std::vector<UINT> popupTexts; // the shipped indicators' popups, before the user's own
        bool outsideTheListOffered;
    };
    const Case cases[] = {
        {kChartModeKLine, {20748, 20752, 20756}, true},
        {kChartModeIntraday, {20752, 20756}, false},
        {kChartModeTick, {20752, 20756}, false},
    };
    for (const Case& c : cases) {
        ShowMode(c.mode);
        std::vector<CString> tops;
        std::vector<CString> captions;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
                CString caption;
                request.menu->GetMenuString(static_cast<UINT>(i), caption, MF_BYPOSITION);
                tops.push_back(caption);
            }
            captions = AllCaptions(*request.menu);
            return 0;
        });
        pxr9::ui::testing::Click(title().IndicatorButton(), 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_EQ(tops.size(), c.popupTexts.size() + 1) << ModeName(c.mode) << ": the menu opened";
        for (std::size_t i = 0; i < c.popupTexts.size(); ++i) {
            EXPECT_EQ(tops[i], LoadLangText(c.popupTexts[i])) << ModeName(c.mode) << " " << i;
        }
        EXPECT_TRUE(Offers(captions, L"MACD")) << ModeName(c.mode);
        EXPECT_TRUE(Offers(captions, L"MINE")) << ModeName(c.mode) << ": the user's own formulas";
        EXPECT_EQ(Offers(captions, L"DMI"), c.outsideTheListOffered) << ModeName(c.mode);
    }
}

// The right-space button's picture (the side toolbar's, its frames side by side) shows one whole
// frame in each state, centred on the button: the first at rest, the row's last while checked; no
// sliver of a neighbouring frame and no blank button.
TEST_F(ChartTitleRowsTest, TheRightSpaceButtonShowsOneFrameOfItsPictureInEachState)
{
    const QImage strip(QString::fromStdString((pxr9::testing::SourceDir() / "resources/img/KlinePos.png").string()));
    ASSERT_FALSE(strip.isNull());
    const int side = strip.height();
    ASSERT_EQ(strip.width(), 3 * side) << "three frames side by side";
    struct Case
    {
        int mode;
        bool checked;
        int frame;
    };
    for (const Case& c : {Case{kChartModeKLine, false, 0}, Case{kChartModeKLine, true, 2},
                          Case{kChartModeTick, false, 0}, Case{kChartModeTick, true, 1}}) {
        SCOPED_TRACE(std::string(ModeName(c.mode)) + (c.checked ? " checked" : " at rest"));
        ShowMode(c.mode);
        pxr9::widgets::CTitleRowButton* button = title().FindRowButton(36, c.mode);
        ASSERT_NE(button, nullptr);
        button->m_bSelected = c.checked ? TRUE : FALSE;
        view.GetScreen().InvalidateChild(0, button);
        static_cast<void>(Paint());
        const QImage picture = pxr9::gui::GrabWindowAtScale(view.GetScreen(), 1.0);
        const CRect rect = view.GetScreen().GetChildRect(button);
        const QImage frame = strip.copy(c.frame * side, 0, side, side).convertToFormat(QImage::Format_ARGB32);
        const QPoint offset(rect.left + (rect.Width() - side) / 2, rect.top + (rect.Height() - side) / 2);
        int opaque = 0;
        int matching = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QPoint at = offset + QPoint(x, y);
                if (qAlpha(frame.pixel(x, y)) != 255 || !rect.PtInRect(CPoint(at.x(), at.y()))) {
                    continue;
                }
                ++opaque;
                matching += (picture.pixel(at) & 0xFFFFFF) == (frame.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
            }
        }
        ASSERT_GT(opaque, 20) << "the frame has strokes to see";
        EXPECT_EQ(matching, opaque) << "the button shows another part of its picture";
        button->m_bSelected = FALSE;
    }
}

TEST_F(ChartTitleRowsTest, EachRowReadsWholeInBothThemesAtOneAndTwoDevicePixels)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int mode : {kChartModeIntraday, kChartModeTick}) {
        ShowMode(mode);
        const CRect priceLine = [this] {
            CRect rect;
            title().PriceLineButton().GetWindowRect(&rect);
            view.GetScreen().ScreenToClient(&rect);
            return rect;
        }();
        const auto& row = title().GetRow(mode);
        // The row starts after the price-line button and its buttons stand side by side.
        int previousRight = priceLine.right;
        for (const auto& button : row) {
            const CRect rect = view.GetScreen().GetChildRect(button.get());
            EXPECT_GT(rect.left, previousRight) << ModeName(mode) << " " << button->m_nButtonId;
            EXPECT_EQ(rect.top, 0);
            EXPECT_EQ(rect.Height(), 20);
            previousRight = rect.right;
        }
        EXPECT_TRUE(title().PeriodButton().IsCaptionWhole()) << ModeName(mode);
        for (const int theme : {0, 1}) {
            ApplyTheme(theme);
            view.UpdateSkin();
            static_cast<void>(Paint());
            const COLORREF rowFace = title().FindRowButton(1, mode)->m_colours.background;
            for (const double ratio : {1.0, 2.0}) {
                const QImage picture = pxr9::gui::GrabWindowAtScale(view.GetScreen(), ratio);
                ASSERT_FALSE(picture.isNull());
                picture.copy(0, 0, picture.width(), static_cast<int>(26 * ratio))
                    .save(folder + QString("/title-row-%1-%2-%3x.png")
                                       .arg(mode == kChartModeTick ? "tick" : "intraday")
                                       .arg(theme == 1 ? "white" : "black")
                                       .arg(ratio));
                const std::string where =
                    std::string(ModeName(mode)) + (theme == 1 ? " white " : " black ") + std::to_string(ratio);
                // Every caption and glyph of the row stands out of its face (3:1 for the glyphs).
                for (const auto& button : row) {
                    const CRect rect = view.GetScreen().GetChildRect(button.get());
                    const bool period = !button->m_strText.IsEmpty();
                    EXPECT_GT(LegiblePixels(picture, ratio, rect, rowFace, period ? 4.5 : 3.0),
                              (period ? 8 : 4) * ratio * ratio)
                        << where << " " << button->m_nButtonId;
                }
            }
        }
    }
}

} // namespace
} // namespace pxr9::kline::testing
