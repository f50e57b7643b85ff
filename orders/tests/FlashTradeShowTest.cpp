// The flash-order popup on its own: what it accepts, how it waits (progress texts, the 60-second
// time-out, a session reset), which keys and clicks close it, the deal sound under the messenger's switch, and
// its four views painted readably in both themes. The session's side (the order sent and answered by the broker) is
// tested end to end in tradelists/tests/FlashOrderEndToEndTest.cpp.

#include "orders/DlgFlashTradeShow.h"

#include "orders/TradeProgress.h"
#include "orders/tests/OrderEntryTestSupport.h"

#include "foundation/AppMessenger.h"
#include "foundation/ColorManager.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>

namespace pxr9::orders::testing {
namespace {

using View = CDlgFlashTradeShow::View;

// The picture test's view that no result code shows.
constexpr int kStillWaiting = 1;

// Only direction and lots vary, the two values by which the tests tell one order from the next.
PXR9_DATA_ORDER GoldOrder(std::uint8_t direction, double lots)
{
    PXR9_DATA_ORDER order;
    order.symbol.Set(L"XAUUSD");
    order.dir = direction;
    order.type = 1;
    order.volume = lots;
    order.price = 2000.5;
    order.range = 30;
    return order;
}

// The filled position for GoldOrder(1, 0.05): same product, direction, lots and price. Its id
// equals the posid the tests put into the broker's copy of the order, so the two can be matched.
PXR9_CHICANG_INDENT GoldRow()
{
    PXR9_CHICANG_INDENT row;
    row.id.Set(L"200001");
    row.code.Set("XAUUSD");
    row.dir = 1;
    row.lots = 0.05;
    row.openprice = 2000.5;
    row.opentime = 1704164645;
    return row;
}

// Time passes only through Advance() and sounds are collected in a list, so a test can run through
// the 60 seconds at once and count what was played.
class FlashTradeShow : public OrderEntrySandbox
{
protected:
    void SetUp() override { ASSERT_TRUE(popup.CreateHidden(nullptr)); }
    void TearDown() override { popup.DestroyWindow(); }

    // The outer size, to be compared with kSize or, after a time-out, with kTimedOutSize.
    [[nodiscard]] CSize WindowSize() const
    {
        CRect window;
        popup.GetWindowRect(&window);
        return window.Size();
    }
    // The popup's message pre-translation sees a key press.
    bool PressKey(UINT key)
    {
        MSG message{};
        message.hwnd = popup.GetSafeHwnd();
        message.message = WM_KEYDOWN;
        message.wParam = key;
        // True means the popup used the key up and the dialog behind it does not get to see it.
        return popup.PreTranslateMessage(&message) != FALSE;
    }
    void PressButton() { popup.SendMessage(CDlgFlashTradeShow::WM_FLASH_BUTTON, CDlgFlashTradeShow::kButtonId, 0); }

    CDlgFlashTradeShow popup;
};

TEST_F(FlashTradeShow, ASubmittedOrderIsShownWhileItWaitsAndASecondOneIsRefused)
{
    EXPECT_FALSE(popup.IsWindowVisible()) << "created hidden";
    // Submit returns 1 when it takes the order and 0 when it refuses it because another one still
    // waits.
    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    EXPECT_TRUE(popup.IsWindowVisible());
    EXPECT_EQ(View::Waiting, popup.GetView());
    EXPECT_EQ(CDlgFlashTradeShow::kSize, WindowSize());
    const std::vector<CString> lines = popup.ShownLines();
    // Stops the test here if a line is missing, since both are read by index below.
    ASSERT_EQ(2U, lines.size());
    EXPECT_EQ(LoadLangText(26884), lines[0]) << "one-click title in trade mode 0";
    // Lots and price are shown with two decimals, so the order's 2000.5 reads @2000.50.
    EXPECT_EQ(CString(L"XAUUSD ") + LoadLangText(8272) + L" 0.05 " + LoadLangText(13856) + L" @2000.50", lines[1]);

    EXPECT_EQ(0, popup.Submit(GoldOrder(2, 0.07))) << "the first order still waits";
    // The refused order was direction 2 with 0.07 lots; direction 1 and 0.05 lots prove that it
    // did not overwrite the waiting one.
    EXPECT_EQ(1, popup.GetSubmittedOrder().dir);
    EXPECT_NEAR(0.05, popup.GetSubmittedOrder().volume, 1e-9);
}

TEST_F(FlashTradeShow, TheProgressTextsCycleUntilTheResultThenTheButtonSaysOkAgain)
{
    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    EXPECT_EQ(CString(L"提交中"), popup.GetButtonText());
    // Three texts, one every 300 ms, then the first again: the fourth step has to show 13828. The
    // text set by Submit itself is not part of the cycle.
    for (const UINT text : {13828U, 13832U, 13836U, 13828U}) {
        Advance(300, 300);
        EXPECT_EQ(LoadLangText(text), popup.GetButtonText()) << text;
    }
    popup.ShowDealResult(nullptr, 4);
    EXPECT_EQ(LoadLangText(7350), popup.GetButtonText());
    // Time for three more steps. If the progress still ran, one of its texts would have replaced
    // the OK text.
    Advance(900, 300);
    EXPECT_EQ(LoadLangText(7350), popup.GetButtonText()) << "the progress stopped";
    // The next order starts the cycle from its first text.
    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    // The first order stopped after four steps, so going on from there would show 13832 here
    // instead of 13828.
    Advance(300, 300);
    EXPECT_EQ(LoadLangText(13828), popup.GetButtonText());
}

TEST_F(FlashTradeShow, NoAnswerWithinSixtySecondsShowsTheTimeOutInTheTallerWindow)
{
    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    // Just short of the limit: 59.9 seconds still wait, and the 0.2 added below make 60.1 and
    // bring the time-out.
    Advance(59'900, 1'000);
    EXPECT_EQ(View::Waiting, popup.GetView());
    EXPECT_TRUE(sounds.empty());
    Advance(200);
    EXPECT_EQ(View::TimedOut, popup.GetView());
    EXPECT_EQ(CDlgFlashTradeShow::kResultTimedOut, popup.GetResult());
    EXPECT_EQ(CDlgFlashTradeShow::kTimedOutSize, WindowSize());
    EXPECT_EQ(1U, sounds.size());
    // Two more limits' worth of time; a timer left running would time out and sound again.
    Advance(120'000, 10'000);
    EXPECT_EQ(1U, sounds.size()) << "the time-out comes once";
    // The next order has the usual size again.
    ASSERT_EQ(1, popup.Submit(GoldOrder(2, 0.01)));
    EXPECT_EQ(CDlgFlashTradeShow::kSize, WindowSize());
}

// A reset ends the wait without a result: no view, no sound and no later time-out. The popup
// itself stays usable for a late answer and for the next order.
TEST_F(FlashTradeShow, AResetHidesThePopupEndsTheWaitAndTheTimeOutNeverFollows)
{
    // The return value tells whether a waiting order was ended, so it is false both before the
    // first order and on a second call.
    EXPECT_FALSE(popup.EndWaitOnReset()) << "no order is out";
    EXPECT_FALSE(popup.IsWindowVisible());

    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    Advance(1'000, 300);
    ASSERT_TRUE(popup.EndWaitOnReset());
    EXPECT_FALSE(popup.IsWindowVisible()) << "nothing of the session before stays in view";
    EXPECT_FALSE(popup.EndWaitOnReset()) << "the wait ended once";

    // Together with the second before the reset, 63 seconds have passed since the order, well
    // beyond the 60-second limit.
    Advance(62'000, 1'000);
    EXPECT_FALSE(popup.IsWindowVisible()) << "the time-out followed the reset";
    EXPECT_TRUE(sounds.empty()) << "no result came";

    // The answer the broker still sends shows; the next order is taken.
    const PXR9_CHICANG_INDENT row = GoldRow();
    // The wait is over already, yet the row must bring the popup back with the fill and play its
    // sound.
    popup.ShowDealResult(&row, 0);
    EXPECT_EQ(View::Filled, popup.GetView());
    EXPECT_TRUE(popup.IsWindowVisible());
    EXPECT_EQ(1U, sounds.size());
    PressButton();
    ASSERT_EQ(1, popup.Submit(GoldOrder(2, 0.02)));
    EXPECT_EQ(View::Waiting, popup.GetView());
}

// The place in the progress cycle is shared by all popups, so one that goes away mid-wait could
// leave the next starting on a later text. Each case ends the wait after one step and then looks
// at a second popup.
TEST_F(FlashTradeShow, APopupGoneWhileItsOrderWaitsLeavesTheNextOneStartingOnTheFirstText)
{
    // Every way a wait ends without the popup's next progress tick.
    struct Case
    {
        const char* name;
        std::function<void(CDlgFlashTradeShow&)> end;
    };
    // The time-out case only lets time pass: with the 300 ms already gone, 60.3 seconds are
    // reached. That is why it needs the fixture and not the popup it is given.
    const Case cases[] = {
        {"destroyed", [](CDlgFlashTradeShow& gone) { gone.DestroyWindow(); }},
        {"timed out", [this](CDlgFlashTradeShow&) { Advance(60'000, 300); }},
        {"reset", [](CDlgFlashTradeShow& gone) { gone.EndWaitOnReset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back what the case before left, so a failure belongs to the case named in the
        // trace.
        ResetProgress();
        {
            // The inner block destroys this popup before the next one is created.
            CDlgFlashTradeShow gone;
            ASSERT_TRUE(gone.CreateHidden(nullptr));
            ASSERT_EQ(1, gone.Submit(GoldOrder(1, 0.05)));
            Advance(300, 300);
            // One step was really taken; without a clean end the next popup would go on with
            // 13832.
            ASSERT_EQ(LoadLangText(13828), gone.GetButtonText());
            c.end(gone);
        }
        CDlgFlashTradeShow next;
        ASSERT_TRUE(next.CreateHidden(nullptr));
        ASSERT_EQ(1, next.Submit(GoldOrder(2, 0.02)));
        Advance(300, 300);
        EXPECT_EQ(LoadLangText(13828), next.GetButtonText());
    }
}

TEST_F(FlashTradeShow, OnlyTheButtonClosesItAndNotWhileTheOrderWaits)
{
    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    // An order is out, so closing here would hide its answer from the trader.
    PressButton();
    EXPECT_TRUE(popup.IsWindowVisible()) << "the button does nothing while waiting";
    popup.ShowDealResult(nullptr, 4);
    // Sent after the result, when the button would close the popup: Enter must still not do so.
    EXPECT_TRUE(PressKey(VK_RETURN)) << "Enter is taken out before the dialog sees it";
    EXPECT_TRUE(popup.IsWindowVisible());
    PressButton();
    EXPECT_FALSE(popup.IsWindowVisible());
}

// The switch silences the playing only. The kind of the last sound is noted for each result, with
// the switch on or off.
TEST_F(FlashTradeShow, TheDealSoundPlaysForEveryResultWhileTheSoundSwitchIsOn)
{
    const PXR9_CHICANG_INDENT row = GoldRow();
    struct Case
    {
        const char* name;
        const PXR9_CHICANG_INDENT* row;
        int result;
        View view;
    };
    const Case cases[] = {
        {"fill", &row, 0, View::Filled},
        {"refusal", nullptr, 134, View::Refused},
        {"time-out", nullptr, CDlgFlashTradeShow::kResultTimedOut, View::TimedOut},
    };
    for (const int enabled : {1, 0}) {
        GetAppMessenger()->m_nSoundEnabled = enabled;
        for (const Case& c : cases) {
            sounds.clear();
            // A value no deal sound has, so the 0 checked below must come from this very result.
            GetAppMessenger()->m_nLastSoundKind = -1;
            // Taken without closing the view before: a popup that shows a result is free for the
            // next order.
            ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05))) << c.name;
            popup.ShowDealResult(c.row, c.result);
            EXPECT_EQ(c.view, popup.GetView()) << c.name;
            EXPECT_EQ(0, GetAppMessenger()->m_nLastSoundKind) << c.name << ": the deal sound's kind";
            ASSERT_EQ(enabled == 1 ? 1U : 0U, sounds.size()) << c.name << " with the switch " << enabled;
            if (enabled == 1) {
                // Searched for within the text, so the folder in front of the file name does not
                // matter.
                EXPECT_GE(sounds[0].Find(L"sound/deal_build.wav"), 0);
            }
        }
    }
}

// The fill arrives in two parts: first the acceptance, shown with the broker's copy of the order,
// then the position row, which replaces those figures. Both belong to one deal, so one sound has
// to be enough.
TEST_F(FlashTradeShow, TheBrokersAcceptanceShowsTheFillAndItsPositionCompletesItWithoutASecondSound)
{
    ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
    PXR9_DATA_ORDER answered = GoldOrder(1, 0.05);
    answered.id = 100001;
    answered.posid = 200001;
    // Has to come before the result: the acceptance brings no row, and the popup then builds the
    // shown one from this copy.
    popup.SetAnsweredOrder(answered);
    popup.ShowDealResult(nullptr, 0);
    EXPECT_EQ(View::Filled, popup.GetView());
    // The copy's posid 200001 has become the row's id, as text.
    EXPECT_EQ(CString(L"200001"), CString(popup.GetRow().id.Get().c_str()));
    const auto followed = popup.FollowedOrder();
    ASSERT_TRUE(followed.has_value()) << "the popup waits for the position";
    EXPECT_EQ(200001U, followed->positionId);

    PXR9_CHICANG_INDENT row = GoldRow();
    row.openprice = 2000.7; // the broker's fill price
    // The same order's second result, this time with a row: its price of 2000.7 takes the place of
    // the 2000.5 shown so far.
    popup.ShowDealResult(&row, 0);
    EXPECT_NEAR(2000.7, popup.GetRow().openprice, 1e-9);
    // With the position here there is nothing left to follow.
    EXPECT_FALSE(popup.FollowedOrder().has_value());
    EXPECT_EQ(1U, sounds.size());
}

// Answers no honest server sends: broken figures and times, over-long or unknown products, result
// codes at the ends of their range. Each ends the wait on a page that paints and shows no broken
// figure ("nan", "inf"), and the popup takes the next order.
TEST_F(FlashTradeShow, HostileAnswersEndTheWaitOnAPageWithoutBrokenFigures)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::string longCode(4000, 'X');
    struct Figures
    {
        const char* name;
        double lots;
        double price;
        std::int64_t time;
        std::string code;
    };
    // Lots, price, time and product code, in this order. Each set goes in twice below, since the
    // figures can reach the popup by two paths.
    const Figures figures[] = {
        {"not a number", kNaN, kNaN, -1, "XAUUSD"},  {"infinities", -kInfinity, kInfinity, LLONG_MIN, "XAUUSD"},
        {"huge", 1e300, 1e300, LLONG_MAX, longCode}, {"unknown product", 0.05, 2000.5, 0, "NOSUCH"},
        {"no product", 0.05, 2000.5, 0, ""},
    };
    // Three things have to hold for a page: the expected view, a window that can be grabbed as a
    // picture, and no line with a broken figure.
    const auto expectReadable = [&](const std::string& name, View view) {
        EXPECT_EQ(view, popup.GetView()) << name;
        EXPECT_FALSE(gui::GrabWindow(popup).isNull()) << name;
        for (const CString& line : popup.ShownLines()) {
            // The search runs on UTF-8 bytes; the two words are plain ASCII, so Chinese text
            // around them does not disturb it.
            const std::string text = line.ToUtf8();
            EXPECT_EQ(std::string::npos, text.find("nan")) << name << ": " << text;
            EXPECT_EQ(std::string::npos, text.find("inf")) << name << ": " << text;
        }
    };
    for (const Figures& hostile : figures) {
        // As the position row of the fill.
        ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05))) << hostile.name;
        PXR9_CHICANG_INDENT row = GoldRow();
        row.lots = hostile.lots;
        row.openprice = hostile.price;
        row.opentime = hostile.time;
        row.code.Set(hostile.code);
        popup.ShowDealResult(&row, 0);
        expectReadable(std::string(hostile.name) + " row", View::Filled);
        // Hides the finished page, so the next Submit has to show the popup again.
        PressButton();

        // As the broker's copy of the order, before its position.
        ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05))) << hostile.name;
        PXR9_DATA_ORDER answered = GoldOrder(1, hostile.lots);
        answered.id = 100001;
        answered.posid = 200001;
        answered.price = hostile.price;
        answered.time = hostile.time;
        answered.symbol.Set(std::wstring(hostile.code.begin(), hostile.code.end()));
        popup.SetAnsweredOrder(answered);
        // No row here, so the figures shown have to come from the copy set just before.
        popup.ShowDealResult(nullptr, 0);
        expectReadable(std::string(hostile.name) + " copy", View::Filled);
        PressButton();
    }
    // Both ends of the int range and values near 0; 0 itself is left out because it means a fill.
    // The code must also come back unchanged from GetResult().
    for (const int result : {INT_MIN, -1, 1, 99999, INT_MAX}) {
        ASSERT_EQ(1, popup.Submit(GoldOrder(2, 0.02))) << result;
        popup.ShowDealResult(nullptr, result);
        expectReadable("result " + std::to_string(result), View::Refused);
        EXPECT_EQ(result, popup.GetResult());
        PressButton();
    }
}

TEST_F(FlashTradeShow, EachViewReadsInBothThemesAndLanguages)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const int language : {0, 2}) {
            // Set before the popup is told to apply it, because ApplySkin and ApplyLanguage take
            // no arguments.
            UseLook(theme, language);
            popup.ApplySkin();
            popup.ApplyLanguage();
            const std::string look = std::string(theme == 1 ? "light" : "dark") + (language == 2 ? "-en" : "");
            const PXR9_CHICANG_INDENT row = GoldRow();
            const struct
            {
                const char* name;
                const PXR9_CHICANG_INDENT* row;
                int result; // kStillWaiting or the result shown
            } views[] = {{"waiting", nullptr, kStillWaiting},
                         {"filled", &row, 0},
                         {"refused", nullptr, 134},
                         {"timed-out", nullptr, CDlgFlashTradeShow::kResultTimedOut}};
            for (const auto& view : views) {
                // The view before ends (an order still waiting keeps the popup busy) and hides.
                static_cast<void>(popup.EndWaitOnReset());
                ASSERT_EQ(1, popup.Submit(GoldOrder(1, 0.05)));
                // The button tells of the submission in the interface language.
                EXPECT_EQ(CString(language == 0 ? L"提交中" : L"Submitting"), popup.GetButtonText()) << look;
                if (view.result != kStillWaiting)
                    popup.ShowDealResult(view.row, view.result);
                // Named after view, theme and language, such as flash-filled-light-en, so no
                // picture overwrites another.
                const QImage picture = SavePicture(popup, std::string("flash-") + view.name + "-" + look);
                ASSERT_FALSE(picture.isNull());
                // The title line reads against the background (the picture has the screen's density).
                const double ratio = picture.devicePixelRatio();
                // Turns a position in the window into one in the picture: at a density of 1.5, 30
                // becomes 45. Fractions are cut off.
                const auto at = [ratio](int logical) { return static_cast<int>(logical * ratio); };
                const int x = popup.ShownLines().empty() ? 0 : popup.kSize.cx / 3 - 25;
                // The box covers heights 30 to 54, where the title stands; the background colour
                // is taken 40 to the left and at height 60, outside it. The least number of
                // differing pixels grows with the density too.
                EXPECT_GT(ContrastingPixels(picture, QRect(at(x), at(30), at(200), at(24)), QPoint(at(x - 40), at(60))),
                          at(30))
                    << view.name << " " << look;
            }
        }
    }
}

} // namespace
} // namespace pxr9::orders::testing
