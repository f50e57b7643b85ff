/*
 * Hosts one content window, a quote board or a chart page, inside a pane. OnCreate asks the maker
 * for the content, OnSize moves it and OnDestroy frees it; in between, the other methods test for
 * missing content and then hand the call on. Commands, keys and data notices come in through
 * OnCmdMsg, OnCommand and WindowProc, which choose between the base pane and the content. With no
 * maker, or one that makes nothing, the pane still works as a bare frame that saves just a header.
 */
#include "workspace/ContentPane.h"

#include "ui/IndicatorMenus.h"
#include "workspace/MainView.h"
#include "workspace/WorkspaceMessages.h"

#include "foundation/DataBase.h"
#include "marketdata/DataNotifyKinds.h"

#include <algorithm>
#include <cstring>

namespace {

// Room kept free at the top right for the caption button.
constexpr int kCaptionBand = 16;

} // namespace

// The maker is kept as a plain pointer and used in OnCreate, so it must stay valid until the
// window has been created.
CContentPane::CContentPane(int kind, pxr9::workspace::IPaneContentMaker* maker, int chartNumber)
    : m_nKind(kind), m_nChartNumber(chartNumber), m_maker(maker)
{
    // The quote board has no caption button and keeps a minimum width.
    if (kind == kPaneQuoteBoard) {
        // Clearing the flag also makes PlaceContent leave out the caption band, so the board gets
        // the whole of ContentRect.
        m_bCaptionButton = 0;
        SetSizeLimits(kQuoteBoardMinWidth, 0, 0, 0);
    }
}

CContentPane::~CContentPane() = default;

int CContentPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (IBusinessWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_maker != nullptr)
        m_content = m_maker->MakeContent(m_nKind, *this, m_nChartNumber);
    // Places the new content at once instead of waiting for the next size message.
    PlaceContent();
    return 0;
}

// From here on m_content is null, so calls that still arrive take the same paths as in a pane that
// never had content.
void CContentPane::OnDestroy()
{
    IBusinessWnd::OnDestroy();
    // The content goes before the pane's window, while its parent still exists.
    m_content.reset();
}

void CContentPane::OnSize(UINT nType, int cx, int cy)
{
    IBusinessWnd::OnSize(nType, cx, cy);
    PlaceContent();
}

// Moves the content into the frame, below the caption band if there is a button. The top is held
// at the bottom edge: with a rectangle from y 1 to 9, 1 + 16 = 17 would pass the bottom, so the
// top becomes 9 and the height 0, not negative.
void CContentPane::PlaceContent()
{
    if (m_content == nullptr || m_content->Window() == nullptr || m_content->Window()->GetSafeHwnd() == nullptr)
        return;
    CRect rect = ContentRect();
    if (m_bCaptionButton != 0)
        rect.top = std::min(rect.bottom, rect.top + kCaptionBand);
    m_content->Window()->MoveWindow(&rect);
}

// The header overwrites the first bytes of the content's state instead of being put in front of
// it, so SaveState must leave that room free.
std::vector<std::uint8_t> CContentPane::SaveLayout()
{
    std::vector<std::uint8_t> state = m_content != nullptr ? m_content->SaveState() : std::vector<std::uint8_t>{};
    // A short or missing state is padded with zeros so that the copy below stays inside the
    // vector. The header is made afterwards because it carries the padded size.
    if (state.size() < kPaneStateHeaderSize)
        state.resize(kPaneStateHeaderSize);
    const PaneStateHeader header = MakeHeader(static_cast<int>(state.size()));
    std::memcpy(state.data(), &header, sizeof(header));
    return state;
}

// The content gets the whole state, header included, so its offsets are the same as in SaveState.
// An empty state reaches the base alone.
void CContentPane::LoadLayout(std::span<const std::uint8_t> state)
{
    IBusinessWnd::LoadLayout(state);
    if (m_content != nullptr && !state.empty())
        m_content->LoadState(state);
}

void CContentPane::UpdateSkin()
{
    IBusinessWnd::UpdateSkin();
    if (m_content != nullptr)
        m_content->UpdateSkin();
}

// The base's throttle covers the content too: it is asked just when the base answers TRUE. The
// result is TRUE then even if there is no content to ask.
BOOL CContentPane::ReRequestData()
{
    if (!IBusinessWnd::ReRequestData())
        return FALSE;
    if (m_content != nullptr)
        m_content->ReRequestData();
    return TRUE;
}

int CContentPane::GetCodeId() const
{
    return m_content != nullptr ? m_content->GetCodeId() : 0;
}

void CContentPane::ShowSymbol(int codeId)
{
    if (m_content != nullptr)
        m_content->ShowSymbol(codeId);
}

void CContentPane::ShowSymbolInChart(int codeId, int chartMode, int klinePeriod)
{
    if (m_content != nullptr)
        m_content->ShowSymbolInChart(codeId, chartMode, klinePeriod);
}

void CContentPane::ShowSymbolInList(int codeId, const pxr9::workspace::SymbolList& list)
{
    if (m_content != nullptr)
        m_content->ShowSymbolInList(codeId, list);
}

BOOL CContentPane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IBusinessWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWnd* content = m_content != nullptr ? m_content->Window() : nullptr;
    return content != nullptr && content->GetSafeHwnd() != nullptr &&
           content->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CContentPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A zero lParam marks a menu or accelerator command; a control's notification carries its
    // window there and is not taken as an indicator choice.
    if (lParam == 0 && id >= pxr9::ui::kMainIndicatorFirst && id <= pxr9::ui::kIndicatorCommandLast) {
        const CMainView* view = CMainView::GetMainView();
        const CString formula = view != nullptr ? view->IndicatorOfCommand(id) : CString();
        if (m_content != nullptr && !formula.IsEmpty())
            m_content->SetIndicator(formula);
        // Ids in the indicator range end here even when no formula is found, so neither the base
        // nor the content window sees them as ordinary commands.
        return TRUE;
    }
    if (IBusinessWnd::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* content = m_content != nullptr ? m_content->Window() : nullptr;
    if (lParam != 0 || content == nullptr || content->GetSafeHwnd() == nullptr)
        return FALSE;
    // The content's answer is dropped: once a command has been passed on, it counts as handled.
    content->SendMessage(WM_COMMAND, wParam, 0);
    return TRUE;
}

CWnd* CContentPane::KeyboardWindow()
{
    CWnd* window = m_content != nullptr ? m_content->KeyboardWindow() : nullptr;
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window : IBusinessWnd::KeyboardWindow();
}

CWnd* CContentPane::ContentWindow()
{
    CWnd* window = m_content != nullptr ? m_content->Window() : nullptr;
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window : IBusinessWnd::ContentWindow();
}

// The content is asked first; the pane is maximised or restored only if the content does not take
// the command.
void CContentPane::OnCaptionCommand()
{
    if (m_content == nullptr || !m_content->TakeCaptionCommand())
        IBusinessWnd::OnCaptionCommand();
}

LRESULT CContentPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The keys the frame forwards to the active pane belong to its content: a chart page and the
    // tick list page their full tick list, the quote board moves its grid, switches its page on Tab
    // and opens the focused row's chart on Enter. The key itself, which reaches this pane too while
    // it has the keyboard, is left alone: the forwarded copy already carries it to the content.
    if (message == WM_KEYDOWN) {
        if (lParam == kForwardedKeyMark && m_content != nullptr && m_content->Window() != nullptr &&
            m_content->Window()->GetSafeHwnd() != nullptr)
            return m_content->Window()->SendMessage(message, wParam, lParam);
        return 0;
    }
    // A trade change is a direct call into the content, while a market notice is posted, so its
    // sender does not wait for the board to refresh. A market notice that finds no content window
    // falls through to the base.
    if (message == WM_DATA_NOTIFY && m_content != nullptr) {
        if (wParam == DN_TRADE_VIEWS) {
            m_content->ReloadTradeLines();
            return 1;
        }
        if (wParam == DN_MARKET && m_content->Window() != nullptr && m_content->Window()->GetSafeHwnd() != nullptr) {
            m_content->Window()->PostMessage(WM_DATA_NOTIFY, wParam, lParam);
            return 1;
        }
    }
    return IBusinessWnd::WindowProc(message, wParam, lParam);
}
