#include "app/HotKeyDispatch.h"

#include "app/HotKeyText.h"
#include "workspace/FloatingToolbar.h"

#include "foundation/ConfigHotKeys.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Wnd.h"
#include "ui/GridCtrl.h"
#include "ui/TradeCombobox.h"

#include <algorithm>
#include <array>

namespace pxr9::app {
namespace {

enum class HotKeyTarget
{
    ChartPage,   // a command to the active pane when it is a chart page
    MainWindow,  // a command to the main window
    MainView,    // a command to the main view
    EnterToPane, // the Enter key to the active pane, marked as forwarded
    PaneToggle,  // the active pane asks to be maximised or restored
    CloseFrame,  // WM_CLOSE to the main window
};

struct HotKeyAction
{
    int index;
    HotKeyTarget target;
    UINT command;
};

constexpr std::array kActions = {
    HotKeyAction{1, HotKeyTarget::ChartPage, 33231},   HotKeyAction{2, HotKeyTarget::ChartPage, 32891},
    HotKeyAction{3, HotKeyTarget::ChartPage, 50243},   HotKeyAction{4, HotKeyTarget::ChartPage, 32890},
    HotKeyAction{5, HotKeyTarget::ChartPage, 32889},   HotKeyAction{6, HotKeyTarget::ChartPage, 32888},
    HotKeyAction{7, HotKeyTarget::ChartPage, 32892},   HotKeyAction{8, HotKeyTarget::ChartPage, 50244},
    HotKeyAction{9, HotKeyTarget::ChartPage, 50245},   HotKeyAction{10, HotKeyTarget::ChartPage, 32896},
    HotKeyAction{11, HotKeyTarget::ChartPage, 32897},  HotKeyAction{12, HotKeyTarget::ChartPage, 32898},
    HotKeyAction{13, HotKeyTarget::ChartPage, 32899},  HotKeyAction{16, HotKeyTarget::MainWindow, ID_SYSTEM_SETTINGS},
    HotKeyAction{17, HotKeyTarget::ChartPage, 33324},  HotKeyAction{18, HotKeyTarget::ChartPage, 33325},
    HotKeyAction{19, HotKeyTarget::ChartPage, 33326},  HotKeyAction{20, HotKeyTarget::ChartPage, 33327},
    HotKeyAction{21, HotKeyTarget::ChartPage, 33328},  HotKeyAction{22, HotKeyTarget::ChartPage, 33365},
    HotKeyAction{23, HotKeyTarget::ChartPage, 33370},  HotKeyAction{24, HotKeyTarget::ChartPage, 33369},
    HotKeyAction{25, HotKeyTarget::ChartPage, 33371},  HotKeyAction{27, HotKeyTarget::MainWindow, 33333},
    HotKeyAction{28, HotKeyTarget::MainWindow, 33454}, HotKeyAction{29, HotKeyTarget::ChartPage, 33442},
    HotKeyAction{30, HotKeyTarget::EnterToPane, 0},    HotKeyAction{33, HotKeyTarget::PaneToggle, 0},
    HotKeyAction{34, HotKeyTarget::ChartPage, 33479},  HotKeyAction{35, HotKeyTarget::MainWindow, 33237},
    HotKeyAction{37, HotKeyTarget::MainView, 33763},   HotKeyAction{38, HotKeyTarget::MainWindow, 33722},
    HotKeyAction{39, HotKeyTarget::MainWindow, 33723}, HotKeyAction{40, HotKeyTarget::MainWindow, 33226},
    HotKeyAction{45, HotKeyTarget::MainWindow, 33732}, HotKeyAction{50, HotKeyTarget::ChartPage, 33232},
    HotKeyAction{51, HotKeyTarget::ChartPage, 32051}, // the chart page's full-page tick list
    HotKeyAction{52, HotKeyTarget::MainWindow, 33210}, HotKeyAction{53, HotKeyTarget::CloseFrame, 0},
    HotKeyAction{54, HotKeyTarget::MainWindow, 32974}, HotKeyAction{55, HotKeyTarget::ChartPage, 32975},
    HotKeyAction{56, HotKeyTarget::ChartPage, 32976},  HotKeyAction{57, HotKeyTarget::ChartPage, 32971},
};

constexpr UINT kKeyR = 82;

bool HasWindow(const CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr;
}

void PostCommand(CWnd* window, UINT command)
{
    if (HasWindow(window))
        window->PostMessage(WM_COMMAND, command, 0);
}

bool IsDown(int key)
{
    return GetKeyState(key) < 0;
}

KeyModifiers CurrentModifiers()
{
    return {.control = IsDown(VK_CONTROL), .shift = IsDown(VK_SHIFT), .alt = IsDown(VK_MENU)};
}

} // namespace

wchar_t KeyWizardCharacter(UINT key, KeyModifiers modifiers)
{
    if (modifiers.control || modifiers.alt)
        return 0;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<wchar_t>(L'0' + (key - VK_NUMPAD0));
    if (key >= '0' && key <= '9')
        return modifiers.shift ? 0 : static_cast<wchar_t>(key);
    if (key >= 'A' && key <= 'Z')
        return static_cast<wchar_t>(key);
    return 0;
}

void DispatchHotKey(int index, const HotKeyTargets& targets)
{
    const auto* action = std::find_if(kActions.begin(), kActions.end(),
                                      [index](const HotKeyAction& candidate) { return candidate.index == index; });
    if (action == kActions.end())
        return;
    CWnd* pane = targets.pane.window;
    switch (action->target) {
    case HotKeyTarget::ChartPage:
        if (targets.pane.kind == kPaneChart)
            PostCommand(pane, action->command);
        break;
    case HotKeyTarget::MainWindow:
        PostCommand(targets.mainWindow, action->command);
        break;
    case HotKeyTarget::MainView:
        PostCommand(targets.mainView, action->command);
        break;
    case HotKeyTarget::EnterToPane:
        if (HasWindow(pane))
            pane->PostMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMark);
        break;
    case HotKeyTarget::PaneToggle:
        if (HasWindow(pane))
            pane->PostMessage(WM_PANE_COMMAND, kPaneCaptionCommand, 0);
        break;
    case HotKeyTarget::CloseFrame:
        if (HasWindow(targets.mainWindow))
            targets.mainWindow->PostMessage(WM_CLOSE, 0, 0);
        break;
    }
}

bool CHotKeyFilter::PreTranslate(MSG& msg)
{
    const HotKeyTargets targets = m_targets();
    CWnd* active = CWnd::GetActiveWindow();
    if (!HasWindow(targets.mainWindow) || active == nullptr)
        return false;
    // Keys act while the main window is active, or the floating toolbar of the full-screen mode or
    // a tip window over it.
    if (active != targets.mainWindow && dynamic_cast<CFloatingToolbar*>(active) == nullptr &&
        dynamic_cast<CToolTipCtrl*>(active) == nullptr)
        return false;
    if (!targets.mainWindow->IsWindowVisible())
        return false;
    if (IsDown(VK_MENU) && msg.wParam == kKeyR)
        return true;
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const UINT key = static_cast<UINT>(msg.wParam);
    if (!HasWindow(targets.pane.window) || IsTypingInPane(msg, targets.pane))
        return false;
    const CString name = MakeHotKeyName(key, CurrentModifiers());
    const int index = pxr9::foundation::CurrentHotKeys().FindHotKeyCommand(name);
    const bool typingInGridCell = IsTypingInGridCell(msg);
    if (index != 0) {
        DispatchHotKey(index, targets);
    } else if (key != VK_ESCAPE && msg.lParam != kForwardedKeyMark && !KeepsKeyFromPane(msg) && !typingInGridCell) {
        targets.pane.window->PostMessage(WM_KEYDOWN, key, kForwardedKeyMark);
    }
    if (index == 0 && msg.lParam != kForwardedKeyMark && !typingInGridCell && targets.openKeyWizard) {
        if (const wchar_t typed = KeyWizardCharacter(key, CurrentModifiers()); typed != 0)
            targets.openKeyWizard(typed);
    }
    if (key == VK_F10)
        return true;
    // Alt+F4 acts only through its hot key, never through the system as well.
    return msg.message == WM_SYSKEYDOWN && name == L"ALT+F4";
}

bool CHotKeyFilter::IsTypingInPane(const MSG& msg, const ActivePane& pane) const
{
    // Edit fields inside a pane keep every key, and so do the trade boxes of the quick-trade tiles
    // (their volume box takes typed lots); a grid's own trade boxes follow the grid's rules.
    const CWnd* target = CWnd::FromHandle(msg.hwnd);
    if (target == nullptr || !pane.window->IsChild(target))
        return false;
    return dynamic_cast<const CEdit*>(target) != nullptr ||
           (dynamic_cast<const CTradeCombobox*>(target) != nullptr &&
            dynamic_cast<const CGridCtrl*>(target->GetParent()) == nullptr);
}

bool CHotKeyFilter::IsTypingInGridCell(const MSG& msg)
{
    // A cell edited in a drop-down (the quote board's quick-trade lots) takes the typed keys in the
    // drop-down's edit field or in the drop-down itself, while the grid edits its current cell.
    const CWnd* target = CWnd::FromHandle(msg.hwnd);
    if (target == nullptr)
        return false;
    const CWnd* box = dynamic_cast<const CTradeCombobox*>(target) != nullptr ? target : target->GetParent();
    if (box == nullptr || dynamic_cast<const CTradeCombobox*>(box) == nullptr)
        return false;
    const auto* grid = dynamic_cast<const CGridCtrl*>(box->GetParent());
    if (grid == nullptr)
        return false;
    const CCellID current = grid->GetFocusCell();
    const CGridCellBase* cell = grid->GetCell(current.row, current.col);
    return cell != nullptr && cell->IsEditing();
}

bool CHotKeyFilter::KeepsKeyFromPane(const MSG& msg)
{
    // A grid moves its own selection with Up and Down.
    const UINT key = static_cast<UINT>(msg.wParam);
    return (key == VK_UP || key == VK_DOWN) && dynamic_cast<const CGridCtrl*>(CWnd::FromHandle(msg.hwnd)) != nullptr;
}

} // namespace pxr9::app
