/*
 * Runs the page area of the main window: a tree of panes divided by draggable bars, with a band
 * for the positions panel at the bottom. Menu commands arrive through the handlers set up in
 * MapCommands and through OnCmdMsg, pane requests arrive as window messages in WindowProc, and
 * both end in the same operations that split, close, restore or change a pane held by m_layout.
 * Mouse input passes from hover to drag to result: OnMouseMove finds the bar or strip under the
 * pointer, OnLButtonDown turns it into a drag and OnLButtonUp applies the new ratio or height.
 * SyncSymbol carries a chosen code from one pane to the others. OnCreate enters the window in two
 * notification lists, and OnDestroy must take it out again before the page is torn down.
 */
#include "workspace/MainView.h"

#include "workspace/ContentPane.h"
#include "workspace/PageManage.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/ToolsView.h"
#include "workspace/WorkspaceTexts.h"

#include "formula/FormulaLibrary.h"
#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/ConfigNotices.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Utf16Field.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DesktopFiles.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Screenshot.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace text = pxr9::workspace::text;
using namespace pxr9::workspace;
using pxr9::workspace::GetWorkspaceColor;
using pxr9::workspace::WorkspaceColor;

// Set by the constructor and cleared by the destructor; the static functions reach the view
// through it, so they have to cope with null.
CMainView* g_mainView = nullptr;

// A pane must measure at least this much in the direction of the split, so the halves start at
// about 50 pixels each.
constexpr int kMinSplitExtent = 100;
// A bar whose area is this small or smaller ignores a drag. With kDragMargin taken off both ends,
// the smallest area that can be dragged, 51 pixels, still leaves positions 20 to 31.
constexpr int kMinDragExtent = 50;
constexpr int kDragMargin = 20;
constexpr int kEdgeRatioNear = 3; // tenths for the edges 0 and 3
// The page's edges a new pane goes to (the commands' order), and the split modes that lay their
// first child out on the left and at the top.
constexpr int kEdgeLeft = 0;
constexpr int kEdgeRight = 2;
constexpr int kEdgeTop = 3;
constexpr int kSplitFirstTop = 1;
constexpr int kSplitFirstLeft = 2;
// First of the commands posted to a quote board's content window. The chart requests are added as
// offsets from the K-line request, so K-line gives 50001 and the next request 50002.
constexpr UINT kQuoteBoardCommandFirst = 50001;
constexpr UINT kQuoteBoardCommandKind3 = 50004;

// Clamps value to the range. The upper limit is tested first, so if low exceeds high (a very small
// window), a value above high gives high and the rest give low.
int Limit(int value, int low, int high)
{
    if (value > high)
        return high;
    return value < low ? low : value;
}

// A chart page switches its own chart (0 K-line, 1 intraday, 2 tick) and keeps its symbol; false
// for another pane, which is to become a chart page instead.
bool ShowChartOnPage(IBusinessWnd& pane, int chartMode)
{
    // The type test must come before the cast below: a plain IBusinessWnd is not a CContentPane.
    if (pane.GetBusinessType() != kPaneChart)
        return false;
    // The three chart commands count down from ID_PAGE_KLINE, so mode 2 posts ID_PAGE_KLINE - 2.
    // OnPageCommand does the reverse sum, and both depend on the ids staying in that order.
    if (auto* content = static_cast<CContentPane&>(pane).Content(); content != nullptr && content->Window() != nullptr)
        content->Window()->PostMessage(WM_COMMAND, ID_PAGE_KLINE - static_cast<UINT>(chartMode), 0);
    // True even when the page has no content window to post to: the pane is a chart page already
    // and must not be converted again.
    return true;
}

} // namespace

CMainView::CMainView(IPaneContentMaker* maker) : m_maker(maker)
{
    // The maker is kept as a plain pointer here and in the layout, so it has to outlive the view.
    // It may be null for the command handlers, which test it before use.
    WriteRunLog(1, L"cmainview construct...");
    g_mainView = this;
    m_layout.m_pMaker = maker;
    // The terminal's message dialog, owned by the window that asks: the active one (the page
    // manager, say), else the view.
    m_prompt = [this](const CString& message, const CString& caption, UINT flags) {
        const CWnd* active = CWnd::GetActiveWindow();
        const HWND owner =
            active != nullptr && active->GetSafeHwnd() != nullptr ? active->GetSafeHwnd() : GetSafeHwnd();
        const int result = pxr9::ui::ShowMessageDlgEx(message, caption, flags, owner);
        // Each accepting answer becomes IDOK, also for a Yes/No question. Callers therefore
        // compare with IDOK and not with IDYES.
        return pxr9::ui::Accepted(result) ? IDOK : IDCANCEL;
    };
    MapCommands();
    WriteRunLog(1, L"cmainview construct end...");
}

CMainView::~CMainView()
{
    // The window goes here, while m_layout and the toolbar still exist: OnDestroy uses them, and
    // by the time the base destructor runs they are gone.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // A view constructed later may have taken over the pointer; only the view it still names may
    // clear it.
    if (g_mainView == this)
        g_mainView = nullptr;
}

CMainView* CMainView::GetMainView()
{
    return g_mainView;
}

// Decides from the pointer's screen position whether the tool strip unfolds or folds. It only
// posts the decision to the tool pane, so the strip changes later, when that message is handled.
void CMainView::TrackToolViewHover(CPoint screenPoint)
{
    // How far above the band (and below the tool pane) the pointer already counts as near.
    constexpr int kReachAbove = 5;
    constexpr int kReachBelow = 1;
    CMainView* view = GetMainView();
    // A hidden view (the frame in the tray or in mini mode) keeps its strip folded away.
    if (view == nullptr || view->GetSafeHwnd() == nullptr || !view->IsWindowVisible())
        return;
    CToolsView* tools = view->m_pToolsView;
    CWnd* strip = tools != nullptr && tools->GetSafeHwnd() != nullptr ? tools->ToolsWnd() : nullptr;
    if (strip == nullptr || strip->GetSafeHwnd() == nullptr)
        return;
    CRect sensitive;
    // While a page is maximised, the tool pane's own rectangle does not count. The top
    // kFixedHeight pixels of a maximised chart serve as the band instead; other kinds of pane
    // leave the strip as it is.
    if (IBusinessWnd* maximised = view->m_layout.m_pMaximised; maximised != nullptr) {
        if (maximised->GetBusinessType() != kPaneChart || maximised->GetSafeHwnd() == nullptr)
            return;
        CRect page;
        maximised->GetWindowRect(&page);
        sensitive.SetRect(page.left, page.top, page.right, page.top + CToolsView::kFixedHeight);
        // The strip is placed by the exact band; the extra reach is added afterwards because it is
        // meant for the pointer test only.
        tools->PlaceToolsWnd(sensitive);
        sensitive.top -= kReachAbove;
    } else {
        // PtInRect leaves out the bottom row, so for a band from 100 to 130 the reach makes rows
        // 95 to 130 count as near.
        tools->GetWindowRect(&sensitive);
        sensitive.top -= kReachAbove;
        sensitive.bottom += kReachBelow;
    }
    // The expanded strip hangs below the band: the pointer on its buttons keeps it open.
    CRect shown;
    const bool visible = strip->IsWindowVisible() != FALSE;
    if (visible)
        strip->GetWindowRect(&shown);
    // Expand is posted on each call while the pointer is near, even if the strip is already open.
    // Collapse is posted only when there is a visible strip to fold.
    if (sensitive.PtInRect(screenPoint) || (visible && shown.PtInRect(screenPoint)))
        tools->PostMessage(WM_TOOLVIEW_STRIP, kToolStripExpand, 0);
    else if (visible)
        tools->PostMessage(WM_TOOLVIEW_STRIP, kToolStripCollapse, 0);
}

// Gives a handle only when IsWindow confirms it; a missing view, pane or strip gives null, which
// callers have to expect.
HWND CMainView::GetToolWindowHandle()
{
    const CMainView* view = GetMainView();
    if (view == nullptr || view->m_pToolsView == nullptr || view->m_pToolsView->GetSafeHwnd() == nullptr)
        return nullptr;
    const HWND strip = view->m_pToolsView->ToolWindowHandle();
    return strip != nullptr && ::IsWindow(strip) ? strip : nullptr;
}

BOOL CMainView::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id);
}

int CMainView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the window creation fail. The dock site and the floating toolbar are
    // treated as optional below: their failure is logged and the view carries on without them.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_layout.m_pHost = this;
    // The dock site starts hidden: the trading dialog's first request decides where the panel goes.
    if (!m_dockSite.Create(CRect(0, 0, 0, 0), this))
        WriteRunLog(1, L"cmainview the positions panel's dock site could not be created");
    LayoutEdgeStrips();
    if (!m_floatingToolbar.Init(this))
        WriteRunLog(1, L"cmainview the floating toolbar could not be created");
    // From here on the language and configuration lists hold this window's handle. OnDestroy has
    // to remove both entries, or messages would go to a dead handle.
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    pxr9::foundation::ConfigChanges().AddWnd(GetSafeHwnd());
    WriteRunLog(1, L"cmainview oncreate end...");
    return 0;
}

void CMainView::OnDestroy()
{
    // Off the notification lists first: nothing may be posted to a view that is going.
    CLangPublic::GetInstance()->RemoveWnd(GetSafeHwnd());
    pxr9::foundation::ConfigChanges().RemoveWnd(GetSafeHwnd());
    if (m_floatingToolbar.GetSafeHwnd() != nullptr)
        m_floatingToolbar.DestroyWindow();
    // The panes are cleared while the view's window, their parent, still exists; the base handler
    // runs last.
    ClearPage();
    m_layout.Clear();
    SavePageList();
    CWnd::OnDestroy();
}

void CMainView::OpenNewOrder()
{
    if (IBusinessWnd::GetActiveWnd() != nullptr && m_maker != nullptr)
        m_maker->OpenNewOrder(ActiveProductCode());
}

void CMainView::ShowActiveSpecifications()
{
    if (IBusinessWnd::GetActiveWnd() != nullptr && m_maker != nullptr)
        m_maker->ShowSpecifications(ActiveProductCode(), *this);
}

// Looks for a code in this order: the active quote board, the page's first chart, the client
// configuration. An active board that reports 0 goes straight to the configuration; the chart is
// asked only when the active pane is not a board.
int CMainView::ActiveProductCode() const
{
    // The product a first start shows when nothing else names one.
    constexpr int kFirstProduct = 3223601;
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    int codeId = 0;
    if (auto* board = dynamic_cast<CContentPane*>(active);
        board != nullptr && board->GetBusinessType() == kPaneQuoteBoard)
        codeId = board->GetCodeId();
    else if (const CContentPane* chart = m_layout.GetFirstChartPane(); chart != nullptr)
        codeId = chart->GetCodeId();
    if (codeId == 0)
        codeId = CClientConfig::GetInstance()->GetClientIniInt(L"CONFIGVALUE", L"firstqueryid", kFirstProduct);
    return codeId;
}

// Binds the menu ids to handlers. Handlers for a range get the id and derive an index from its
// distance to one end of the range, so renumbering the ids changes what the commands do.
void CMainView::MapCommands()
{
    MapCommand(ID_PAGE_NEW, [this] { NewPage(); });
    MapCommand(ID_PAGE_SAVE, [this] { OpenPageManager(1); });
    MapCommand(ID_PAGE_MANAGE, [this] { OpenPageManager(0); });
    MapCommandRange(ID_PAGE_SPLIT_BELOW, ID_PAGE_SPLIT_BESIDE, [this](UINT id) {
        // The distance is taken from the upper id: ID_PAGE_SPLIT_BESIDE gives mode 0, side by
        // side, and an id one below it gives mode 1, stacked.
        if (IBusinessWnd* active = IBusinessWnd::GetActiveWnd(); active != nullptr)
            SplitPane(static_cast<int>(ID_PAGE_SPLIT_BESIDE - id), active);
        else
            ShowPrompt(text::Load(text::kNoPaneToSplit));
    });
    MapCommand(ID_PAGE_CLOSE_PANE, [this] {
        if (IBusinessWnd* active = IBusinessWnd::GetActiveWnd(); active != nullptr)
            ClosePane(active);
        else
            ShowPrompt(text::Load(text::kNoPaneToClose));
    });
    MapCommandRange(ID_PAGE_EDGE_FIRST, ID_PAGE_EDGE_LAST, [this](UINT id) {
        const int edge = static_cast<int>(id - ID_PAGE_EDGE_FIRST);
        // The ratio is the first child's share. At edges 1 and 2 the old page comes first and
        // keeps 0.7; at edges 0 and 3 the new pane comes first with 0.3. The new pane gets three
        // tenths either way.
        AddEdgePane(edge == 1 || edge == 2 ? 0.7F : kEdgeRatioNear / 10.0F, edge);
    });
    MapCommand(ID_PAGE_DEFAULT, [this] { RestoreDefaultPage(false); });
    MapCommand(ID_PAGE_DEFAULT2, [this] { RestoreDefaultPage(true); });
    MapCommandRange(ID_PAGE_QUOTE_LIST, ID_PAGE_KLINE, [this](UINT id) { OnPageCommand(id); });
    MapCommand(ID_PAGE_REREQUEST, [this] { OnPageCommand(ID_PAGE_REREQUEST); });
    MapCommand(ID_PAGE_BACK, [this] { OnBack(); });
    MapCommand(ID_VIEW_SCREENSHOT, [this] { SaveScreenshot(); });
    // A page of the list: it is loaded (the page commands used only to show the current name).
    MapCommandRange(ID_PAGE_NAME_FIRST, ID_PAGE_NAME_LAST,
                    [this](UINT id) { LoadListedPage(static_cast<int>(id - ID_PAGE_NAME_FIRST)); });
    MapChartCommands();
    MapCommand(ID_NEW_ORDER, [this] { OpenNewOrder(); });
    MapCommand(ID_CONTRACT_SPECS, [this] { ShowActiveSpecifications(); });
    MapCommand(ID_PERIOD_ORDER, [this] {
        if (m_maker != nullptr)
            m_maker->RunCommand(ID_PERIOD_ORDER, *this);
    });
    MapCommand(ID_PAGE_NEXT, [this] { LoadListedPage(NextListedPage()); });
}

// Offers a command to the view's own handlers, then the active pane, then the page's other quote
// boards in tree order, and last to the maker. The first one to take it ends the search.
BOOL CMainView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Putting the quote board into the pane and the pane's request 33236 slide the floating
    // toolbar out of the way; the commands then take their usual route.
    if (nCode == CN_COMMAND && (nID == ID_PANE_QUOTE_BOARD || nID == ID_PAGE_HIDE_FLOATING_TOOLBAR) &&
        IBusinessWnd::GetActiveWnd() != nullptr)
        SlideFloatingToolbarAway();
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    bool handled = false;
    // The tree is walked instead of calling the active pane directly, so that a pane which is
    // active but not part of this page gets nothing.
    CPaneLayout::ForEachPane(m_layout.m_pRoot, [&](IBusinessWnd& pane) {
        if (!handled && &pane == active)
            handled = pane.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) != FALSE;
    });
    CPaneLayout::ForEachPane(m_layout.m_pRoot, [&](IBusinessWnd& pane) {
        if (!handled && &pane != active && pane.GetBusinessType() == kPaneQuoteBoard)
            handled = pane.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) != FALSE;
    });
    // A menu command no pane of the page took (the page has no quote board): the windows above the
    // shell may run it on their own.
    if (!handled && nCode == CN_COMMAND && m_maker != nullptr)
        handled = m_maker->RunCommand(nID, *this);
    return handled ? TRUE : FALSE;
}

// Panes talk to the view through these messages, with their own pointer in lParam. The page-open
// message differs: it carries the pane in wParam and an owned PageParam in lParam.
LRESULT CMainView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PANE_COMMAND:
        OnPaneCommand(static_cast<int>(wParam), reinterpret_cast<IBusinessWnd*>(lParam));
        return 0;
    case WM_PANE_ACTIVATED:
        OnPaneActivated(reinterpret_cast<IBusinessWnd*>(lParam));
        return 0;
    case WM_PANE_DESTROYED:
        OnPaneDestroyed(reinterpret_cast<IBusinessWnd*>(lParam));
        return 0;
    case WM_VIEW_OPENPAGE: {
        // The message owns its PageParam. It is taken into the smart pointer before any test, so
        // it is freed even when the pane turns out to be unusable.
        std::unique_ptr<PageParam> param(reinterpret_cast<PageParam*>(lParam));
        auto* pane = reinterpret_cast<IBusinessWnd*>(wParam);
        if (param != nullptr && pane != nullptr && pane->GetSafeHwnd() != nullptr) {
            // The kind is read beforehand: arguments have no fixed order of evaluation, and
            // reading it from param in the same call as the move could find the pointer already
            // emptied.
            const int kind = param->header.kind;
            ChangePaneKind(pane, kind, std::move(param));
        }
        return 0;
    }
    case WM_DATA_NOTIFY:
        OnDataNotify(wParam);
        return 1;
    case WM_VIEW_EDITBLOCK:
        OnEditBlockRequest(static_cast<UINT>(wParam), static_cast<int>(lParam));
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Passes the request on to the window that owns the menu bar; without a host nothing happens.
void CMainView::RebuildIndicatorMenus()
{
    if (m_menuBarHost != nullptr)
        m_menuBarHost->RebuildIndicatorMenus();
}

void CMainView::OnPaneActivated(IBusinessWnd* pane)
{
    if (m_menuBarHost != nullptr)
        m_menuBarHost->UpdateMenusForPane(pane);
    RecalcFrameLayout();
}

void CMainView::OnPaneDestroyed(IBusinessWnd* pane)
{
    // A chart page that goes leaves the registries before its window does.
    m_layout.Forget(pane);
    // Later calls test m_pToolsView against null, so the pointer must not outlive the pane it
    // names.
    if (m_pToolsView != nullptr && pane == m_pToolsView)
        m_pToolsView = nullptr;
    // Removing a pane can also remove the bar that divided it from its neighbour, so neither
    // pointer is kept. The next mouse move finds the hovered bar again.
    if (m_pHoverBar != nullptr || m_pDragBar != nullptr) {
        m_pHoverBar = nullptr;
        m_pDragBar = nullptr;
    }
}

void CMainView::OnDataNotify(WPARAM kind)
{
    switch (kind) {
    case DN_CONFIG_16:
        Invalidate(TRUE);
        break;
    case DN_LANGUAGE_CHANGED:
        // The names the menus and the keyboard wizard show follow the language: the hot keys' and
        // the indicator groups'.
        CConfig::GetInstance()->UpdateHotKeyNames();
        if (pxr9::formula::FormulaLibrary* library = CData::GetInstance()->GetKLineData().GetFormulaLibrary())
            library->BuildFormulaGroupList();
        LocalizeLatestPageName();
        // The frame relabelled its menu bar before these names followed the language (it hears of
        // the switch first): built again, its items find their hot keys' key texts by the new names.
        if (m_menuBarHost != nullptr)
            m_menuBarHost->ReloadMenus();
        break;
    default:
        break;
    }
}

void CMainView::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetWorkspaceColor(WorkspaceColor::ViewBackground));
}

void CMainView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The strips and the panel's band are worked out from the new client area before the panes are
    // laid out.
    LayoutEdgeStrips();
    m_layout.RecalcLayout();
}

// Asks the surrounding frame for a new layout through a callback; while none is set, the call does
// nothing.
void CMainView::RecalcFrameLayout()
{
    if (m_frameRelayout)
        m_frameRelayout();
}

int CMainView::ShowPrompt(const CString& message, const CString& caption, UINT flags)
{
    // With no prompt function the answer is IDCANCEL, so an unasked question counts as declined.
    return m_prompt ? m_prompt(message, caption, flags) : IDCANCEL;
}

// Carries out a request from a pane's own controls. A quote board answers the chart requests and
// kind 3 inside its own content; other panes switch their chart or are changed into the requested
// kind.
void CMainView::OnPaneCommand(int request, IBusinessWnd* pane)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr)
        return;
    const bool quoteBoard = pane->GetBusinessType() == kPaneQuoteBoard;
    switch (request) {
    case kRequestClose:
        ClosePane(pane);
        break;
    case kRequestMaximise:
        m_layout.Maximise(pane);
        RecalcFrameLayout();
        break;
    case kRequestRestore:
        RestorePane(pane);
        break;
    case kRequestSplitBelow:
        SplitPane(1, pane);
        break;
    case kRequestSplitBeside:
        SplitPane(0, pane);
        break;
    case kRequestQuoteWindow:
        // OnPageCommand works on the active pane, so the asking pane has to be made active first.
        IBusinessWnd::SetActiveWnd(pane);
        OnPageCommand(ID_PAGE_QUOTE_LIST);
        break;
    case kRequestKLine:
    case kRequestIntraday:
    case kRequestTick:
        if (quoteBoard) {
            if (auto* content = static_cast<CContentPane*>(pane)->Content();
                content != nullptr && content->Window() != nullptr)
                content->Window()->PostMessage(WM_COMMAND, kQuoteBoardCommandFirst + (request - kRequestKLine), 0);
        } else {
            // The requests for K-line, intraday and tick must follow one another in that order:
            // their distance from the first is the chart mode 0, 1 or 2.
            const int chartMode = request - kRequestKLine;
            if (!ShowChartOnPage(*pane, chartMode))
                ChangePaneKind(pane, kPaneChart, MakeChartParam(chartMode));
        }
        break;
    case kRequestKind3:
        if (quoteBoard) {
            if (auto* content = static_cast<CContentPane*>(pane)->Content();
                content != nullptr && content->Window() != nullptr)
                content->Window()->PostMessage(WM_COMMAND, kQuoteBoardCommandKind3, 0);
        } else {
            ChangePaneKind(pane, 3, nullptr);
        }
        break;
    case kRequestKind4:
        ChangePaneKind(pane, 4, nullptr);
        break;
    case kRequestBack:
        GoBack(pane);
        break;
    case kRequestQuoteBoard:
        ChangePaneKind(pane, kPaneQuoteBoard, nullptr);
        break;
    default:
        break;
    }
}

void CMainView::RestorePane(IBusinessWnd* pane)
{
    if (m_layout.m_pRoot != nullptr)
        m_layout.m_pRoot->Show(SW_SHOW);
    // The maximised state is cleared in the layout and in the pane before RecalcLayout, which
    // would otherwise still find a maximised pane.
    m_layout.m_pMaximised = nullptr;
    pane->m_bMaximised = 0;
    pane->UpdateSkin();
    m_layout.RecalcLayout();
    RecalcFrameLayout();
    // The tool strip goes back over its own pane; a chart page shows its symbol again.
    if (m_pToolsView != nullptr && m_pToolsView->GetSafeHwnd() != nullptr)
        m_pToolsView->PostMessage(WM_TOOLVIEW_STRIP, kToolStripExpand, 1);
    if (auto* page = dynamic_cast<CContentPane*>(pane); page != nullptr && page->GetBusinessType() == kPaneChart)
        if (pxr9::workspace::IPaneContent* content = page->Content(); content != nullptr)
            content->ShowSymbol(content->GetCodeId());
}

// Puts a new empty pane next to the given one, below it for mode 1 and beside it for mode 0, each
// with half the space. Returns null, leaving the page unchanged, if the pane is null or too small
// or the new window cannot be created.
IBusinessWnd* CMainView::SplitPane(int mode, IBusinessWnd* pane)
{
    if (pane == nullptr)
        return nullptr;
    const bool stacked = mode == 1;
    const int extent = stacked ? pane->m_rcNode.Height() : pane->m_rcNode.Width();
    // Only the extent being divided counts: a pane 99 wide and 400 high can be split below but not
    // beside, and one exactly 100 wide still passes.
    if (extent < kMinSplitExtent) {
        ShowPrompt(text::Load(text::kPaneTooSmall));
        return nullptr;
    }
    auto created = std::make_unique<IBusinessWnd>();
    if (!created->CreatePane(this, pane->m_rcNode))
        return nullptr;
    // Ownership leaves the smart pointer only after the window exists; on the failure path above,
    // the object is deleted on return.
    IBusinessWnd* newPane = created.release();
    // A pane that had the page to itself gains its maximise button (the quote board never has one).
    if (pane->m_pParent == nullptr && pane->GetBusinessType() != kPaneQuoteBoard)
        pane->m_bCaptionButton = 1;
    m_layout.Split(pane, newPane, mode, 0.5);
    // Sent and not posted, so the old pane has adjusted to its reduced rectangle by the time the
    // caller gets the new one.
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(pane->m_rcNode.Width(), pane->m_rcNode.Height()));
    return newPane;
}

void CMainView::AddEdgePane(float ratio, int edge)
{
    if (m_layout.m_pRoot == nullptr)
        return;
    const CRect page = m_layout.PageRect();
    auto created = std::make_unique<IBusinessWnd>();
    IBusinessWnd* newPane = created->CreatePane(this, page) ? created.release() : nullptr;
    // This has to be done while the root is still the single pane; once the bar replaces it,
    // AsPane would no longer find it there.
    if (IBusinessWnd* single = m_layout.m_pRoot->AsPane();
        single != nullptr && single->GetBusinessType() != kPaneQuoteBoard)
        single->m_bCaptionButton = 1;
    // The whole old tree becomes one child of the new root bar, so its inner splits keep their
    // ratios and only share a smaller area.
    ITreeNode* oldRoot = m_layout.m_pRoot;
    // The left and the top pane come first, in the split that lays its first child out on the left
    // (mode 2) or at the top (mode 1); below and right, the page comes first in the same splits.
    // The ratio is the first child's share.
    const bool newPaneFirst = edge == kEdgeLeft || edge == kEdgeTop;
    const int mode = edge == kEdgeLeft || edge == kEdgeRight ? kSplitFirstLeft : kSplitFirstTop;
    m_layout.m_pRoot = new CSeparateBar(page, ratio, mode, newPaneFirst ? newPane : oldRoot,
                                        newPaneFirst ? oldRoot : newPane, nullptr, 0);
    m_layout.RecalcLayout();
}

// Removes the pane and, if that leaves no active pane, picks a successor: the maximised pane when
// it has a window, otherwise the first pane of the tree. If a pane is still active or the page is
// now empty, only the frame is laid out again.
void CMainView::ClosePane(IBusinessWnd* pane)
{
    m_layout.RemovePane(pane);
    if (IBusinessWnd::GetActiveWnd() == nullptr && m_layout.m_pRoot != nullptr) {
        IBusinessWnd* maximised = m_layout.m_pMaximised;
        if (maximised != nullptr && maximised->GetSafeHwnd() != nullptr)
            IBusinessWnd::SetActiveWnd(maximised);
        else
            m_layout.m_pRoot->ActivateFirstPane();
    } else {
        RecalcFrameLayout();
    }
}

void CMainView::SetBottomPanelHeight(int height)
{
    // A negative height counts as 0, which hides the dock site. The strips and the layout both
    // read this height, so it is stored before either is recomputed.
    m_nBottomHeight = std::max(height, 0);
    m_layout.m_nBottomReserve = m_nBottomHeight;
    LayoutEdgeStrips();
    m_layout.RecalcLayout();
}

// Computes the four two-pixel edge strips in the order left, bottom, right, top; the hover and
// drag code uses these indexes. For an 800 by 600 client and a panel height of 100, the bottom
// strip runs from y 497 to 499 and the band starts at y 500.
void CMainView::LayoutEdgeStrips()
{
    CRect client;
    GetClientRect(&client);
    const int l = client.left;
    const int t = client.top;
    const int right = client.right - 1;
    const int bottom = client.bottom - 1 - m_nBottomHeight;
    m_rcEdgeStrips = {CRect(l + 1, t + 3, l + 3, bottom - 2), CRect(l + 3, bottom - 2, right - 2, bottom),
                      CRect(right - 2, t + 3, right, bottom - 2), CRect(l + 3, t + 1, right - 2, t + 3)};
    // The band reaches one pixel past the client area at the left, right and bottom.
    m_rcBottomBand = CRect(client.left - 1, client.bottom - m_nBottomHeight, client.right + 1, client.bottom + 1);
    // The strips are still needed without a dock site, so this test comes after they have been
    // set.
    if (m_dockSite.GetSafeHwnd() == nullptr)
        return;
    m_dockSite.MoveWindow(&m_rcBottomBand);
    m_dockSite.ShowWindow(m_nBottomHeight >= 1 ? SW_SHOW : SW_HIDE);
    m_dockSite.Invalidate(TRUE);
}

// Replaces the current page with a single empty pane and marks it as new, which is what
// AskSaveNewPage later looks at.
void CMainView::NewPage()
{
    ClearPage();
    auto created = std::make_unique<IBusinessWnd>();
    if (created->CreatePane(this, CRect(0, 0, 10, 10))) {
        IBusinessWnd* pane = created.release();
        // The only pane of a page has no maximise button; SplitPane and AddEdgePane switch it on
        // when a second pane arrives.
        pane->m_bCaptionButton = 0;
        m_layout.m_pRoot = pane;
    }
    ActivateAfterLoad();
    ShowPageName(text::Load(text::kNewPage));
    m_bNewPage = 1;
    RecalcFrameLayout();
}

void CMainView::AskSaveNewPage()
{
    // The prompt reports Yes as IDOK, so comparing with IDYES would miss it. OpenPageManager is
    // modal, so saving is over before the caller replaces the page.
    if (m_bNewPage != 0 && ShowPrompt(text::Load(text::kAskSaveNewPage), text::Load(text::kQuestionCaption),
                                      MB_YESNO | MB_ICONQUESTION) == IDOK)
        OpenPageManager(1, 1);
    // The mark is cleared whatever the answer was, so the question comes once for each new page.
    m_bNewPage = 0;
}

// Asks about an unsaved new page first, because loading a default replaces it. The built-in pages
// are used only when LoadDefaultBlob reports failure.
void CMainView::RestoreDefaultPage(bool second)
{
    AskSaveNewPage();
    if (!LoadDefaultBlob()) {
        if (second)
            InitDefaultPage2();
        else
            InitDefaultPage();
    }
    ShowPageName(text::Load(second ? text::kSecondDefaultPage : text::kFirstDefaultPage));
    RecalcFrameLayout();
}

void CMainView::OpenPageManager(int saveMode, int fromPrompt)
{
    CPageManage dialog(this);
    // DoModal returns only after the dialog closes, so its fields have to be filled in before the
    // call.
    dialog.m_pMainView = this;
    dialog.m_nSaveMode = saveMode;
    dialog.m_bFromPrompt = fromPrompt;
    dialog.DoModal();
}

// Opens a chart for a board's symbol, taking over param. With apply set, the layout gets the first
// chance; a nonzero result ends the call and param is freed on return.
void CMainView::OpenChartFromBoard(IBusinessWnd* board, std::unique_ptr<PageParam> param, bool apply)
{
    if (board == nullptr || param == nullptr)
        return;
    if (apply && m_layout.ApplyToAllPanes(*param, board) != 0)
        return;
    // Ownership passes into the message, and WindowProc takes it back. Posting lets the board
    // finish its current handler before its pane is changed.
    PostMessage(WM_VIEW_OPENPAGE, reinterpret_cast<WPARAM>(board), reinterpret_cast<LPARAM>(param.release()));
}

std::unique_ptr<PageParam> CMainView::MakeBoardChartParam(const IBusinessWnd& board, int codeId, int categoryKey,
                                                          int chartMode, bool listIsBlock, const CString& pageText)
{
    auto param = std::make_unique<PageParam>();
    param->header.kind = kPaneChart;
    param->header.totalSize = kPageParamSize;
    param->header.maximised = board.m_bMaximised;
    param->header.linkage = board.m_bLinkage;
    param->codeId = codeId;
    // The key is spread over three bytes, lowest first: 0x010203 is stored as 3, 2, 1. Bits above
    // the 24th are dropped.
    param->categoryKey[0] = static_cast<std::uint8_t>(categoryKey & 0xFF);
    param->categoryKey[1] = static_cast<std::uint8_t>((categoryKey >> 8) & 0xFF);
    param->categoryKey[2] = static_cast<std::uint8_t>((categoryKey >> 16) & 0xFF);
    param->chartMode = chartMode;
    param->reserved44 = 0;
    param->nonCategory = listIsBlock ? 1 : 0;
    pxr9::core::CStringToUtf16Field(pageText, param->listName, kPageListNameChars); // 29 characters at most
    return param;
}

// Builds the request for turning a pane into a chart page. The maximised and linkage flags come
// from the active pane, so the new page keeps its state; with no active pane both are 0.
std::unique_ptr<PageParam> CMainView::MakeChartParam(int chartMode) const
{
    auto param = std::make_unique<PageParam>();
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    param->header.kind = kPaneChart;
    param->header.totalSize = kPageParamSize;
    param->header.maximised = active != nullptr ? active->m_bMaximised : 0;
    param->header.linkage = active != nullptr ? active->m_bLinkage : 0;
    param->reserved44 = 0;
    param->chartMode = chartMode;
    param->nonCategory = 0;
    int codeId = 0;
    if (auto* board = dynamic_cast<CContentPane*>(active);
        board != nullptr && board->GetBusinessType() == kPaneQuoteBoard)
        codeId = board->GetCodeId();
    // No active quote board, or a board without a code, falls back to the dictionary's first query
    // code.
    if (codeId == 0)
        codeId = CData::GetInstance()->GetDict().GetFirstQueryCodeId();
    param->codeId = codeId;
    return param;
}

// Writes a picture of the top-level window and returns its path, or an empty string if the file
// could not be written. A file manager that fails to open is only logged, since the picture
// already exists.
CString CMainView::SaveScreenshot()
{
    SYSTEMTIME now{};
    // GetSystemTime gives UTC, so the file name can differ from the local clock. It is exact to
    // the second, so two pictures within one second get the same name.
    GetSystemTime(&now);
    const std::filesystem::path folder = std::filesystem::path((GetAppDir() + L"screen").ToUtf8());
    std::error_code error;
    // The error code keeps this call from throwing. A folder that could not be made shows up when
    // the picture is saved.
    std::filesystem::create_directories(folder, error);
    CString path;
    path.Format(L"%sscreen/%04d%02d%02d%02d%02d%02d.bmp", GetAppDir().GetString(), now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
    const CWnd* window = GetTopLevelParent() != nullptr ? GetTopLevelParent() : this;
    if (!pxr9::gui::SaveProgramScreenshot(*window, path)) {
        WriteRunLog(1, L"MainView: the screenshot %s could not be written.", path.GetString());
        return CString();
    }
    CString message;
    const CString format = text::Load(text::kScreenshotSaved);
    message.Format(format.GetString(), path.GetString());
    ShowPrompt(message, text::Load(text::kScreenshotCaption), 0);
    if (!pxr9::gui::ShowFileInFileManager(path))
        WriteRunLog(1, L"MainView: the file manager could not show %s.", path.GetString());
    return path;
}

// Joins the current page's name and the listed names with line breaks: with B current and A and B
// listed it gives B, A, B. A change in the names, their order or the current page changes the
// text, so comparing two signatures tells whether the page items differ.
CString CMainView::PageMenuSignature() const
{
    CString signature = m_strCurrentPage;
    for (const _LayoutInfo& entry : m_pageList)
        signature += L"\n" + entry.strName;
    return signature;
}

// Adds the listed pages to the first popup that contains ID_PAGE_NEW and ticks the current one. It
// only appends, so a second call on the same menu would add the entries again.
void CMainView::AppendPageItems(CMenu& menuBar) const
{
    for (int position = 0; position < menuBar.GetMenuItemCount(); ++position) {
        CMenu* popup = menuBar.GetSubMenu(position);
        if (popup == nullptr)
            continue;
        bool holdsPages = false;
        for (int item = 0; item < popup->GetMenuItemCount(); ++item)
            holdsPages = holdsPages || popup->GetMenuItemID(item) == ID_PAGE_NEW;
        if (!holdsPages)
            continue;
        if (!m_pageList.empty())
            popup->AppendMenu(MF_SEPARATOR);
        UINT command = ID_PAGE_NAME_FIRST;
        for (const _LayoutInfo& entry : m_pageList) {
            // Each item's id is ID_PAGE_NAME_FIRST plus its place in the list, and the handler
            // turns it back into that place. Pages beyond the last reserved id get no item.
            if (command > ID_PAGE_NAME_LAST)
                break;
            popup->AppendMenu(MF_STRING | (entry.strName == m_strCurrentPage ? MF_CHECKED : MF_UNCHECKED), command++,
                              entry.strName);
        }
        return;
    }
}

// Runs a page command on the active pane. Without one nothing happens, and this includes
// ID_PAGE_REREQUEST, although that command then covers the whole page.
void CMainView::OnPageCommand(UINT id)
{
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    if (active == nullptr)
        return;
    switch (id) {
    case ID_PAGE_QUOTE_LIST:
    case ID_PAGE_TRADE_CELLS: {
        IBusinessWnd* board = active;
        // The board returned by ChangePaneKind is used from here on, because the old pointer need
        // not name the pane after the change; the result is tested for null as well.
        if (active->GetBusinessType() != kPaneQuoteBoard)
            board = ChangePaneKind(active, kPaneQuoteBoard, nullptr);
        // The board itself switches between its quote list and its quick-trade tiles.
        if (board != nullptr && board->GetBusinessType() == kPaneQuoteBoard) {
            if (auto* content = static_cast<CContentPane*>(board)->Content();
                content != nullptr && content->Window() != nullptr)
                content->Window()->PostMessage(WM_COMMAND, id, 0);
        }
        m_layout.RecalcLayout();
        break;
    }
    case ID_PAGE_TICK:
    case ID_PAGE_INTRADAY:
    case ID_PAGE_KLINE:
        // A chart page switches in place and keeps its symbol; other panes become chart pages with
        // a code chosen by MakeChartParam.
        if (const int chartMode = static_cast<int>(ID_PAGE_KLINE - id); !ShowChartOnPage(*active, chartMode))
            ChangePaneKind(active, kPaneChart, MakeChartParam(chartMode));
        break;
    case ID_PAGE_REREQUEST:
        ReRequestAllPanes();
        break;
    default:
        break;
    }
}

void CMainView::ReRequestAllPanes()
{
    // A pane that asks may change the layout: walk a copy.
    std::list<IBusinessWnd*> panes;
    CPaneLayout::ForEachPane(m_layout.m_pRoot, [&panes](IBusinessWnd& pane) { panes.push_back(&pane); });
    for (IBusinessWnd* pane : panes)
        pane->ReRequestData();
}

void CMainView::SlideFloatingToolbarAway()
{
    if (m_floatingToolbar.GetSafeHwnd() != nullptr && m_floatingToolbar.IsWindowVisible())
        m_floatingToolbar.StartSlide(FALSE);
}

void CMainView::OnBack()
{
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    if (active == nullptr)
        return;
    // A chart page steps back through its own charts before the page goes back.
    if (auto* pane = dynamic_cast<CContentPane*>(active);
        pane != nullptr && pane->Content() != nullptr && pane->Content()->StepBack())
        return;
    GoBack(active);
}

// Adds the panes of one kind that have a window, in tree order. The list is not emptied first, so
// a caller that reuses it must clear it.
void CMainView::CollectPanes(ITreeNode* node, int kind, std::list<IBusinessWnd*>& panes) const
{
    CPaneLayout::ForEachPane(node, [kind, &panes](IBusinessWnd& pane) {
        if (pane.GetSafeHwnd() != nullptr && pane.GetBusinessType() == kind)
            panes.push_back(&pane);
    });
}

// Returns the first tick list in tree order, or null if the page has none.
IBusinessWnd* CMainView::TickListPane() const
{
    std::list<IBusinessWnd*> ticks;
    CollectPanes(m_layout.m_pRoot, kPaneTickList, ticks);
    return ticks.empty() ? nullptr : ticks.front();
}

// Shows a code in the page's other panes. Flag 0 means the code did not come from the board, so
// the first board is told too; any other value leaves the board alone.
void CMainView::SyncSymbol(int codeId, int flag)
{
    std::list<IBusinessWnd*> boards;
    if (flag == 0) {
        CollectPanes(m_layout.m_pRoot, kPaneQuoteBoard, boards);
        if (!boards.empty())
            static_cast<CContentPane*>(boards.front())->ShowSymbol(codeId);
    }
    std::list<IBusinessWnd*> ticks;
    CollectPanes(m_layout.m_pRoot, kPaneTickList, ticks);
    if (!ticks.empty())
        static_cast<CContentPane*>(ticks.front())->ShowSymbol(codeId);
    // After a selection on the page's one quote board (flag 1) the charts that follow step through
    // the board's list from now on. A code from a chart's own step (flag 0) leaves them the list that
    // step gave them; with no board or more than one, each keeps its own list.
    boards.clear();
    // Collected anew for both cases: the first pass fills the list only for flag 0 and does not
    // serve the count below.
    CollectPanes(m_layout.m_pRoot, kPaneQuoteBoard, boards);
    std::optional<pxr9::workspace::SymbolList> list;
    if (flag != 0 && boards.size() == 1) {
        const pxr9::workspace::IPaneContent* board = static_cast<CContentPane*>(boards.front())->Content();
        // The optional stays empty when the board has no content or shows no list; the charts then
        // take the code without a list.
        list = board != nullptr ? board->ShownList() : std::nullopt;
    }
    // Linked chart pages follow whether or not the page has a tick list: a page read back from the
    // store has none, and its charts must still follow the board.
    std::list<IBusinessWnd*> charts;
    CollectPanes(m_layout.m_pRoot, kPaneChart, charts);
    for (IBusinessWnd* pane : charts) {
        auto* chart = static_cast<CContentPane*>(pane);
        // An unlinked chart keeps its own symbol. One that has no symbol yet (code 0) takes this
        // one even so, as it would otherwise stay empty.
        if (chart->m_bLinkage == 0 && chart->GetCodeId() != 0)
            continue;
        if (list)
            chart->ShowSymbolInList(codeId, *list);
        else
            chart->ShowSymbol(codeId);
    }
}

// Asks only the first quote board for its data, whereas NotifyPanesConfigChanged reaches each
// board on the page.
void CMainView::RefreshQuoteBoard()
{
    std::list<IBusinessWnd*> boards;
    CollectPanes(m_layout.m_pRoot, kPaneQuoteBoard, boards);
    if (!boards.empty())
        boards.front()->ReRequestData();
}

void CMainView::NotifyPanesConfigChanged()
{
    std::list<IBusinessWnd*> boards;
    CollectPanes(m_layout.m_pRoot, kPaneQuoteBoard, boards);
    for (IBusinessWnd* board : boards) {
        // Posted, so the boards react after the caller has finished changing the settings.
        if (board->GetSafeHwnd() != nullptr)
            board->PostMessage(WM_DATA_NOTIFY, DN_CONFIG_CHANGED, 0);
    }
}

void CMainView::UpdateAllPaneSkins()
{
    CPaneLayout::ForEachPane(m_layout.m_pRoot, [](IBusinessWnd& pane) {
        if (pane.GetSafeHwnd() != nullptr)
            pane.UpdateSkin();
    });
}

// Gives each chart its own code again, linked or not, so no chart changes its symbol.
void CMainView::ReshowChartSymbols()
{
    std::list<IBusinessWnd*> charts;
    CollectPanes(m_layout.m_pRoot, kPaneChart, charts);
    for (IBusinessWnd* pane : charts) {
        auto* chart = static_cast<CContentPane*>(pane);
        chart->ShowSymbol(chart->GetCodeId());
    }
}

// Unlike the charts, the request for all panes goes through OnPageCommand and therefore needs an
// active pane.
void CMainView::RefreshAfterAccountSwitch()
{
    ReshowChartSymbols();
    OnPageCommand(ID_PAGE_REREQUEST);
}

void CMainView::OnMouseMove(UINT nFlags, CPoint point)
{
    // A leave request works once: Windows drops it when WM_MOUSELEAVE is sent. The flag avoids
    // repeated requests, and OnMouseLeave clears it so that the next move asks again.
    if (!m_bTrackingLeave) {
        TrackMouseEvent(TME_LEAVE);
        m_bTrackingLeave = true;
    }
    // Hover is not updated during a drag, so crossing another bar does not change what is being
    // dragged.
    if (IsDragging()) {
        // The strip test has to come first: m_pDragBar is null while an edge strip is dragged.
        const bool sideBySide = m_nDragStrip < 0 && m_pDragBar->IsSideBySide();
        const CRect span = m_nDragStrip >= 0 ? EdgeStrip(m_nDragStrip) : m_pDragBar->m_rcNode;
        m_nDragPosition = DragPosition(point, sideBySide);
        m_trackingLine.Track(*this, span, m_nDragPosition, sideBySide);
    } else {
        UpdateHover(point);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CMainView::OnMouseLeave()
{
    m_bTrackingLeave = false;
    m_pHoverBar = nullptr;
    m_nHoverStrip = -1;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    CWnd::OnMouseLeave();
}

// Finds what a press at this point would drag. Both results are reset first, so an early return
// leaves nothing hovered.
void CMainView::UpdateHover(CPoint point)
{
    m_pHoverBar = nullptr;
    m_nHoverStrip = -1;
    // A maximised pane covers the page, so no bar beneath it may be picked up.
    if (m_layout.m_pMaximised != nullptr)
        return;
    if (m_layout.m_pRoot != nullptr) {
        ITreeNode* hit = m_layout.m_pRoot->HitTest(point.x, point.y);
        // HitTest can also return a pane. Only a node that is not a leaf is a bar, and the cast
        // depends on that test.
        m_pHoverBar = hit != nullptr && hit->IsLeaf() == 0 ? static_cast<CSeparateBar*>(hit) : nullptr;
    }
    // Of the four strips only the bottom one, index 1, can be dragged, and only while the
    // positions panel is docked.
    if (m_dockSite.GetState() == CPaneManager::kDocked && EdgeStrip(1).PtInRect(point))
        m_nHoverStrip = 1;
}

// Keeps the pointer's coordinate along the drag direction inside the client area, as capture also
// delivers positions outside it. In a client 800 wide, x 900 becomes 798 and x -15 becomes 0.
int CMainView::DragPosition(CPoint point, bool sideBySide) const
{
    CRect client;
    GetClientRect(&client);
    return std::max(0,
                    sideBySide ? std::min<int>(point.x, client.right - 2) : std::min<int>(point.y, client.bottom - 2));
}

BOOL CMainView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // What is being dragged goes before what is hovered, so the cursor keeps its shape when the
    // pointer leaves the bar.
    const int strip = m_nDragStrip >= 0 ? m_nDragStrip : m_nHoverStrip;
    CSeparateBar* bar = m_pDragBar != nullptr ? m_pDragBar : m_pHoverBar;
    if (strip < 0 && bar == nullptr)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    // Odd strips run along the bottom and top edges: they move up and down.
    const bool sideBySide = strip >= 0 ? strip % 2 == 0 : bar->IsSideBySide();
    SetCursor(LoadCursor(nullptr, sideBySide ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

void CMainView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    // A strip wins over a bar at the same point. The strip's line appears at once, while a bar's
    // line is first drawn by OnMouseMove.
    if (m_nHoverStrip >= 0) {
        m_nDragStrip = m_nHoverStrip;
        m_nDragPosition = EdgeStrip(m_nDragStrip).top;
        m_trackingLine.Track(*this, EdgeStrip(m_nDragStrip), m_nDragPosition, false);
    } else if (m_pHoverBar != nullptr) {
        m_pDragBar = m_pHoverBar;
    } else {
        return;
    }
    // With the capture set, the moves and the release still arrive here when the pointer leaves
    // the view.
    SetCapture();
}

void CMainView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (!IsDragging())
        return;
    ReleaseCapture();
    m_trackingLine.Hide();
    if (m_nDragStrip >= 0) {
        // The drag is over before FinishStripDrag runs, since that call changes the strips and may
        // add a pane.
        m_nDragStrip = -1;
        FinishStripDrag(DragPosition(point, false));
        return;
    }
    // FinishDrag reads m_pDragBar, so the pointer is cleared only afterwards.
    FinishDrag(point);
    m_pDragBar = nullptr;
}

// Applies a drag of the bottom strip: with an open panel it changes the panel's height, without
// one it adds a pane along the page's bottom edge.
void CMainView::FinishStripDrag(int position)
{
    constexpr int kMinMove = 2;
    constexpr int kMinPageHeight = 100;
    constexpr int kBandMargin = 10;
    constexpr int kMinEdgePane = 50;
    constexpr int kEdgePaneBottomMargin = 53;
    constexpr int kPageInset = 3;
    // A click or a movement of up to two pixels does nothing; otherwise a mere click on the strip
    // could add a pane.
    if (std::abs(position - EdgeStrip(1).top) <= kMinMove)
        return;
    CRect client;
    GetClientRect(&client);
    const int pageTop = client.top + kPageInset;
    const int pageBottom = client.bottom - kPageInset;
    if (m_nBottomHeight > 0) {
        // For a client 600 high the position is held between 100 and 587. Releasing at 400 gives a
        // panel of 600 - 400 - 2 = 198 pixels.
        SetBottomPanelHeight(client.bottom - Limit(position, kMinPageHeight, pageBottom - kBandMargin) - 2);
    } else if (m_nBottomHeight == 0 && pageBottom > pageTop) {
        const int bottom = Limit(position, kMinEdgePane, client.bottom - kEdgePaneBottomMargin);
        // The ratio is the share the old page keeps. In a client 600 high the page runs from 3 to
        // 597, so a release at 300 gives 297 / 594 = 0.5.
        AddEdgePane(static_cast<float>(bottom - pageTop) / static_cast<float>(pageBottom - pageTop), 1);
    }
}

// Turns the release point into the bar's new ratio. The point is first kept kDragMargin pixels
// away from both ends, so neither side can be dragged shut.
void CMainView::FinishDrag(CPoint point)
{
    CSeparateBar* bar = m_pDragBar;
    const CRect& rect = bar->m_rcNode;
    if (!bar->IsSideBySide()) {
        if (rect.Height() <= kMinDragExtent)
            return;
        const int c = Limit(point.y, rect.top + kDragMargin, rect.bottom - kDragMargin);
        // Mode 3 measures the share from the bottom, the other stacked mode from the top. In an
        // area from 0 to 400, a release at 390 is held at 380, which gives 0.95 from the top or
        // 0.05 from the bottom.
        const double share = bar->m_nMode == 3 ? static_cast<double>(rect.bottom - c) / rect.Height()
                                               : static_cast<double>(c - rect.top) / rect.Height();
        bar->m_dRatio = std::max(share, CSeparateBar::kMinRatio);
    } else {
        if (rect.Width() <= kMinDragExtent)
            return;
        const int c = Limit(point.x, rect.left + kDragMargin, rect.right - kDragMargin);
        // Mode 2 measures from the left and the other side-by-side mode from the right, so the
        // same point gives shares that add up to 1.
        const double share = bar->m_nMode == 2 ? static_cast<double>(c - rect.left) / rect.Width()
                                               : static_cast<double>(rect.right - c) / rect.Width();
        bar->SetRatio(share, TRUE);
    }
    if (IBusinessWnd* board = m_layout.m_pQuoteBoard; board != nullptr) {
        // The board's width is remembered as a user setting, at least kQuoteBoardMinWidth, and is
        // written only when it differs from the stored one, so most drags of other bars need no
        // write.
        const int width = std::max(board->m_nFixedWidth, kQuoteBoardMinWidth);
        if (width != CUserUsageHabit::GetInstance()->GetLeftFrameWidth()) {
            CUserUsageHabit::GetInstance()->SetLeftFrameWidth(width);
            WriteUserSettingInt(L"MainGrid", L"LeftFrameWidth", width);
        }
    }
    // The layout is redone last, because rect refers to the bar's own rectangle and the sums above
    // need it as it was during the drag.
    m_layout.RecalcLayout(bar);
}
