// The status bar: its layout, the connection rule of the network icon, the page name and time-zone
// list, trade messages, and, against the broker's feed service over loopback, the clock following
// the broker's time, the network icon following a dropped and restored feed and the network tip
// following the history feed.

#include "app/QKStatusBar.h"
#include "app/StatusBarLayout.h"
#include "app/tests/ShellTestFolder.h"
#include "testsupport/MarketTestSupport.h"

#include "formula/BarTime.h"
#include "foundation/AppStateLink.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "login/windows/LoginWindows.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "outside/barfetch/KDataClient.h"
#include "outside/barfetch/KDataInterface.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/SimServer.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <thread>

namespace pxr9::app {
namespace {

using namespace std::chrono_literals;

TEST(StatusBarLayout, PartsSitInTheirPanesWithoutOverlapping)
{
    const StatusBarLayout layout = StatusBarLayout::Make(CSize(1280, 30), 140);
    EXPECT_EQ(CRect(1148, 5, 1270, 29), layout.timeZoneList);
    EXPECT_EQ(CRect(1008, 0, 1148, 30), layout.clock);
    EXPECT_EQ(CRect(988, 0, 1006, 30), layout.networkIcon);
    EXPECT_EQ(CRect(1270, 0, 1280, 30), layout.cornerGrip);
    EXPECT_EQ(CRect(918, 0, 978, 30), layout.disclaimerLink);
    // The tip ends before the link's icon; the trade message ends before the tip.
    EXPECT_LE(layout.tipText.right, layout.disclaimerLink.left - StatusBarLayout::kLinkIconWidth);
    EXPECT_LE(layout.messageText.right, layout.tipText.left);
    EXPECT_EQ(layout.messageTime.right, layout.messageText.left);
    // A bar too narrow for the message keeps empty, not inverted, rectangles.
    const StatusBarLayout narrow = StatusBarLayout::Make(CSize(400, 30), 140);
    EXPECT_GE(narrow.messageArea.Width(), 0);
    EXPECT_GE(narrow.messageText.Width(), 0);
}

// Whether the network tip is due is the tip's own rule (every link up), tested with its lines. The
// icon's tool tip names the servers' state, which leaves out the trade channel's login.
TEST(StatusBarNetwork, TheIconFollowsTheConnectionStates)
{
    struct Case
    {
        const char* label;
        NetworkStates states;
        bool servers;
        bool connected;
    };
    const Case cases[] = {
        {"feed logged in, no trading dialog yet", {3, false, false, true}, true, true},
        {"feed connected, trade channel logged in", {1, true, true, true}, true, true},
        {"trade channel not logged in: icon down, the link flag still set", {3, true, false, true}, true, false},
        {"trade server reconnecting", {3, true, true, false}, false, false},
        {"feed down", {4, true, true, true}, false, false},
        {"feed cleared", {2, false, false, true}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.servers, AreServersConnected(c.states)) << c.label;
        EXPECT_EQ(c.connected, IsNetworkConnected(c.states)) << c.label;
    }
}

class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CLangPublic::GetInstance()->SetLanguage(0);
        parent.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 60), nullptr, 0);
        ASSERT_TRUE(bar.Init(&parent));
        bar.MoveWindow(0, 30, 1280, CQKStatusBar::kHeight);
        pxr9::gui::MessagePump::ProcessPending();
    }

    void TearDown() override
    {
        bar.DestroyWindow();
        parent.DestroyWindow();
        pxr9::marketdata::SetDisplayTimeZone(0);
        CDataInterface::DestroyInstance();
        CData::DestroyInstance();
        CState::DestroyInstance();
        CLangPublic::FreeLanguage();
        CTextRes::DestroyInstance();
        CConfig::ReleaseInstance();
    }

    // Delivers posted messages until the condition holds (the feed's threads post them), at most 15 s.
    static bool Until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < end) {
            pxr9::gui::MessagePump::ProcessPending();
            if (done())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The feed libraries report their server's state as server type 1 of their own kind: the
    // market library's (the quote feed) kind 0, the history library's kind 1.
    static void SetLinks(int quoteFeed, int historyFeed, int tradeLink)
    {
        CState::GetInstance()->ChangeNetState(
            ServerStateRecord{quoteFeed, barfetch::kQuoteServerType, barfetch::kMarketLibraryKind});
        CState::GetInstance()->ChangeNetState(
            ServerStateRecord{historyFeed, barfetch::kQuoteServerType, barfetch::kHistoryLibraryKind});
        CState::GetInstance()->SetTradeReconnectState(tradeLink);
        pxr9::gui::MessagePump::ProcessPending();
    }

    void MoveMouseTo(CPoint point) { ::SendMessage(bar.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y)); }

    [[nodiscard]] CString ToolTip() const { return CString(bar.GetWidget()->toolTip().toStdWString().c_str()); }

    // Pixels of the network icon in the green of the connected picture.
    int GreenIconPixels()
    {
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const QImage picture = pxr9::gui::GrabWindow(bar);
        const CRect icon = bar.Layout().networkIcon;
        const qreal ratio = picture.devicePixelRatio();
        int green = 0;
        for (int y = icon.top; y < icon.bottom; ++y)
            for (int x = icon.left; x < icon.right; ++x) {
                const QColor c = picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
                green += c.green() > 150 && c.red() < 120 ? 1 : 0;
            }
        return green;
    }

    testing::ShellTestFolder folder_{"pxr9-status"};
    CWnd parent;
    CQKStatusBar bar;
};

// The speed-order window as the program's maker makes it: how often it was shown.
class CountingSpeedOrders final : public ISpeedOrderHost
{
public:
    explicit CountingSpeedOrders(int& shown) : m_shown(shown) {}
    void ShowCentred() override { ++m_shown; }

private:
    int& m_shown;
};

TEST_F(StatusBarTest, TheSpeedOrderCommandMakesTheWindowOnceAndShowsItEachTime)
{
    bar.SendMessage(WM_COMMAND, CQKStatusBar::kSpeedOrderCommand, 0);
    EXPECT_EQ(nullptr, bar.SpeedOrders()) << "without the program's maker nothing is made";
    int made = 0;
    int shown = 0;
    CWnd* owner = nullptr;
    SetSpeedOrderMaker([&](CWnd* window) -> std::unique_ptr<ISpeedOrderHost> {
        ++made;
        owner = window;
        return std::make_unique<CountingSpeedOrders>(shown);
    });
    bar.SendMessage(WM_COMMAND, CQKStatusBar::kSpeedOrderCommand, 0);
    bar.ShowSpeedOrders();
    SetSpeedOrderMaker(nullptr);
    EXPECT_EQ(1, made);
    EXPECT_EQ(&parent, owner) << "owned by the frame";
    EXPECT_EQ(2, shown);
    ASSERT_NE(nullptr, bar.SpeedOrders());
    bar.DestroyWindow();
    EXPECT_EQ(nullptr, bar.SpeedOrders()) << "it goes with the bar";
}

TEST_F(StatusBarTest, PageNamesKeepTheirTextExceptTheLatestAndTheSystemPages)
{
    const std::wstring latest = L"最新页面";
    bar.SendMessage(WM_STATUS_PAGENAME, reinterpret_cast<WPARAM>(latest.c_str()), 0);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(18316), bar.PageName());
    const std::wstring mine = L"我的黄金";
    bar.SendMessage(WM_STATUS_PAGENAME, reinterpret_cast<WPARAM>(mine.c_str()), 0);
    EXPECT_EQ(CString(L"我的黄金"), bar.PageName());

    const std::wstring vertical = L"系統頁面（豎）";
    bar.SendMessage(WM_STATUS_PAGENAME, reinterpret_cast<WPARAM>(vertical.c_str()), 0);
    CLangPublic::GetInstance()->SetLanguage(2);
    bar.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(CString(L"System page (tall)"), bar.PageName());
}

TEST_F(StatusBarTest, TheTimeZoneListSelectsTheDisplayZoneAndAChoiceSetsIt)
{
    CComboBox& list = bar.TimeZoneList();
    ASSERT_EQ(CQKStatusBar::kTimeZoneCount, list.GetCount());
    CString text;
    list.GetLBText(20, text);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(26964), text);
    list.GetLBText(0, text);
    EXPECT_EQ(CString(L"GMT-12"), text);
    list.GetLBText(24, text);
    EXPECT_EQ(CString(L"GMT+12"), text);

    pxr9::marketdata::SetDisplayTimeZone(8);
    CQKStatusBar::UpdateTimeZone();
    EXPECT_EQ(20, list.GetCurSel());

    list.SetCurSel(3);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CQKStatusBar::kTimeZoneListId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    EXPECT_EQ(-9, pxr9::marketdata::GetDisplayTimeZone());
    EXPECT_EQ(-9, pxr9::formula::GetFormulaTimeZone()) << "the formulas' times follow the user's choice";
    pxr9::formula::SetFormulaTimeZone(0);
}

TEST(StatusBarTradeMessage, TheSymbolNameAtTheStartIsSwappedForTheInterfaceLanguage)
{
    struct Case
    {
        const char* label;
        int interfaceLanguage;
        int textType;
        int from;
        int to;
    };
    const Case swaps[] = {
        {"English interface, simplified texts: Chinese to English", 2, 0, 0, 2},
        {"English interface, traditional texts", 2, 1, 1, 2},
        {"simplified interface: English to simplified", 0, 0, 2, 0},
        {"traditional interface: English to traditional", 1, 1, 2, 1},
    };
    for (const Case& c : swaps) {
        const SymbolNameSwap swap = TradeMessageNameSwap(c.interfaceLanguage, c.textType);
        EXPECT_EQ(c.from, swap.from) << c.label;
        EXPECT_EQ(c.to, swap.to) << c.label;
    }

    struct Replacement
    {
        const char* label;
        const wchar_t* text;
        const wchar_t* oldName;
        const wchar_t* newName;
        bool replaced;
        const wchar_t* result;
    };
    const Replacement replacements[] = {
        {"the name at the start", L"黄金 买入 0.01 手", L"黄金", L"Gold", true, L"Gold 买入 0.01 手"},
        {"the name elsewhere", L"买入 黄金 0.01 手", L"黄金", L"Gold", false, L"买入 黄金 0.01 手"},
        {"no old name", L"黄金 买入", L"", L"Gold", false, L"黄金 买入"},
        {"an empty text", L"", L"黄金", L"Gold", false, L""},
        {"both names the same", L"XAUUSD buy", L"XAUUSD", L"XAUUSD", false, L"XAUUSD buy"},
        {"the text is the name alone", L"Gold", L"Gold", L"黄金", true, L"黄金"},
    };
    for (const Replacement& r : replacements) {
        CString text = r.text;
        EXPECT_EQ(r.replaced, ReplaceLeadingName(text, r.oldName, r.newName)) << r.label;
        EXPECT_EQ(CString(r.result), text) << r.label;
    }
}

TEST_F(StatusBarTest, TheTimeZoneListSpeaksTheCurrentLanguageAndShowsItsWholeChoice)
{
    pxr9::marketdata::SetDisplayTimeZone(8);
    CQKStatusBar::UpdateTimeZone();
    CComboBox& list = bar.TimeZoneList();
    auto* combo = qobject_cast<QComboBox*>(list.GetWidget());
    ASSERT_NE(nullptr, combo);
    // Entries of the list (offset + 12) that carry a language text, each with its text id.
    const std::pair<int, UINT> named[] = {{5, 26940},  {8, 26944},  {12, 26948}, {13, 26952}, {14, 26956},
                                          {15, 26960}, {20, 26964}, {21, 26968}, {22, 26972}};
    for (const int language : {2, 1, 0}) {
        SCOPED_TRACE(language);
        CLangPublic::GetInstance()->SetLanguage(language);
        bar.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_EQ(CQKStatusBar::kTimeZoneCount, list.GetCount());
        EXPECT_EQ(20, list.GetCurSel()) << "the chosen zone stays chosen";
        EXPECT_EQ(8, pxr9::marketdata::GetDisplayTimeZone()) << "refilling chooses nothing";
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const int field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        const QFontMetrics metrics(combo->font());
        for (const auto& [index, textId] : named) {
            CString text;
            list.GetLBText(index, text);
            EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(textId), text) << index;
            const QString shown = QString::fromWCharArray(text.GetString());
            EXPECT_LE(metrics.horizontalAdvance(shown), field) << shown.toStdString() << " fits the box";
        }
    }
}

TEST_F(StatusBarTest, TheDisclaimerLinkShowsItsIconInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme);
        pxr9::testing::UseProgramTheme(theme);
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const QImage picture = pxr9::gui::GrabWindow(bar);
        ASSERT_FALSE(picture.isNull());
        const qreal ratio = picture.devicePixelRatio();
        const CRect link = bar.Layout().disclaimerLink;
        const int left = link.left - StatusBarLayout::kLinkIconWidth;
        // The icon's blue frame (which stands out from either bar) and white page.
        int frame = 0;
        int page = 0;
        for (int y = link.top; y < link.bottom; ++y)
            for (int x = left; x < left + 16; ++x) {
                const QColor c = picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
                frame += c.blue() > 180 && c.red() < 90 ? 1 : 0;
                page += c.lightness() > 240 ? 1 : 0;
            }
        EXPECT_GT(frame, 20) << "the page's frame";
        EXPECT_GT(page, 20) << "the page";
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

// The bar's background is the theme's picture stretched over its height: the picture's top row at
// the top, its edge row at the bottom, all along the bar, also in the clock and the network icon
// the timers repaint alone, and in both halves of a bar wider than 1500 pixels.
TEST_F(StatusBarTest, TheBackgroundIsTheThemesPictureStretchedOverTheBar)
{
    struct ThemeCase
    {
        int theme;
        QColor top;
        QColor bottom;
    };
    const ThemeCase cases[] = {
        {CColorManager::kDarkTheme, QColor(38, 38, 40), QColor(80, 80, 80)},
        {CColorManager::kLightTheme, QColor(241, 246, 249), QColor(185, 196, 203)},
    };
    for (const int width : {1280, 1600}) {
        bar.MoveWindow(0, 30, width, CQKStatusBar::kHeight);
        pxr9::gui::MessagePump::ProcessPending();
        const StatusBarLayout& layout = bar.Layout();
        for (const ThemeCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "theme " << c.theme << ", width " << width);
            CColorManager::GetInstance()->SetTheme(c.theme);
            bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            bar.SendMessage(WM_TIMER, CQKStatusBar::kTimerClock, 0);
            bar.SendMessage(WM_TIMER, CQKStatusBar::kTimerNetwork, 0);
            const QImage picture = pxr9::gui::GrabWindow(bar);
            ASSERT_FALSE(picture.isNull());
            const qreal ratio = picture.devicePixelRatio();
            const auto pixel = [&](int x, int y) {
                return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
            };
            const int bottom = static_cast<int>(CQKStatusBar::kHeight - 1);
            for (const int x : {1, width / 2 - 1, width / 2, static_cast<int>(layout.clock.left + 1),
                                static_cast<int>(layout.networkIcon.left + 1), width - 1}) {
                EXPECT_EQ(pixel(x, 0), c.top) << "top row at " << x;
                EXPECT_EQ(picture.pixelColor(static_cast<int>(x * ratio), picture.height() - 1), c.bottom)
                    << "bottom row at " << x;
            }
            EXPECT_NE(pixel(1, bottom / 2), c.top) << "a gradient, not one colour";
        }
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

// Pixels of the disclaimer link's box in exactly the colour (its underline is one solid line).
int LinkPixelsOf(CQKStatusBar& bar, COLORREF colour)
{
    const QImage picture = pxr9::gui::GrabWindow(bar);
    const qreal ratio = picture.devicePixelRatio();
    const CRect link = bar.Layout().disclaimerLink;
    const QColor wanted(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int count = 0;
    for (int y = static_cast<int>(link.top * ratio); y < static_cast<int>(link.bottom * ratio); ++y)
        for (int x = static_cast<int>(link.left * ratio); x < static_cast<int>(link.right * ratio); ++x)
            count += picture.pixelColor(x, y) == wanted ? 1 : 0;
    return count;
}

// The link takes the theme table's link colours, the hover colour under the mouse; the theme
// switch's change notice repaints it in the new theme's.
TEST_F(StatusBarTest, TheDisclaimerLinkTakesTheThemesLinkColoursUnderTheMouseAndAfterASwitch)
{
    struct ThemeCase
    {
        const char* label;
        int theme;
        COLORREF link;
        COLORREF hover;
    };
    const ThemeCase cases[] = {
        {"dark", CColorManager::kDarkTheme, RGB(178, 178, 178), RGB(255, 255, 255)},
        {"light", CColorManager::kLightTheme, RGB(0, 0, 0), RGB(0, 0, 200)},
    };
    const CPoint onLink = bar.Layout().disclaimerLink.CenterPoint();
    // The mouse moved as the desktop moves it.
    const auto moveTo = [this](CPoint point) {
        QWidget* widget = bar.GetWidget();
        const QPointF at(point.x, point.y);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        pxr9::gui::MessagePump::ProcessPending();
        bar.UpdateWindow();
    };
    const ThemeCase* previous = nullptr;
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // As the frame switches the theme: the colour table, then the configuration's notice.
        pxr9::testing::UseProgramTheme(c.theme);
        CConfig::GetInstance()->NotifyConfig16();
        pxr9::gui::MessagePump::ProcessPending();
        bar.UpdateWindow();
        const int width = bar.Layout().disclaimerLink.Width();
        EXPECT_GT(LinkPixelsOf(bar, c.link), width / 3) << "the link in its colour";
        if (previous != nullptr)
            EXPECT_EQ(0, LinkPixelsOf(bar, previous->link)) << "nothing left in the other theme's colour";
        moveTo(onLink);
        const int hovered = LinkPixelsOf(bar, c.hover);
        EXPECT_GT(hovered, width / 3) << "the link under the mouse";
        // (The edges of the letters may blend into the link colour now and then.)
        EXPECT_LT(LinkPixelsOf(bar, c.link), hovered / 4) << "the link colour gone";
        moveTo(CPoint(2, 2));
        EXPECT_GT(LinkPixelsOf(bar, c.link), width / 3) << "the mouse gone";
        previous = &c;
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

// The contrast ratio of two colours by their relative luminance (1 alike, 21 black on white).
double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The corner grip right of the time-zone list: its 9 x 8 picture's dots end two pixels above the
// bar's bottom edge, step down to the corner, stand off the bar in either theme and never show the
// picture's key colour.
TEST_F(StatusBarTest, TheCornerGripSitsInTheBottomRightCornerInBothThemes)
{
    const CRect grip = bar.Layout().cornerGrip;
    ASSERT_LE(bar.Layout().timeZoneList.right, grip.left) << "the list leaves the grip free";
    const CRect picture(grip.left, grip.bottom - 10, grip.left + 9, grip.bottom - 2);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme);
        pxr9::testing::UseProgramTheme(theme);
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const QImage shot = pxr9::gui::GrabWindow(bar);
        ASSERT_FALSE(shot.isNull());
        const qreal ratio = shot.devicePixelRatio();
        const auto at = [&](int x, int y) {
            return shot.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        // The bar's background of the row, in the grip's last column, which the picture leaves free.
        const auto barColour = [&](int y) { return at(grip.right - 1, y); };
        const auto drawn = [&](int x, int y) { return ContrastRatio(at(x, y), barColour(y)) > 1.2; };
        int dots = 0;
        // Below the bar's top line, over the whole grip.
        for (int y = grip.top + 1; y < grip.bottom; ++y)
            for (int x = grip.left; x < grip.right; ++x) {
                if (!drawn(x, y))
                    continue;
                ++dots;
                const QColor c = at(x, y);
                EXPECT_TRUE(picture.PtInRect(CPoint(x, y))) << x << "," << y << " outside the grip's picture";
                EXPECT_FALSE(c.red() > 200 && c.green() < 80 && c.blue() > 200) << x << "," << y << " key colour";
                EXPECT_GE(ContrastRatio(c, barColour(y)), 3.0) << x << "," << y << " stands off the bar";
            }
        EXPECT_GE(dots, 12) << "the grip's dots are drawn";
        const auto rowDots = [&](int y) {
            int count = 0;
            for (int x = picture.left; x < picture.right; ++x)
                count += drawn(x, y) ? 1 : 0;
            return count;
        };
        EXPECT_GT(rowDots(picture.top), 0) << "the picture's top row";
        EXPECT_GT(rowDots(picture.bottom - 1), rowDots(picture.top)) << "the dots step down to the corner";
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

TEST_F(StatusBarTest, TheClockShowsTheQuoteServerTimeInTheDisplayZone)
{
    pxr9::core::ManualClock clock;
    pxr9::marketdata::ResetServerClocksForTesting();
    EXPECT_EQ(CString(), bar.ClockText()) << "no clock before the quote server told its time";
    pxr9::marketdata::SetQuoteServerTime(1704164645); // 2024-01-02 03:04:05 UTC
    EXPECT_EQ(CString(L"2024-01-02 03:04:05"), bar.ClockText());
    clock.Advance(61'000);
    EXPECT_EQ(CString(L"2024-01-02 03:05:06"), bar.ClockText());
    pxr9::marketdata::SetDisplayTimeZone(8);
    EXPECT_EQ(CString(L"2024-01-02 11:05:06"), bar.ClockText());
    pxr9::marketdata::ResetServerClocksForTesting();
}

TEST_F(StatusBarTest, ATradeMessageShowsInTheLanguageAndIsClearedByANewSession)
{
    TradeMsgInfo message;
    message.time = 1704164645;
    message.content = L"黄金 买入 0.01 手 成交";
    message.contentTrad = L"黃金 買入 0.01 手 成交";
    CQKStatusBar::ShowTradeMessage(&message);
    EXPECT_EQ(CString(L"黄金 买入 0.01 手 成交"), bar.MessageText());
    EXPECT_EQ(CString(L"2024-01-02 03:04:05"), bar.MessageTime());
    CQKStatusBar::ShowTradeMessage(nullptr); // nothing happens
    EXPECT_FALSE(bar.MessageText().IsEmpty());
    bar.ClearTradeMessage();
    EXPECT_TRUE(bar.MessageText().IsEmpty());
    EXPECT_TRUE(bar.MessageTime().IsEmpty());
}

// The mouse resting on the network icon shows the login windows' network tip while a link is down
// (also only the second feed server, the history feed). The tip stays when the mouse leaves the
// icon or the bar; its close button takes it away.
TEST_F(StatusBarTest, TheNetworkIconShowsTheNetworkTipWhileALinkIsDownAndItStaysUntilClosed)
{
    LoginWindows* windows = LoginWindows::GetInstance();
    windows->SetHost(nullptr, &parent);
    const CPoint icon = bar.Layout().networkIcon.CenterPoint();
    const CPoint clock = bar.Layout().clock.CenterPoint();
    const auto tipShown = [windows] {
        const CDlgNetTip* tip = windows->FindNetTip();
        return tip != nullptr && tip->IsWindowVisible() != FALSE;
    };

    SetLinks(CState::kStateLoggedIn, CState::kStateLoggedIn, 1);
    MoveMouseTo(icon);
    EXPECT_FALSE(tipShown()) << "every link up";

    struct Case
    {
        const char* label;
        int quoteFeed;
        int historyFeed;
        int tradeLink;
    };
    for (const Case c : {Case{"history feed down", CState::kStateLoggedIn, CState::kStateDown, 1},
                         Case{"trade server reconnecting", CState::kStateLoggedIn, CState::kStateLoggedIn, 0}}) {
        SetLinks(c.quoteFeed, c.historyFeed, c.tradeLink);
        MoveMouseTo(clock);
        EXPECT_FALSE(tipShown()) << c.label << ": elsewhere on the bar";
        MoveMouseTo(icon);
        ASSERT_TRUE(tipShown()) << c.label;
        MoveMouseTo(clock);
        EXPECT_TRUE(tipShown()) << c.label << ": the mouse left the icon";
        ::SendMessage(bar.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_TRUE(tipShown()) << c.label << ": the mouse left the bar";
        windows->FindNetTip()->SendMessage(CDlgNetTip::WM_NETTIP_CLOSE, 0, 0);
        EXPECT_FALSE(tipShown()) << c.label << ": the close button";
    }
    windows->DestroyAll();
    windows->SetHost(nullptr, nullptr);
}

// The mouse on the network icon: its tool tip names the state of the quote and trade servers, as
// the icon shows it; the history feed alone down leaves it saying they are connected (the network
// tip tells of that feed).
TEST_F(StatusBarTest, TheNetworkIconsToolTipNamesTheQuoteAndTradeServersState)
{
    LoginWindows* windows = LoginWindows::GetInstance();
    windows->SetHost(nullptr, &parent);
    constexpr UINT kConnected = 18288;
    constexpr UINT kDown = 18300;
    struct Case
    {
        const char* label;
        int quoteFeed;
        int historyFeed;
        int tradeLink;
        UINT text;
    };
    const Case cases[] = {
        {"every link up", CState::kStateLoggedIn, CState::kStateLoggedIn, 1, kConnected},
        {"quote feed connected, not yet logged in", CState::kStateConnected, CState::kStateLoggedIn, 1, kConnected},
        {"only the history feed down", CState::kStateLoggedIn, CState::kStateDown, 1, kConnected},
        {"quote feed down", CState::kStateDown, CState::kStateLoggedIn, 1, kDown},
        {"quote feed cleared", CState::kStateCleared, CState::kStateLoggedIn, 1, kDown},
        {"trade server reconnecting", CState::kStateLoggedIn, CState::kStateLoggedIn, 0, kDown},
        {"trade server reconnecting, history feed down", CState::kStateLoggedIn, CState::kStateDown, 0, kDown},
    };
    for (const Case& c : cases) {
        SetLinks(c.quoteFeed, c.historyFeed, c.tradeLink);
        MoveMouseTo(bar.Layout().clock.CenterPoint());
        MoveMouseTo(bar.Layout().networkIcon.CenterPoint());
        EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(c.text).ToUtf8(), ToolTip().ToUtf8()) << c.label;
        EXPECT_EQ(c.text == kConnected, bar.IsNetworkShownConnected()) << c.label << ": the icon agrees";
    }
    windows->DestroyAll();
    windows->SetHost(nullptr, nullptr);
}

// The broker's feed service in this process and the two feed libraries connected to it over
// loopback (quick to reconnect), handed to the feed adapter; the trade link set as the login sets it.
class BrokersFeed
{
public:
    BrokersFeed() : m_server(Options()) {}
    ~BrokersFeed()
    {
        // The libraries stop calling the adapter before it goes.
        m_history.Exit();
        m_market.Exit();
        CDataInterface::DestroyInstance();
    }
    BrokersFeed(const BrokersFeed&) = delete;
    BrokersFeed& operator=(const BrokersFeed&) = delete;

    [[nodiscard]] bool Start(std::string& error)
    {
        if (!m_server.Start(error))
            return false;
        CConfig::GetInstance()->SetLoginAccount(L"demo.8001", L"", 0);
        CState::GetInstance()->SetTradeReconnectState(1);
        CDataInterface& feed = *CDataInterface::GetInstance();
        feed.SetInterfaces(&m_history, &m_market);
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", m_server.FeedPort());
        servers.AddServer(2, L"127.0.0.1", m_server.FeedPort());
        feed.InitInterfaces(servers);
        return true;
    }

    sim::SimServer& Server() { return m_server; }

private:
    static sim::SimOptions Options()
    {
        sim::SimOptions options;
        options.feedPort = 0;
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 7;
        return options;
    }

    sim::SimServer m_server;
    barfetch::KDataClient m_history{marketdata::testing::FastFeedOptions(barfetch::LibraryRole::History)};
    barfetch::KDataClient m_market{marketdata::testing::FastFeedOptions(barfetch::LibraryRole::Market)};
};

// The broker's feed service in this process, the feed libraries connected to it over loopback: the
// clock reads the broker's time, and the icon turns to "down" when the broker drops the feed and
// back to "connected" when the feed has logged in again.
TEST_F(StatusBarTest, TheClockAndTheNetworkIconFollowTheBrokersFeed)
{
    BrokersFeed feed;
    std::string error;
    ASSERT_TRUE(feed.Start(error)) << error;

    ASSERT_TRUE(Until([] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateLoggedIn; }));
    ASSERT_TRUE(Until([this] { return bar.IsNetworkShownConnected(); }));
    EXPECT_GT(GreenIconPixels(), 10);
    // The broker answers with its own clock; the bar shows that time (within the second it took).
    ASSERT_TRUE(Until([] { return GetQuoteServerTime() > 1'000'000'000u; }));
    const std::int64_t now = pxr9::core::WallNow();
    const CString shown = bar.ClockText();
    EXPECT_TRUE(shown == FormatStatusClock(now) || shown == FormatStatusClock(now - 1) ||
                shown == FormatStatusClock(now + 1))
        << shown.ToUtf8();

    feed.Server().InjectFeedFault(sim::FeedFault::DropConnections);
    ASSERT_TRUE(Until([] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateDown; }));
    EXPECT_FALSE(bar.IsNetworkShownConnected());
    EXPECT_EQ(0, GreenIconPixels());
    ASSERT_TRUE(Until([] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateLoggedIn; }));
    EXPECT_TRUE(bar.IsNetworkShownConnected());
    EXPECT_GT(GreenIconPixels(), 10);
}

class LoggedInState final : public foundation::IAppStateLink
{
public:
    [[nodiscard]] bool IsLoggedIn() const override { return true; }
};

// The broker's feed with both libraries logged in and the trade link up: the mouse on the network
// icon shows no tip and the icon's tool tip says the network is connected. Once the broker's history
// feed (the second feed server) is down, the mouse on the icon shows the tip, whose second line says
// that server is reconnecting, its dots growing, while the tool tip, like the icon, still says the
// quote and trade servers are connected; when the
// history feed is back, the tip goes by itself while the mouse still rests on the icon.
TEST_F(StatusBarTest, TheNetworkTipTellsOfTheBrokersHistoryFeedOnlyWhileItIsDown)
{
    LoggedInState loggedIn;
    foundation::ConfigLinks links;
    links.appState = &loggedIn;
    CConfig::GetInstance()->SetLinks(links);
    LoginWindows* windows = LoginWindows::GetInstance();
    windows->SetHost(nullptr, &parent);
    BrokersFeed feed;
    std::string error;
    ASSERT_TRUE(feed.Start(error)) << error;
    ASSERT_TRUE(Until([] {
        return CState::GetInstance()->GetQuoteServerState() == CState::kStateLoggedIn &&
               CState::GetInstance()->GetHistoryState() == CState::kStateLoggedIn;
    }));

    // The pointer comes from the clock to the icon and rests there.
    const auto hover = [this] {
        for (const CPoint point : {bar.Layout().clock.CenterPoint(), bar.Layout().networkIcon.CenterPoint()}) {
            CPoint screen = point;
            bar.ClientToScreen(&screen);
            ::SetCursorPos(screen.x, screen.y);
            ::SendMessage(bar.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        }
    };
    const auto tipShown = [windows] {
        const CDlgNetTip* tip = windows->FindNetTip();
        return tip != nullptr && tip->IsWindowVisible() != FALSE;
    };
    const auto text = [](UINT id) { return CTextRes::GetInstance()->LoadStringW(id); };
    hover();
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(tipShown()) << "every link is up";
    EXPECT_EQ(text(18288), ToolTip());

    ASSERT_EQ("ok", feed.Server().RunControl("feed drop-history"));
    ASSERT_TRUE(Until([] { return CState::GetInstance()->GetHistoryState() == CState::kStateDown; }));
    hover();
    ASSERT_TRUE(tipShown()) << "the history feed is down";
    EXPECT_EQ(text(18288), ToolTip()) << "the quote and trade servers are still connected";
    const CDlgNetTip* tip = windows->FindNetTip();
    EXPECT_EQ(text(26516), tip->Line(0)) << "the quote feed is up";
    const CString reconnecting = text(26528);
    EXPECT_EQ(reconnecting, tip->Line(1));
    EXPECT_TRUE(Until([&] { return tip->Line(1) == reconnecting + L".."; })) << tip->Line(1).ToUtf8();

    ASSERT_EQ("ok", feed.Server().RunControl("feed restore-history"));
    ASSERT_TRUE(Until([] { return CState::GetInstance()->GetHistoryState() == CState::kStateLoggedIn; }));
    EXPECT_TRUE(Until([&] { return !tipShown(); })) << "the tip stays although every link is back";
    windows->DestroyAll();
    windows->SetHost(nullptr, nullptr);
    CConfig::GetInstance()->SetLinks({});
}

} // namespace
} // namespace pxr9::app
