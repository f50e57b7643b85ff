#pragma once
// The application-level keyboard handling. While the main frame is the active window, every key
// press is named with its modifiers and looked up in the user's hot-key list; a found hot key is
// dispatched to the active business pane, the main view or the main window as a posted command,
// and other keys are forwarded to the active pane as a posted key-down marked with lParam 1; a
// letter or digit that is no hot key also opens the keyboard wizard. F10 and Alt+R never reach
// the system. UI thread only.

#include "app/HotKeyText.h"
#include "workspace/PageRecords.h"
#include "workspace/WorkspaceMessages.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

class CWnd;

namespace pxr9::app {

// The frame's command that opens the system settings and the hot-key dialog.
inline constexpr UINT ID_SYSTEM_SETTINGS = 32933;
inline constexpr UINT ID_HOTKEY_SETTINGS = 32936;

struct ActivePane
{
    CWnd* window = nullptr;
    int kind = 0;
};

// Where the hot keys go.
struct HotKeyTargets
{
    CWnd* mainWindow = nullptr;
    // The window that holds the pages (the main view's new-order command goes there).
    CWnd* mainView = nullptr;
    ActivePane pane;
    // Opens the keyboard wizard with a typed character; empty when there is none.
    std::function<void(wchar_t typed)> openKeyWizard;
};

// The character a key press opens the keyboard wizard with, 0 for none: a letter or a digit
// without Ctrl or Alt, and no main-block digit typed with Shift. A numeric-pad digit (the desktop
// gives it only while Num Lock is on) counts as the same digit of the main block.
[[nodiscard]] wchar_t KeyWizardCharacter(UINT key, KeyModifiers modifiers);

// Posts what the hot-key command index stands for; nothing for an index without an action or a
// target that does not exist (a chart command without an active chart page).
void DispatchHotKey(int index, const HotKeyTargets& targets);

class CHotKeyFilter final
{
public:
    using TargetSource = std::function<HotKeyTargets()>;

    explicit CHotKeyFilter(TargetSource targets) : m_targets(std::move(targets)) {}

    // The application's pre-translation of one input message; true drops it.
    bool PreTranslate(MSG& msg);

private:
    [[nodiscard]] bool IsTypingInPane(const MSG& msg, const ActivePane& pane) const;
    [[nodiscard]] static bool KeepsKeyFromPane(const MSG& msg);
    [[nodiscard]] static bool IsTypingInGridCell(const MSG& msg);

    TargetSource m_targets;
};

} // namespace pxr9::app
