// The main trading dialog's window procedure: closing, notice pop-ups and WM_COPYDATA commands.

#include "SessionTestSupport.h"

#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::trading::session::testing {
namespace {

using DialogMessages = BrokerFixture;

TEST_F(DialogMessages, WmCloseClosesTheDialogWhateverItsWParamCarries)
{
    StartModule();
    const HWND dialog = Dialog().GetSafeHwnd();
    // The popup's cancel posts WM_CLOSE with 0; any other value is not a pointer either.
    ::PostMessage(dialog, WM_CLOSE, 0x1234, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }));
    EXPECT_TRUE(neighbours.closedPopups.empty());
}

TEST_F(DialogMessages, WmPushCloseHandsThePopupHandleToTheRegistry)
{
    StartModule();
    RecordingWindow popup;
    ::PostMessage(Dialog().GetSafeHwnd(), WM_PUSH_CLOSE, reinterpret_cast<WPARAM>(popup.Handle()), 0);
    ASSERT_TRUE(PumpUntil([&] { return neighbours.closedPopups.size() == 1; }));
    EXPECT_EQ(popup.Handle(), neighbours.closedPopups.front());
    EXPECT_TRUE(::IsWindow(Dialog().GetSafeHwnd()));
}

TEST_F(DialogMessages, CopyDataCommandsAreTakenOnlyFromWindowsOfThisProcess)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", [&] {
        SessionNeighbours given;
        given.shell = &neighbours;
        return given;
    }());
    COPYDATASTRUCT command{3, 0, nullptr}; // "not logged in" notice
    const HWND dialog = Dialog().GetSafeHwnd();

    EXPECT_FALSE(::SendMessage(dialog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&command)));
    EXPECT_FALSE(::SendMessage(dialog, WM_COPYDATA, 0x7777, reinterpret_cast<LPARAM>(&command)));
    Settle();
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlg"));

    EXPECT_TRUE(::SendMessage(dialog, WM_COPYDATA, reinterpret_cast<WPARAM>(loginWindow.Handle()),
                              reinterpret_cast<LPARAM>(&command)));
    ASSERT_TRUE(PumpUntil([&] { return neighbours.Count("ShowMessageDlg") == 1; }));
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg " + LangText(10697).ToUtf8()));
}

TEST_F(DialogMessages, CopyDataCommandOneShowsTheDialogOnlyWhenHidden)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real");
    COPYDATASTRUCT show{1, 0, nullptr};
    const HWND dialog = Dialog().GetSafeHwnd();
    EXPECT_FALSE(Dialog().IsWindowVisible());
    ::SendMessage(dialog, WM_COPYDATA, reinterpret_cast<WPARAM>(loginWindow.Handle()), reinterpret_cast<LPARAM>(&show));
    EXPECT_TRUE(Dialog().IsWindowVisible());
    CRect placed;
    Dialog().GetWindowRect(&placed);
    EXPECT_EQ(50, placed.top);
}

TEST_F(DialogMessages, ASecondStartRestartsInPlaceAndConnectsOnlyWhenAsked)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real");
    CBrasswickerDlg* first = GetTradeDialog();
    const HWND window = first->GetSafeHwnd();
    Settle();
    EXPECT_EQ(kChannelIdle, first->Channels().State(0));

    StartTradeModule(nullptr, L"80001", L"123456", 0, true, L"Real");
    EXPECT_EQ(first, GetTradeDialog());
    EXPECT_EQ(window, GetTradeDialog()->GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; }));
}

TEST_F(DialogMessages, TheModuleLanguageSelectsTheUrlMode)
{
    const int expected[] = {2, 3, 1};
    for (int language = 0; language < 3; ++language) {
        StartTradeModule(nullptr, L"80001", L"123456", language, false, L"Real");
        EXPECT_EQ(expected[language], GetTradeUrlMode()) << "language " << language;
    }
}

} // namespace
} // namespace pxr9::trading::session::testing
