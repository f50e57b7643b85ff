#include "orders/DlgQueryPage.h"

#include "foundation/ColorManager.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/MemDCLy.h"
#include "ui/ThemeSlots.h"

#include <cwchar>

namespace {

constexpr UINT kLinkTexts[] = {10551, 10555, 10559, 10563};
constexpr UINT kPageLabelText = 10567;
constexpr UINT kGoText = 8468;
constexpr int kItemTop = 6;
constexpr int kItemHeight = 20;

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// Language types 2 and 3 (English, Vietnamese) take wider items.
bool WideTexts()
{
    const int language = CTextRes::GetInstance()->GetLangType();
    return language == 2 || language == 3;
}

} // namespace

CDlgQueryPage::CDlgQueryPage()
{
    m_font.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    MapMessage(WM_QUERY_PAGE, [this](WPARAM, LPARAM) {
        OnGo();
        return LRESULT{0};
    });
}

CDlgQueryPage::~CDlgQueryPage()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgQueryPage::CreateBar(CWnd* owner, const CRect& rect)
{
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, owner, kTemplateId);
}

int CDlgQueryPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CWnd::OnCreate(lpCreateStruct);
    m_goButton.Create(LoadLangText(kGoText), CRect(0, 0, 60, 18), this, kGoButtonId, WM_QUERY_PAGE);
    m_goButton.m_pFont = &m_font;
    m_pageEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, CRect(0, 0, 40, 22), this,
                      kPageEditId);
    m_pageEdit.SetFont(&m_font);
    ApplySkin();
    return result;
}

void CDlgQueryPage::ApplySkin()
{
    using namespace pxr9::ui::theme;
    m_goButton.m_crBk = Slot(kDialogBackground);
    m_goButton.m_crText = Slot(kDialogText);
    if (m_goButton.GetSafeHwnd() != nullptr) {
        m_goButton.SetWindowText(LoadLangText(kGoText));
        m_goButton.Invalidate(FALSE);
    }
    if (GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        LayOut(client.Width());
        Invalidate(FALSE);
    }
}

void CDlgQueryPage::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayOut(cx);
}

void CDlgQueryPage::LayOut(int width)
{
    const int a = WideTexts() ? 20 : 0;
    const auto fromRight = [](int right, int itemWidth, int top = kItemTop, int height = kItemHeight) {
        return CRect(right - itemWidth, top, right, top + height);
    };
    m_labelRect = fromRight(width - 10, 20 + a);
    m_editRect = CRect(m_labelRect.left - 10 - (40 + a), 4, m_labelRect.left - 10, 26);
    m_goRect = fromRight(m_editRect.left - 10, 60 + a, kItemTop, 18);
    m_linkRects[kLast] = fromRight(m_goRect.left - 6, 50 + a);
    m_linkRects[kNext] = fromRight(m_linkRects[kLast].left - 6, 50 + a);
    m_linkRects[kPrevious] = fromRight(m_linkRects[kNext].left - 6, 50 + a);
    m_linkRects[kFirst] = fromRight(m_linkRects[kPrevious].left - 6, a != 0 ? 80 : 40);
    m_indicatorRect = fromRight(m_linkRects[kFirst].left - 10, 40 + a);
    m_statusRect = CRect(10, kItemTop, m_indicatorRect.left - 10, kItemTop + kItemHeight);
    if (m_pageEdit.GetSafeHwnd() != nullptr)
        m_pageEdit.MoveWindow(&m_editRect);
    if (m_goButton.GetSafeHwnd() != nullptr)
        m_goButton.MoveWindow(&m_goRect);
    Invalidate(FALSE);
}

CString CDlgQueryPage::IndicatorText() const
{
    CString text;
    text.Format(L"%d/%d", m_nCurPage, m_nPageCount);
    return text;
}

CDlgQueryPage::Link CDlgQueryPage::HoveredLink() const
{
    for (int link = kFirst; link <= kLast; ++link) {
        if (m_hover[link] == 0)
            return static_cast<Link>(link);
    }
    return kNoLink;
}

void CDlgQueryPage::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking == 0) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = 1;
    }
    bool changed = false;
    for (int link = kFirst; link <= kLast; ++link) {
        const int mark = m_linkRects[link].PtInRect(point) ? 0 : -1;
        changed = changed || mark != m_hover[link];
        m_hover[link] = mark;
    }
    if (changed)
        Invalidate(FALSE);
    CWnd::OnMouseMove(nFlags, point);
}

void CDlgQueryPage::OnMouseLeave()
{
    m_bTracking = 0;
    m_hover.fill(-1);
    Invalidate(FALSE);
    CWnd::OnMouseLeave();
}

BOOL CDlgQueryPage::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (HoveredLink() != kNoLink) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgQueryPage::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (HoveredLink() != kNoLink) {
        m_bPressed = 1;
        Invalidate(FALSE);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CDlgQueryPage::OnLButtonUp(UINT nFlags, CPoint point)
{
    const Link link = HoveredLink();
    if (link == kNoLink) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_bBusy == 0) {
        switch (link) {
        case kFirst:
            if (m_nCurPage != 1)
                ChangePage(1);
            break;
        case kPrevious:
            if (m_nCurPage > 1)
                ChangePage(m_nCurPage - 1);
            break;
        case kNext:
            if (m_nCurPage < m_nPageCount)
                ChangePage(m_nCurPage + 1);
            break;
        case kLast:
            if (m_nCurPage != m_nPageCount)
                ChangePage(m_nPageCount);
            break;
        case kNoLink:
            break;
        }
    }
    m_bPressed = 0;
    Invalidate(FALSE);
}

void CDlgQueryPage::OnGo()
{
    // A text that is not a whole number keeps the page entered before.
    CString text;
    m_pageEdit.GetWindowText(text);
    text.Trim();
    wchar_t* end = nullptr;
    const long entered = std::wcstol(text.GetString(), &end, 10);
    if (!text.IsEmpty() && end != nullptr && *end == L'\0' && entered >= 0 && entered <= 1'000'000)
        m_nEnteredPage = static_cast<int>(entered);
    if (m_bBusy != 0 || m_nEnteredPage < 1 || m_nEnteredPage > m_nPageCount)
        return;
    ChangePage(m_nEnteredPage);
}

void CDlgQueryPage::ChangePage(int page)
{
    m_nCurPage = page;
    Invalidate(FALSE);
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_QUERY_PAGE, 1, 0);
}

void CDlgQueryPage::OnPaint()
{
    using namespace pxr9::ui::theme;
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    dc.FillSolidRect(&client, Slot(kPageStripBackground));
    dc.SetBkMode(TRANSPARENT);
    CFont* previous = dc.SelectObject(&m_font);
    const COLORREF text = Slot(kDialogText);
    for (int link = kFirst; link <= kLast; ++link) {
        COLORREF colour = text;
        if (m_hover[link] == 0)
            colour = m_bPressed != 0 ? Slot(kCurrentPageCaption) : RGB(0, 0x80, 0x40);
        dc.SetTextColor(colour);
        CRect rect = m_linkRects[link];
        dc.DrawText(LoadLangText(kLinkTexts[link]), &rect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc.SetTextColor(text);
    CRect indicator = m_indicatorRect;
    dc.DrawText(IndicatorText(), &indicator, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    CRect label = m_labelRect;
    dc.DrawText(LoadLangText(kPageLabelText), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    CRect status = m_statusRect;
    dc.DrawText(m_strStatus, &status, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SelectObject(previous);
}
