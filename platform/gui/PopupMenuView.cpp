/*
 * Turns a menu's data into a tree of Qt menus and lets the owner window measure and draw the
 * owner-drawn entries. The constructors set the style first and then add one action per item;
 * sub-menus recurse with the same owner and style. Each owner-drawn action is measured once and
 * its result is kept in a map keyed by the action. When Qt later sizes or paints an action,
 * initStyleOption records it, and the style looks that action up to choose between the stored item
 * and the normal look. The menu data and the owner are held by reference, so both must outlive the
 * view.
 */
#include "platform/gui/PopupMenuView.h"

#include "platform/gui/GdiData.h"
#include "platform/gui/MenuData.h"
#include "platform/gui/OwnerDrawDelegate.h"
#include "platform/gui/Wnd.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace pxr9::gui::detail {

namespace {

// Only plain items get this property, so sub-menu, separator and owner-drawn separator actions
// read back as command 0.
constexpr const char* kCommandProperty = "pxr9Command";

// Either flag is enough: Qt has a single disabled state, while the owner-drawn path still reports
// the two flags separately.
bool IsDisabled(UINT flags)
{
    return (flags & (MF_GRAYED | MF_DISABLED)) != 0;
}

// The item's picture for its check state, shown as the action's icon in the check mark's column.
void SetItemPicture(QAction& action, const MenuData::Item& item)
{
    // The choice is made once, while the view is built. A missing or null picture leaves the
    // action without an icon.
    const HBITMAP bitmap = (item.flags & MF_CHECKED) != 0 ? item.checkedBitmap : item.uncheckedBitmap;
    const BitmapData* picture = bitmap != nullptr ? BitmapDataOf(bitmap) : nullptr;
    if (picture != nullptr && !picture->image.isNull()) {
        action.setIcon(QIcon(QPixmap::fromImage(picture->image)));
    }
}

// Measures and paints the owner-drawn items of the views that use it; everything else is the
// application style's.
class OwnerDrawMenuStyle final : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_MenuItem) {
            // The size must come from the stored measurement: the action of an owner-drawn
            // separator has no text from which Qt could derive one.
            if (const auto* item = ItemOf(widget); item != nullptr) {
                return item->size;
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto* item = ItemOf(widget); item != nullptr) {
                // The plain cast is enough here, because ItemOf returns an item only after its
                // dynamic_cast to PopupMenuView succeeded.
                const auto* view = static_cast<const PopupMenuView*>(widget);
                view->PaintOwnerDrawnItem(*painter, *item, option->rect, option->state.testFlag(State_Selected));
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Zeroes the panel width and both margins only if all items are owner-drawn; one ordinary item
    // in the menu keeps the style's usual frame for the whole view.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const auto* view = dynamic_cast<const PopupMenuView*>(widget);
        const bool frameless = view != nullptr && view->IsAllOwnerDrawn();
        if (frameless && (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin)) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    // Answers for the action last passed to the view's initStyleOption, so it is meaningful only
    // while the style handles that action. Widgets other than PopupMenuView give null and fall
    // through to the base style.
    static const PopupMenuView::OwnerDrawnItem* ItemOf(const QWidget* widget)
    {
        const auto* view = dynamic_cast<const PopupMenuView*>(widget);
        return view != nullptr ? view->StyledOwnerDrawnItem() : nullptr;
    }
};

} // namespace

// Root view: the menu must have data, since the result of DataOf is dereferenced unchecked.
// QWidget::setStyle takes no ownership, hence the style is kept in m_ownStyle.
PopupMenuView::PopupMenuView(const CMenu& menu, CWnd& owner)
    : m_data(*DataOf(menu.m_hMenu)), m_owner(owner), m_ownStyle(std::make_unique<OwnerDrawMenuStyle>())
{
    setStyle(m_ownStyle.get());
    AddItems(*m_ownStyle);
}

// Nested view: it borrows the root's style and leaves m_ownStyle null. The parent passed to QMenu
// deletes it.
PopupMenuView::PopupMenuView(const MenuData& data, CWnd& owner, QWidget* parent, QProxyStyle& style)
    : QMenu(parent), m_data(data), m_owner(owner)
{
    setStyle(&style);
    AddItems(style);
}

PopupMenuView::~PopupMenuView() = default;

void PopupMenuView::AddItems(QProxyStyle& style)
{
    // Held across the whole loop, so it is in place during each WM_MEASUREITEM that Measure sends.
    // A nested view sets up its own for its sub-menu.
    const ScopedMeasuredMenu measuring(HandleOf(&m_data));
    int ownerDrawnCount = 0;
    for (std::size_t i = 0; i < m_data.items.size(); ++i) {
        const MenuData::Item& item = m_data.items[i];
        const QString text = QString::fromWCharArray(item.text.GetString());
        const bool ownerDrawn = (item.flags & MF_OWNERDRAW) != 0;
        QAction* action = nullptr;
        // Tested before the separator flag, so an item with a sub-menu becomes a nested view
        // whatever its other flags. Its position is the key for SubView.
        if (item.subMenu != nullptr) {
            auto* sub = new PopupMenuView(*item.subMenu, m_owner, this, style); // a child of this view
            sub->setTitle(text);
            m_subViews[static_cast<int>(i)] = sub;
            action = addMenu(sub);
        } else if ((item.flags & MF_SEPARATOR) != 0) {
            // An owner-drawn separator is an item the owner measures and paints, never chosen.
            action = ownerDrawn ? addAction(QString()) : addSeparator();
        } else {
            action = addAction(text);
            action->setProperty(kCommandProperty, item.id);
            // Checkable only when already checked, so an unchecked item doesn't reserve a check
            // state of its own.
            action->setCheckable((item.flags & MF_CHECKED) != 0);
            action->setChecked((item.flags & MF_CHECKED) != 0);
            SetItemPicture(*action, item);
        }
        action->setEnabled(!IsDisabled(item.flags));
        // Sub-menu items and separators can be owner-drawn too, so this comes after all three
        // branches.
        if (ownerDrawn) {
            m_ownerDrawn[action] = Measure(m_data, i);
            ++ownerDrawnCount;
        }
    }
    // An empty menu is not all owner-drawn. With three items, three owner-drawn ones give true and
    // two give false.
    m_allOwnerDrawn = ownerDrawnCount > 0 && ownerDrawnCount == static_cast<int>(m_data.items.size());
}

// SendMessage returns after the owner has handled the message, so the record can be read straight
// away. The flags are copied too, and later painting uses that copy.
PopupMenuView::OwnerDrawnItem PopupMenuView::Measure(const MenuData& data, std::size_t index) const
{
    const MenuData::Item& item = data.items[index];
    MEASUREITEMSTRUCT record{};
    record.CtlType = ODT_MENU;
    record.itemID = item.id;
    // The font height is the starting value: an owner that leaves the height alone gets a row as
    // high as the text. The width starts at 0.
    record.itemHeight = static_cast<UINT>(fontMetrics().height());
    record.itemData = item.data;
    m_owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&record));
    return OwnerDrawnItem{item.id, item.flags, item.data,
                          QSize(static_cast<int>(record.itemWidth), static_cast<int>(record.itemHeight))};
}

UINT PopupMenuView::CommandOf(const QAction* action)
{
    // A missing property is an invalid QVariant, which toUInt turns into 0, the same answer as for
    // a null action.
    return action != nullptr ? action->property(kCommandProperty).toUInt() : 0;
}

PopupMenuView* PopupMenuView::SubView(int position) const
{
    const auto it = m_subViews.find(position);
    return it != m_subViews.end() ? it->second : nullptr;
}

void PopupMenuView::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    // The style measures or paints this action next: remember which one it is.
    m_styledAction = action;
    QMenu::initStyleOption(option, action);
}

const PopupMenuView::OwnerDrawnItem* PopupMenuView::StyledOwnerDrawnItem() const
{
    // The pointer leads into the map and stays valid while the entry exists, even if the map
    // rehashes.
    const auto it = m_ownerDrawn.find(m_styledAction);
    return it != m_ownerDrawn.end() ? &it->second : nullptr;
}

void PopupMenuView::PaintOwnerDrawnItem(QPainter& painter, const OwnerDrawnItem& item, const QRect& area,
                                        bool selected) const
{
    DRAWITEMSTRUCT record{};
    record.CtlType = ODT_MENU;
    record.itemID = item.id;
    record.itemAction = ODA_DRAWENTIRE;
    // The bits combine: a selected item with MF_CHECKED gives ODS_SELECTED | ODS_CHECKED, which is
    // 1 | 8 = 9. Selection comes from the style at paint time, the rest from the flags stored by
    // Measure.
    record.itemState = (selected ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) != 0 ? ODS_GRAYED : 0) |
                       ((item.flags & MF_DISABLED) != 0 ? ODS_DISABLED : 0) |
                       ((item.flags & MF_CHECKED) != 0 ? ODS_CHECKED : 0);
    // For menus, WM_DRAWITEM carries the menu handle in the window field, so the cast is intended.
    record.hwndItem = reinterpret_cast<HWND>(HandleOf(&m_data));
    record.itemData = item.data;
    // The full qualification is needed: inside the class, the unqualified name would find this
    // member and hide the free function. The callback sends the record as that function has filled
    // it.
    pxr9::gui::detail::PaintOwnerDrawnItem(
        painter, area, palette().window().color(), record,
        [this](DRAWITEMSTRUCT& filled) { m_owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&filled)); });
}

} // namespace pxr9::gui::detail
