#pragma once
// CToolTipCtrl: a tip window that shows a short text for a tool, a rectangle of a window or a
// whole window. The tip appears below the cursor once the mouse has rested on a tool for the
// initial delay (the reshow delay when it moves on from a shown tip), and goes away after the
// automatic-pop delay, when the mouse leaves the tool or when a button is pressed. The tip learns
// where the mouse is from the messages its owner relays (RelayEvent, usually from
// PreTranslateMessage, as in MFC) or, for tools added with TTF_SUBCLASS, by watching the tool's
// window itself. The delays run on the clock of platform/core, so tests advance a ManualClock.
// Texts that look like HTML are shown as rich text, others as plain text with their line breaks
// (see TipContent). The TTM_* messages act as the member functions do. Every tip shows whether or
// not its owner is active (as with TTS_ALWAYSTIP).

#include "platform/gui/ControlTypes.h"
#include "platform/gui/TipToolSet.h"
#include "platform/gui/Wnd.h"

#include <memory>
#include <optional>

namespace pxr9::gui::detail {
class TipContent;
} // namespace pxr9::gui::detail

struct TOOLINFO
{
    UINT cbSize;
    UINT uFlags; // TTF_IDISHWND, TTF_SUBCLASS
    HWND hwnd;   // the window that holds the tool
    UINT_PTR uId;
    RECT rect; // in hwnd's client coordinates
    HINSTANCE hinst;
    LPTSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using TTTOOLINFO = TOOLINFO;
using LPTOOLINFO = TOOLINFO*;

class CToolTipCtrl : public CWnd
{
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // A hidden tip window owned by the parent's top-level window; dwStyle takes TTS_* bits.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    using CWnd::Create;

    // A rectangle tool (pWnd's client coordinates) with the id, or, without a rectangle and
    // with id 0, the whole window. Adding a tool again replaces it.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    [[nodiscard]] int GetToolCount() const;
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // A tip that shows the tool changes at once.
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);

    // An inactive tip hides and shows nothing until activated again.
    void Activate(BOOL bActivate);
    // FALSE after Activate(FALSE) (or TTM_ACTIVATE with 0): the tip shows for no tool.
    [[nodiscard]] BOOL IsActive() const { return m_active ? TRUE : FALSE; }
    // Mouse moves over tools start the wait; button presses hide the tip. lpMsg->pt is the
    // cursor on the screen.
    void RelayEvent(LPMSG lpMsg);
    // The initial delay; the automatic-pop delay becomes ten times it, the reshow delay a fifth.
    void SetDelayTime(UINT nDelay);
    // TTDT_INITIAL, TTDT_AUTOPOP or TTDT_RESHOW in milliseconds; -1 restores the default.
    void SetDelayTime(DWORD dwDuration, int iTime);
    [[nodiscard]] int GetDelayTime(DWORD dwDuration) const;
    // Lines wrap at this width (pixels); -1 lets them run. Answers the previous width.
    int SetMaxTipWidth(int iWidth);
    [[nodiscard]] int GetMaxTipWidth() const;
    void SetTipBkColor(COLORREF clr);
    [[nodiscard]] COLORREF GetTipBkColor() const;
    void SetTipTextColor(COLORREF clr);
    [[nodiscard]] COLORREF GetTipTextColor() const;
    // A bold title above every tip's text (the icon is not shown).
    BOOL SetTitle(UINT uIcon, LPCTSTR lpstrTitle);
    // Hides the tip.
    void Pop();
    // Shows the tip of the tool under the cursor now.
    void Popup();
    // Lays the shown tip out again.
    void Update();

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] TOOLINFO ToolInfo(CWnd* pWnd, UINT_PTR nIDTool) const;
    LRESULT AddToolFrom(const TOOLINFO& info);
    // The tool-tip messages by group: the tool list, the look and timing, showing and hiding.
    LRESULT AnswerToolMessage(UINT message, WPARAM wParam, const TOOLINFO* info);
    LRESULT AnswerLookMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AnswerShowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Relay(const MSG& msg);
    void MouseAt(HWND window, POINT clientPoint);
    void StartWait(const pxr9::gui::detail::TipToolKey& key, int delay);
    void ShowTip(const pxr9::gui::detail::TipTool& tool);
    void HideTip();
    void LayOut(const pxr9::gui::detail::TipTool& tool);
    void Paint();
    void SetDelay(int duration, int milliseconds);
    [[nodiscard]] pxr9::gui::detail::TipTool* ToolUnderCursor();

    pxr9::gui::detail::TipToolSet m_tools;
    std::unique_ptr<pxr9::gui::detail::TipContent> m_content;
    std::optional<pxr9::gui::detail::TipToolKey> m_waitingFor; // the tool whose wait runs
    std::optional<pxr9::gui::detail::TipToolKey> m_showing;    // the tool whose tip shows
    bool m_active = true;
    int m_initialDelay;
    int m_autoPopDelay;
    int m_reshowDelay;
    int m_maxWidth = -1;
    // Colours set by the owner; unset, the tip has the tool tip colours of the control theme.
    std::optional<COLORREF> m_background;
    std::optional<COLORREF> m_textColour;
    [[nodiscard]] COLORREF Background() const;
    [[nodiscard]] COLORREF TextColour() const;
    CString m_title;
    POINT m_cursor{}; // where the mouse was last seen, on the screen
};
