#pragma once
// WindowToolTip: the tool tip of one window as the toolkit's controls use it. The window is the
// only tool (id 0, its whole client area); the tip shows whether or not the owner is active, wraps
// its lines at 200 pixels and waits the owner's delay before it shows. The owner relays its input
// messages from PreTranslateMessage. Until Init creates it, every operation does nothing. UI thread.

#include "platform/core/CString.h"

#include <memory>

class CToolTipCtrl;
class CWnd;
struct MSG;

namespace pxr9::ui {

class WindowToolTip final
{
public:
    static constexpr int kMaxTipWidth = 200;

    WindowToolTip();
    ~WindowToolTip();
    WindowToolTip(const WindowToolTip&) = delete;
    WindowToolTip& operator=(const WindowToolTip&) = delete;

    // Creates the tip for the owner on first use, else replaces its text; then sets the automatic
    // delay (the wait before the tip shows). False when the owner has no window.
    bool Init(CWnd& owner, const CString& text, int delayMs);
    [[nodiscard]] bool Exists() const;
    [[nodiscard]] CString GetText(CWnd& owner) const;
    void SetText(CWnd& owner, const CString& text);
    // Reads the tool's text back and sets it again, so a tip that shows follows a changed text.
    void RefreshText(CWnd& owner);
    // Passes an input message on to the tip (mouse moves start its wait, presses hide it).
    void Relay(MSG* msg);
    // The tip control, null until Init created it.
    [[nodiscard]] CToolTipCtrl* Control() const { return m_tip.get(); }

private:
    std::unique_ptr<CToolTipCtrl> m_tip;
};

} // namespace pxr9::ui
