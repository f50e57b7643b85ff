#pragma once
// The Qt pop-up that shows a CMenu: its items as actions (a sub-menu as a nested view). Owner-drawn
// items (MF_OWNERDRAW) are measured once, when the view is built, through WM_MEASUREITEM, and
// painted through WM_DRAWITEM into a DC over the item; both go to the owner window. A menu whose
// items are all owner-drawn has no frame or margin of its own: its items draw it.

#include "platform/gui/Menu.h"

#include <QMenu>

#include <memory>
#include <unordered_map>

class QProxyStyle;

namespace pxr9::gui::detail {

class MenuData;

class PopupMenuView final : public QMenu
{
public:
    PopupMenuView(const CMenu& menu, CWnd& owner);
    ~PopupMenuView() override;

    // The command id of a chosen action; 0 for none.
    [[nodiscard]] static UINT CommandOf(const QAction* action);
    // The view of the item's sub-menu at `position`; null for other items.
    [[nodiscard]] PopupMenuView* SubView(int position) const;

    // For the view's style: the owner-drawn item being measured or painted now, if it is one.
    struct OwnerDrawnItem
    {
        UINT id = 0;
        UINT flags = 0;
        DWORD_PTR data = 0;
        QSize size;
    };
    [[nodiscard]] const OwnerDrawnItem* StyledOwnerDrawnItem() const;
    [[nodiscard]] bool IsAllOwnerDrawn() const { return m_allOwnerDrawn; }
    void PaintOwnerDrawnItem(QPainter& painter, const OwnerDrawnItem& item, const QRect& area, bool selected) const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    PopupMenuView(const MenuData& data, CWnd& owner, QWidget* parent, QProxyStyle& style);
    void AddItems(QProxyStyle& style);
    OwnerDrawnItem Measure(const MenuData& data, std::size_t index) const;

    const MenuData& m_data;
    CWnd& m_owner;
    std::unique_ptr<QProxyStyle> m_ownStyle; // the root view's; sub-views share it
    std::unordered_map<const QAction*, OwnerDrawnItem> m_ownerDrawn;
    std::unordered_map<int, PopupMenuView*> m_subViews; // by position; children of this view
    mutable const QAction* m_styledAction = nullptr;
    bool m_allOwnerDrawn = false;
};

} // namespace pxr9::gui::detail
