#pragma once
// IBusinessWnd: a pane of the main view's work area and a leaf of its split tree. Every pane has a
// one-pixel frame that shows which pane is active, a small maximise/restore button at its top-right
// corner, activation on a click, a fixed set of pane commands that it turns into requests to its
// parent (WM_PANE_COMMAND), a throttle for data re-requests, and a saved state that begins with a
// PaneStateHeader. The plain class is the empty pane a split makes; CContentPane hosts a quote
// board or a chart page. At most one pane of the process is active. UI thread only.

#include "workspace/PageRecords.h"
#include "workspace/TreeNode.h"

#include "platform/gui/Wnd.h"

#include <list>
#include <memory>
#include <span>
#include <vector>

// The window that holds the panes of a split tree (the main view): it names the part of its client
// area that a maximised pane fills, which leaves out a band it keeps for something else.
class IPaneHost
{
public:
    [[nodiscard]] virtual CRect MaximisedPaneRect() const = 0;

protected:
    ~IPaneHost() = default;
};

// The states a pane had under other kinds: each a whole saved state, header first.
using PaneKindHistory = std::list<std::vector<std::uint8_t>>;

class IBusinessWnd : public CWnd, public ITreeNode
{
public:
    static constexpr DWORD kPaneStyle = 0x56010000; // WS_CHILD|WS_VISIBLE|WS_CLIPSIBLINGS|WS_CLIPCHILDREN|WS_TABSTOP
    static constexpr UINT kPaneId = 100;
    static constexpr int kReRequestIntervalMs = 5000;
    static constexpr int kCaptionButtonSize = 14;

    explicit IBusinessWnd(CSeparateBar* parent = nullptr);
    ~IBusinessWnd() override;

    // Makes `pane` the active pane (null: none); answers the previous one.
    static IBusinessWnd* SetActiveWnd(IBusinessWnd* pane);
    [[nodiscard]] static IBusinessWnd* GetActiveWnd();

    // Creates the pane's window as a child of `parent`.
    BOOL CreatePane(CWnd* parent, const CRect& rect, UINT id = kPaneId);

    [[nodiscard]] virtual int GetBusinessType() const { return kPaneEmpty; }
    // The pane's saved state (the base: a 24-byte header).
    [[nodiscard]] virtual std::vector<std::uint8_t> SaveLayout();
    // Restores from a saved state; a header shorter than 24 bytes reads as zero-filled.
    virtual void LoadLayout(std::span<const std::uint8_t> state);
    // TRUE at most once every 5000 ms.
    virtual BOOL ReRequestData();
    virtual void UpdateSkin();
    // The window that takes the keyboard when the pane becomes active: the pane itself, or a window
    // of its content that handles its own keys.
    [[nodiscard]] virtual CWnd* KeyboardWindow() { return this; }
    // The window that takes the messages meant for what the pane shows (a chart page's drawing
    // colour, say): the pane's content window, or the pane itself.
    [[nodiscard]] virtual CWnd* ContentWindow() { return this; }

    // ITreeNode
    [[nodiscard]] int IsLeaf() const override { return 1; }
    void Layout() override;
    int Show(int nCmdShow) override;
    [[nodiscard]] int GetSerialSize() override;
    int Serialize(std::vector<std::uint8_t>& out, int& sequence) override;
    int ActivateFirstPane() override;
    [[nodiscard]] IBusinessWnd* AsPane() override { return this; }

    [[nodiscard]] CRect CaptionButtonRect() const { return m_rcCaptionButton; }
    // Asks the main view to maximise the pane, or to restore it when it is maximised.
    void ToggleMaximised();
    [[nodiscard]] PaneKindHistory& History();
    [[nodiscard]] bool HasHistory() const { return m_pKindHistory != nullptr; }
    // Hands the history over to a pane that replaces this one.
    void TakeHistory(IBusinessWnd& from) { m_pKindHistory = std::move(from.m_pKindHistory); }
    void FreeHistory() { m_pKindHistory.reset(); }

    int m_bDrawFrame = 1;
    int m_bActiveFrame = 0;
    int m_bCaptionButton = 1;
    int m_bMaximised = 0;
    int m_bLinkage = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // WM_PANE_COMMAND posted to the pane itself: the caption button's command (the maximise hot
    // key), or the plain maximise or restore.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The caption button or its hot key: the pane is maximised or restored.
    virtual void OnCaptionCommand() { ToggleMaximised(); }
    // The header every saved state of this pane starts with.
    [[nodiscard]] PaneStateHeader MakeHeader(int totalSize) const;
    // Where a content window goes: the client area inside the frame.
    [[nodiscard]] CRect ContentRect() const;

private:
    void PostRequest(int request);
    void DrawCaptionButton(CDC& dc);

    CRect m_rcCaptionButton;
    int m_nHot = -1;
    int m_bPressed = 0;
    int m_bTrackingLeave = 0;
    DWORD m_dwLastReRequest;
    std::unique_ptr<PaneKindHistory> m_pKindHistory;
};
