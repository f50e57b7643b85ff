// The application-level keyboard handling: keys pressed in the active main window reach the
// commands of the user's hot-key list, other keys are forwarded to the active pane once, F10 and
// Alt+R never reach the system, and nothing happens while another window is active.

#include "app/HotKeyDispatch.h"
#include "workspace/FloatingToolbar.h"
#include "app/tests/FrameKeyHandling.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/AppPreTranslate.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Wnd.h"
#include "ui/GridCtrl.h"
#include "ui/GridCellCombo.h"
#include "ui/LangPublic.h"
#include "ui/TradeCombobox.h"

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

struct Posted
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records the commands, keys and pane requests it receives.
class RecordingWnd : public CWnd
{
public:
    std::vector<Posted> received;

    [[nodiscard]] std::vector<Posted> Of(UINT message) const
    {
        std::vector<Posted> matching;
        for (const Posted& item : received)
            if (item.message == message)
                matching.push_back(item);
        return matching;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_KEYDOWN || message == WM_CLOSE || message == WM_PANE_COMMAND)
            received.push_back({message, wParam, lParam});
        if (message == WM_CLOSE)
            return 0; // the test frame stays
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HotKeyDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->LoadHotKeys(); // the default list
        frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        pane.Create(nullptr, L"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1);
        pxr9::gui::SetApplicationPreTranslate([this](MSG& msg) { return filter.PreTranslate(msg); });
        Activate(frame);
    }

    void TearDown() override
    {
        pxr9::gui::SetApplicationPreTranslate({});
        pane.DestroyWindow();
        frame.DestroyWindow();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    static void Activate(CWnd& window) { testing::ActivateWindow(window); }

    // A key press and release on the pane, as the keyboard delivers it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        testing::PressKey(pane.GetWidget(), key, modifiers, text);
    }

    testing::ShellTestFolder folder_{"pxr9-hotkeys"};
    RecordingWnd frame;
    RecordingWnd pane;
    int paneKind = kPaneQuoteBoard;
    std::wstring wizardTyped; // the characters the keyboard wizard was opened with
    CHotKeyFilter filter{[this] {
        return HotKeyTargets{&frame, &pane, {&pane, paneKind}, [this](wchar_t typed) { wizardTyped += typed; }};
    }};
};

TEST(KeyWizardCharacter, LettersAndDigitsOpenTheWizardUnlessAModifierMakesThemSomethingElse)
{
    struct Case
    {
        const char* name;
        UINT key;
        KeyModifiers modifiers;
        wchar_t expected;
    };
    const Case cases[] = {
        {"digit", '6', {}, L'6'},
        {"letter", 'A', {}, L'A'},
        {"letter with Shift", 'A', {.shift = true}, L'A'},
        {"main-block digit with Shift types a sign", '6', {.shift = true}, 0},
        {"numeric-pad digit", VK_NUMPAD0 + 6, {}, L'6'},
        {"numeric-pad digit with Shift", VK_NUMPAD0 + 6, {.shift = true}, L'6'},
        {"with Ctrl", 'A', {.control = true}, 0},
        {"with Alt", '6', {.alt = true}, 0},
        {"function key", VK_F5, {}, 0},
        {"Enter", VK_RETURN, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, KeyWizardCharacter(c.key, c.modifiers)) << c.name;
}

TEST_F(HotKeyDispatchTest, ALetterOrDigitThatIsNoHotKeyOpensTheKeyboardWizardOnce)
{
    paneKind = kPaneChart;
    Press(Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    Press(Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"));
    Press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Press(Qt::Key_1, Qt::ControlModifier); // a hot key (intraday chart)
    Press(Qt::Key_F5);
    EXPECT_EQ(L"66X", wizardTyped) << "the forwarded copies open nothing again";
}

TEST_F(HotKeyDispatchTest, MainWindowHotKeysPostTheirCommands)
{
    Press(Qt::Key_F12);
    Press(Qt::Key_O, Qt::ControlModifier);
    Press(Qt::Key_F11);
    const std::vector<Posted> commands = frame.Of(WM_COMMAND);
    ASSERT_EQ(3u, commands.size());
    EXPECT_EQ(33722u, commands[0].wParam); // account information
    EXPECT_EQ(ID_SYSTEM_SETTINGS, commands[1].wParam);
    EXPECT_EQ(33226u, commands[2].wParam); // full screen
    EXPECT_EQ(0, commands[0].lParam);
}

TEST_F(HotKeyDispatchTest, ChartHotKeysActOnlyOnAChartPage)
{
    Press(Qt::Key_1, Qt::ControlModifier); // intraday chart
    EXPECT_TRUE(pane.Of(WM_COMMAND).empty()) << "a quote board takes no chart command";
    paneKind = kPaneChart;
    Press(Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(1u, pane.Of(WM_COMMAND).size());
    EXPECT_EQ(33232u, pane.Of(WM_COMMAND).front().wParam);
}

TEST_F(HotKeyDispatchTest, PaneHotKeysAndOtherKeysReachTheActivePaneOnce)
{
    Press(Qt::Key_F5);                                     // the Enter key to the pane
    Press(Qt::Key_F7);                                     // maximise or restore
    Press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")); // no hot key: forwarded
    const std::vector<Posted> keys = pane.Of(WM_KEYDOWN);
    // Each forwarded key arrives marked with lParam 1; the original key presses arrive as well.
    std::vector<Posted> forwarded;
    for (const Posted& key : keys)
        if (key.lParam == 1)
            forwarded.push_back(key);
    ASSERT_EQ(2u, forwarded.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_RETURN), forwarded[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>('Q'), forwarded[1].wParam);
    EXPECT_EQ(1u, pane.Of(WM_PANE_COMMAND).size());
}

// A quick-trade tile's volume box takes typed lots: digits and Enter stay in it, as in an edit field,
// and open neither the keyboard wizard nor a hot key's command.
TEST_F(HotKeyDispatchTest, KeysTypedIntoATilesVolumeBoxStayInIt)
{
    CTradeCombobox volume;
    ASSERT_TRUE(volume.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 90, 30), &pane, 7));
    Activate(frame);
    testing::PressKey(volume.GetWidget(), Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    testing::PressKey(volume.GetWidget(), Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    testing::PressKey(volume.GetWidget(), Qt::Key_F12);
    EXPECT_EQ(L"", wizardTyped) << "the keyboard wizard opened";
    EXPECT_TRUE(frame.Of(WM_COMMAND).empty()) << "a hot key acted";
    for (const Posted& key : pane.Of(WM_KEYDOWN))
        EXPECT_NE(1, key.lParam) << "a key was forwarded to the pane";
    volume.DestroyWindow();
}

// The quote board's quick-trade quantity cell is edited in a drop-down laid over the grid: the lots
// typed into it stay there, whether its edit field or the box itself has the keyboard.
TEST_F(HotKeyDispatchTest, KeysTypedIntoAGridsDropDownCellStayInIt)
{
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &pane, 5));
    grid.SetColumnCount(2);
    grid.SetRowCount(3);
    for (int row = 0; row < 3; ++row)
        grid.SetRowHeight(row, 20);
    for (int col = 0; col < 2; ++col)
        grid.SetColumnWidth(col, 80);
    auto lots = std::make_unique<CGridCellCombo>();
    lots->SetText(L"1");
    lots->SetOptions({L"1", L"2"});
    CGridCellCombo* cell = lots.get();
    grid.SetCell(1, 1, std::move(lots));
    cell->SetNumericEdit(TRUE, nullptr, FALSE, nullptr);
    grid.SetFocusCell(1, 1);
    grid.OnEditCell(1, 1, CPoint(-1, -1), VK_LBUTTON);
    CWnd* edit = cell->GetEditWnd();
    ASSERT_NE(nullptr, edit) << "the cell is edited in its drop-down";
    Activate(frame);
    for (CWnd* typedInto : {edit, edit->GetParent()}) {
        testing::PressKey(typedInto->GetWidget(), Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        testing::PressKey(typedInto->GetWidget(), Qt::Key_Up);
    }
    EXPECT_EQ(L"", wizardTyped) << "the keyboard wizard opened";
    for (const Posted& key : pane.Of(WM_KEYDOWN))
        EXPECT_NE(1, key.lParam) << "key " << key.wParam << " was forwarded to the pane";
}

TEST_F(HotKeyDispatchTest, EscapeIsNotForwardedAndF10AndAltRNeverReachTheWindows)
{
    Press(Qt::Key_Escape);
    Press(Qt::Key_F10);
    Press(Qt::Key_R, Qt::AltModifier);
    for (const Posted& key : pane.Of(WM_KEYDOWN)) {
        // F10 reaches the pane only as the forwarded copy; the key itself never reaches the system.
        EXPECT_FALSE(key.wParam == VK_F10 && key.lParam != 1) << "F10 is dropped";
        EXPECT_NE(static_cast<WPARAM>('R'), key.wParam) << "Alt+R is dropped";
        EXPECT_FALSE(key.wParam == VK_ESCAPE && key.lParam == 1) << "Escape is not forwarded";
    }
}

TEST_F(HotKeyDispatchTest, AltF4PostsOneCloseToTheMainWindow)
{
    Press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(1u, frame.Of(WM_CLOSE).size());
}

TEST_F(HotKeyDispatchTest, ANewKeyFromTheSettingsActsAtOnce)
{
    for (const std::shared_ptr<HotKeyRecord>& record : CConfig::GetInstance()->GetHotKeyList())
        if (record->nId == 38)
            record->SetKeys(L"CTRL+F12");
    Press(Qt::Key_F12);
    EXPECT_TRUE(frame.Of(WM_COMMAND).empty());
    Press(Qt::Key_F12, Qt::ControlModifier);
    ASSERT_EQ(1u, frame.Of(WM_COMMAND).size());
    EXPECT_EQ(33722u, frame.Of(WM_COMMAND).front().wParam);
}

TEST_F(HotKeyDispatchTest, NothingActsWhileAnotherWindowIsActive)
{
    RecordingWnd popup;
    popup.CreateEx(0, nullptr, L"popup", WS_POPUP | WS_VISIBLE, CRect(500, 0, 700, 100), nullptr, 0);
    Activate(popup);
    Press(Qt::Key_F12);
    Press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    EXPECT_TRUE(frame.Of(WM_COMMAND).empty());
    for (const Posted& key : pane.Of(WM_KEYDOWN))
        EXPECT_NE(1, key.lParam) << "no key is forwarded";
    popup.DestroyWindow();
}

// The full-screen mode's floating toolbar (or a tip over it) may be the active window: the keys
// act as over the main window.
TEST_F(HotKeyDispatchTest, KeysActWhileTheFloatingToolbarIsActive)
{
    CFloatingToolbar bar;
    ASSERT_TRUE(bar.Init(&pane));
    bar.ShowWindow(SW_SHOW);
    Activate(bar);
    ASSERT_EQ(&bar, CWnd::GetActiveWindow());
    Press(Qt::Key_F12);
    ASSERT_EQ(1u, frame.Of(WM_COMMAND).size());
    EXPECT_EQ(33722u, frame.Of(WM_COMMAND).front().wParam);
}

} // namespace
} // namespace pxr9::app
