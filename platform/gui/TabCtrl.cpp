/*
 * Builds a tab control from a QTabBar and a framed panel, and keeps its own record of the
 * selection beside the bar's. A user's pick moves the bar first; the bar's signal then reaches
 * OnUserSelected, which asks the parent and either records the new tab or moves the bar back.
 * Inserting, deleting and selecting from code hold m_settingSelection during the change, so the
 * same signal notifies nobody, and they bring m_current in line themselves.
 */
#include "platform/gui/TabCtrl.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/QuietChange.h"

#include <QBoxLayout>
#include <QFrame>
#include <QTabBar>

#include <algorithm>
#include <utility>

using pxr9::gui::detail::ToQString;

namespace {

// The display area's margin inside its frame.
constexpr int kDisplayMargin = 2;

QTabBar* BarOf(const CWnd& window)
{
    // Looked up at each call, so no pointer has to follow the widget's lifetime; null while there
    // is no widget.
    QWidget* widget = window.GetWidget();
    return widget != nullptr ? widget->findChild<QTabBar*>() : nullptr;
}

} // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"SysTabControl32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CTabCtrl::CreateWidget(const CREATESTRUCT& /*cs*/)
{
    // The tabs along the top, the framed display area below them.
    auto control = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(control.get()); // owned by the control, as are its widgets
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QTabBar();
    bar->setExpanding(false);
    bar->setDrawBase(false);
    auto* display = new QFrame();
    display->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    layout->addWidget(bar);
    layout->addWidget(display, 1);
    // The bar is the connection's context object, so the connection ends with the bar.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int index) {
        if (!m_settingSelection) {
            OnUserSelected(index);
        }
    });
    return control;
}

void CTabCtrl::OnUserSelected(int index)
{
    NMHDR header{};
    // The bar already shows the new tab while m_current still holds the old one, so GetCurSel
    // called from a TCN_SELCHANGING handler answers the tab being left.
    if (pxr9::gui::detail::SendNotify(*this, header, TCN_SELCHANGING) != 0) {
        if (QTabBar* bar = BarOf(*this); bar != nullptr) {
            // Without the blocker, moving back would arrive as another pick and ask the parent
            // again.
            const QSignalBlocker blocker(bar);
            bar->setCurrentIndex(m_current);
        }
        return;
    }
    // Recorded before TCN_SELCHANGE goes out, so a handler that calls GetCurSel to choose its page
    // gets the new tab.
    m_current = index;
    pxr9::gui::detail::SendNotify(*this, header, TCN_SELCHANGE);
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        // Asks the dialog to leave the arrow keys to the tabs instead of moving the focus with
        // them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // The cast only satisfies TCITEM's writable pointer; the insertion just reads the text.
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(lpszItem), 0, -1, 0};
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem)
{
    QTabBar* bar = BarOf(*this);
    if (bar == nullptr || pTabCtrlItem == nullptr || nItem < 0) {
        return -1;
    }
    // An index past the end appends: with 3 tabs, 10 becomes 3.
    const int index = std::min(nItem, bar->count());
    // QTabBar selects the first tab it gets and signals it, which must not look like a user's
    // pick.
    const pxr9::gui::detail::QuietChange quiet(m_settingSelection);
    bar->insertTab(index, (pTabCtrlItem->mask & TCIF_TEXT) != 0 ? ToQString(pTabCtrlItem->pszText) : QString());
    bar->setTabData(index,
                    QVariant::fromValue<qlonglong>((pTabCtrlItem->mask & TCIF_PARAM) != 0 ? pTabCtrlItem->lParam : 0));
    // The selected tab moves right when one is inserted at or before it: with tab 2 selected,
    // inserting at 1 makes it 3.
    if (m_current >= index) {
        ++m_current;
    } else if (bar->count() == 1) {
        m_current = bar->currentIndex(); // the first tab is selected, as on Windows
    }
    return index;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    const QTabBar* bar = BarOf(*this);
    if (bar == nullptr || pTabCtrlItem == nullptr || nItem < 0 || nItem >= bar->count()) {
        return FALSE;
    }
    if ((pTabCtrlItem->mask & TCIF_TEXT) != 0 && pTabCtrlItem->pszText != nullptr && pTabCtrlItem->cchTextMax > 0) {
        const std::wstring text = bar->tabText(nItem).toStdWString();
        // One place is kept for the terminator: cchTextMax 4 turns "General" into "Gen" and a
        // null.
        const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(pTabCtrlItem->cchTextMax - 1));
        std::copy_n(text.data(), length, pTabCtrlItem->pszText);
        pTabCtrlItem->pszText[length] = L'\0';
    }
    if ((pTabCtrlItem->mask & TCIF_PARAM) != 0) {
        pTabCtrlItem->lParam = static_cast<LPARAM>(bar->tabData(nItem).toLongLong());
    }
    return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem)
{
    QTabBar* bar = BarOf(*this);
    if (bar == nullptr || pTabCtrlItem == nullptr || nItem < 0 || nItem >= bar->count()) {
        return FALSE;
    }
    if ((pTabCtrlItem->mask & TCIF_TEXT) != 0) {
        bar->setTabText(nItem, ToQString(pTabCtrlItem->pszText));
    }
    if ((pTabCtrlItem->mask & TCIF_PARAM) != 0) {
        bar->setTabData(nItem, QVariant::fromValue<qlonglong>(pTabCtrlItem->lParam));
    }
    return TRUE;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    QTabBar* bar = BarOf(*this);
    if (bar == nullptr || nItem < 0 || nItem >= bar->count()) {
        return FALSE;
    }
    const pxr9::gui::detail::QuietChange quiet(m_settingSelection);
    bar->removeTab(nItem);
    // This also covers deleting a tab before the selected one (2 becomes 1) and the last tab (-1).
    m_current = bar->currentIndex(); // a removed selected tab passes the selection to a neighbour
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    QTabBar* bar = BarOf(*this);
    if (bar == nullptr) {
        return FALSE;
    }
    // Removing the selected tab makes the bar choose another, so the flag has to hold for the
    // whole loop.
    const pxr9::gui::detail::QuietChange quiet(m_settingSelection);
    while (bar->count() > 0) {
        bar->removeTab(0);
    }
    m_current = -1;
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    const QTabBar* bar = BarOf(*this);
    return bar != nullptr ? bar->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    return m_current;
}

int CTabCtrl::SetCurSel(int nItem)
{
    QTabBar* bar = BarOf(*this);
    if (bar == nullptr || nItem < 0 || nItem >= bar->count()) {
        return -1;
    }
    const pxr9::gui::detail::QuietChange quiet(m_settingSelection);
    bar->setCurrentIndex(nItem);
    // m_current is set here because the quiet change keeps OnUserSelected from doing it.
    return std::exchange(m_current, nItem);
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    const QTabBar* bar = BarOf(*this);
    if (bar == nullptr || lpRect == nullptr || nItem < 0 || nItem >= bar->count()) {
        return FALSE;
    }
    // The bar sits at the control's top left without margins, so its coordinates serve as the
    // control's. QRect's right and bottom are inclusive, hence the + 1 for RECT.
    const QRect area = bar->tabRect(nItem);
    *lpRect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return TRUE;
}

int CTabCtrl::BarHeight() const
{
    const QTabBar* bar = BarOf(*this);
    // The size hint, unlike the bar's actual height, does not depend on the layout having run.
    return bar != nullptr ? bar->sizeHint().height() : 0;
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) const
{
    if (lpRect == nullptr) {
        return;
    }
    // The two directions undo each other. With a bar 24 high, FALSE turns (0, 0, 200, 100) into
    // (2, 26, 198, 98), and TRUE turns that back.
    const int sign = bLarger ? -1 : 1;
    lpRect->left += sign * kDisplayMargin;
    lpRect->right -= sign * kDisplayMargin;
    lpRect->top += sign * (BarHeight() + kDisplayMargin);
    lpRect->bottom -= sign * kDisplayMargin;
}
