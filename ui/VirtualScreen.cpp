/*
 * Hosts a tree of windowless controls in one real window: it routes mouse, key, timer and scroll
 * messages to them and paints them through a stack of off-screen layers. A control asks for a
 * repaint through InvalidateChild, which marks the layers and the window; OnPaint then redraws the
 * dirty layers from the lowest up and shows the result. Node rectangles are relative to the
 * parent, so painting and hit testing first convert them to client coordinates clipped by the
 * ancestors. The hover, pressed, focus and last released nodes are shared by the input handlers,
 * and ShowChild clears those it hides.
 */
#include "ui/VirtualScreen.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/WindowClass.h"

#include <algorithm>

namespace {

// Two rectangles that do not meet would give crossed edges, such as left 20 and right 10 for 0 to
// 10 and 20 to 30; these are turned into the empty rectangle.
CRect Intersect(const CRect& a, const CRect& b)
{
    CRect result(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
    if (result.IsRectEmpty()) {
        result.SetRectEmpty();
    }
    return result;
}

// Selecting a clip region copies it, so the local one may go at the end. It is taken in device
// coordinates, so the viewport origin does not shift it.
void SetClipRect(CDC& dc, const CRect& rect)
{
    CRgn region;
    region.CreateRectRgnIndirect(&rect);
    dc.SelectClipRgn(&region);
}

} // namespace

CVirtualScreen::CVirtualScreen() = default;

CVirtualScreen::~CVirtualScreen()
{
    // Done in the destructor's body, while the members are still alive, because destroying the
    // window sends messages that this object handles.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CVirtualScreen::CreateHost(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Without CS_DBLCLKS the window would get no double-click messages and OnLButtonDblClk would
    // not run.
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS);
    return CreateEx(0, className, L"", kHostStyle, rect, pParentWnd, nID);
}

// ---- Tree and geometry --------------------------------------------------------------------------

tagVIRTUALNODE* CVirtualScreen::FindNode(CVirtualWnd* control) const
{
    const auto it = m_nodeOfControl.find(control);
    return it == m_nodeOfControl.end() ? nullptr : it->second;
}

// Adds up the offsets of the node and its ancestors: a node at 5 inside a top-level node at 10
// starts at 15. A null node gives 0, 0.
CPoint CVirtualScreen::NodeOrigin(const tagVIRTUALNODE* node) const
{
    CPoint origin;
    for (; node != nullptr; node = node->parent) {
        origin.Offset(node->rect.left, node->rect.top);
    }
    return origin;
}

// Climbs to the root, shifting the rectangle into the next parent's coordinates and clipping it by
// each ancestor on the way. A child from 5 to 50 in a top-level parent from 10 to 40 becomes 15 to
// 60 and then 15 to 40. Visibility plays no part, so the area of a node that was just hidden can
// still be invalidated.
CRect CVirtualScreen::GetNodeClientRect(const tagVIRTUALNODE* node) const
{
    if (node == nullptr) {
        return {};
    }
    CRect rect = node->rect;
    for (const tagVIRTUALNODE* ancestor = node->parent; ancestor != nullptr; ancestor = ancestor->parent) {
        // From the ancestor's coordinates into its parent's, where its own rectangle lives.
        rect = CRect(rect.left + ancestor->rect.left, rect.top + ancestor->rect.top, rect.right + ancestor->rect.left,
                     rect.bottom + ancestor->rect.top);
        rect = Intersect(rect, ancestor->rect);
    }
    return Intersect(rect, ClientRect());
}

std::vector<pxr9::gui::PaintedCaption> CVirtualScreen::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> texts;
    AddPaintedTexts(m_topLevel, texts);
    return texts;
}

void CVirtualScreen::AddPaintedTexts(const NodeList& list, std::vector<pxr9::gui::PaintedCaption>& texts) const
{
    for (const tagVIRTUALNODE* node : list) {
        if (!node->visible) {
            continue;
        }
        // A text is drawn clipped to its control's visible area.
        const CPoint origin = NodeOrigin(node);
        const CRect area = GetNodeClientRect(node);
        const auto addAtOrigin = [&texts, origin, area](pxr9::gui::PaintedCaption text) {
            text.box.OffsetRect(origin);
            text.box = Intersect(text.box, area);
            texts.push_back(text);
        };
        // The two interfaces are optional and independent, so a control that implements both
        // contributes through both.
        if (const auto* painted = dynamic_cast<const pxr9::gui::IPaintedTexts*>(node->control); painted != nullptr) {
            for (const pxr9::gui::PaintedCaption& text : painted->GetPaintedTexts())
                addAtOrigin(text);
        }
        if (const auto* caption = dynamic_cast<const pxr9::gui::IPaintedCaption*>(node->control); caption != nullptr)
            addAtOrigin(caption->GetPaintedCaption());
        AddPaintedTexts(node->children, texts);
    }
}

// A node counts as shown only if its ancestors are visible too. Null counts as not shown, which
// lets callers pass the result of FindNode unchecked.
bool CVirtualScreen::IsNodeShown(const tagVIRTUALNODE* node) const
{
    if (node == nullptr) {
        return false;
    }
    for (; node != nullptr; node = node->parent) {
        if (!node->visible) {
            return false;
        }
    }
    return true;
}

CRect CVirtualScreen::ClientRect() const
{
    CRect client;
    GetClientRect(&client);
    return client;
}

CPoint CVirtualScreen::ClientToNode(const tagVIRTUALNODE* node, CPoint point) const
{
    const CPoint origin = NodeOrigin(node);
    return {point.x - origin.x, point.y - origin.y};
}

void CVirtualScreen::AddChild(CVirtualWnd* control, CVirtualWnd* parent, BOOL visible, const RECT& rect)
{
    auto node = std::make_unique<tagVIRTUALNODE>();
    node->control = control;
    node->rect = rect;
    node->visible = visible != FALSE;
    node->parent = FindNode(parent);
    tagVIRTUALNODE* added = node.get();
    // This list owns the nodes. The tree links and maps hold plain pointers, which stay valid when
    // the list grows because each node is allocated separately.
    m_allNodes.push_back(std::move(node));
    m_nodeOfControl[control] = added;
    (added->parent != nullptr ? added->parent->children : m_topLevel).push_back(added);

    // The node is already registered and linked here, so the control can call back into the screen
    // from its OnCreate, for instance to add its own children.
    control->OnCreate(this, added->rect.Width(), added->rect.Height());
    if (IsNodeShown(added)) {
        InvalidateLayerRect(0, GetNodeClientRect(added));
    }
}

void CVirtualScreen::MoveChild(CVirtualWnd* control, int left, int top, int right, int bottom)
{
    tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr) {
        return;
    }
    // Taken before the rectangle changes, so the place the control leaves is repainted as well as
    // the one it moves to.
    const CRect before = GetNodeClientRect(node);
    node->rect.SetRect(left, top, right, bottom);
    control->OnSize(node->rect.Width(), node->rect.Height());
    if (IsNodeShown(node)) {
        InvalidateLayerRect(0, before);
        InvalidateLayerRect(0, GetNodeClientRect(node));
    }
    // Windowless children follow by themselves because their rectangles are relative, but real
    // windows attached in this subtree have to be moved.
    RepositionChildWindows(node);
}

void CVirtualScreen::ShowChild(CVirtualWnd* control, BOOL visible)
{
    tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr) {
        return;
    }
    const bool wasShown = IsNodeShown(node);
    node->visible = visible != FALSE;
    if (!node->visible) {
        // Hiding a node hides its descendants too, so each remembered node is checked through its
        // ancestors. Dropping them keeps later input from reaching hidden controls; the controls
        // themselves get no leave or button-up call here.
        for (tagVIRTUALNODE** reference : {&m_pressed, &m_lastReleased, &m_focus, &m_hover}) {
            if (*reference != nullptr && !IsNodeShown(*reference)) {
                *reference = nullptr;
            }
        }
    }
    // Nothing changes on screen when an ancestor is hidden anyway, so only a real change is
    // invalidated.
    if (wasShown != IsNodeShown(node)) {
        InvalidateLayerRect(0, GetNodeClientRect(node));
    }
    UpdateChildWindowsShown(node);
}

void CVirtualScreen::SetFocusChild(CVirtualWnd* control)
{
    // Takes effect only while no control has the focus; afterwards a click on a control that can
    // take it moves it.
    if (m_focus == nullptr) {
        m_focus = FindNode(control);
    }
}

CRect CVirtualScreen::GetChildRect(CVirtualWnd* control) const
{
    const tagVIRTUALNODE* node = FindNode(control);
    return node != nullptr ? node->rect : CRect();
}

CVirtualWnd* CVirtualScreen::GetChildParent(CVirtualWnd* control) const
{
    const tagVIRTUALNODE* node = FindNode(control);
    return node != nullptr && node->parent != nullptr ? node->parent->control : nullptr;
}

CPoint CVirtualScreen::GetNodeOrigin(CVirtualWnd* control) const
{
    return NodeOrigin(FindNode(control));
}

CPoint CVirtualScreen::ChildToClient(CVirtualWnd* control, int x, int y) const
{
    const CPoint origin = GetNodeOrigin(control);
    return {x + origin.x, y + origin.y};
}

CPoint CVirtualScreen::ClientToChild(CVirtualWnd* control, int x, int y) const
{
    const CPoint origin = GetNodeOrigin(control);
    return {x - origin.x, y - origin.y};
}

CPoint CVirtualScreen::ChildToScreen(CVirtualWnd* control, CPoint point) const
{
    CPoint onScreen = ChildToClient(control, point.x, point.y);
    ClientToScreen(&onScreen);
    return onScreen;
}

CRect CVirtualScreen::ChildToScreen(CVirtualWnd* control, const CRect& rect) const
{
    const CPoint topLeft = ChildToScreen(control, rect.TopLeft());
    return {topLeft, rect.Size()};
}

CVirtualWnd* CVirtualScreen::GetFocusChild() const
{
    return m_focus != nullptr ? m_focus->control : nullptr;
}

CVirtualWnd* CVirtualScreen::GetHoverChild() const
{
    return m_hover != nullptr ? m_hover->control : nullptr;
}

CVirtualWnd* CVirtualScreen::GetPressedChild() const
{
    return m_pressed != nullptr ? m_pressed->control : nullptr;
}

// ---- Layers and painting ------------------------------------------------------------------------

void CVirtualScreen::CreateLayer(int layerId)
{
    CDC* windowDC = GetDC();
    const CRect client = ClientRect();
    const bool added = m_layers.Create(layerId, windowDC, client.Size());
    ReleaseDC(windowDC);
    if (added) {
        // A new layer holds nothing drawn yet, so the whole client area is marked for its first
        // paint.
        InvalidateLayerRect(layerId, client);
    }
}

CRect CVirtualScreen::ChildArea(const tagVIRTUALNODE* node, const RECT* subRect) const
{
    const CRect visible = GetNodeClientRect(node);
    if (subRect == nullptr) {
        return visible;
    }
    const CRect offset(subRect->left + visible.left, subRect->top + visible.top, subRect->right + visible.left,
                       subRect->bottom + visible.top);
    return Intersect(offset, visible);
}

void CVirtualScreen::InvalidateChild(int layerId, CVirtualWnd* control, const RECT* subRect)
{
    const tagVIRTUALNODE* node = FindNode(control);
    if (!IsNodeShown(node)) {
        return;
    }
    InvalidateLayerRect(layerId, ChildArea(node, subRect));
}

// The layers are marked even when there is no window yet. An unknown layer id marks nothing and
// leaves the window alone as well.
void CVirtualScreen::InvalidateLayerRect(int layerId, const RECT& clientRect)
{
    if (m_layers.Invalidate(layerId, clientRect) && m_hWnd != nullptr) {
        CWnd::InvalidateRect(&clientRect, TRUE);
    }
}

BOOL CVirtualScreen::IsChildDirty(int layerId, CVirtualWnd* control, const RECT* subRect) const
{
    const tagVIRTUALNODE* node = FindNode(control);
    if (!IsNodeShown(node)) {
        return FALSE;
    }
    return IsRectDirty(layerId, ChildArea(node, subRect));
}

BOOL CVirtualScreen::IsRectDirty(int layerId, const RECT& clientRect) const
{
    return m_layers.IsRectDirty(layerId, clientRect) ? TRUE : FALSE;
}

CDC* CVirtualScreen::GetChildDC(int layerId, CVirtualWnd* control)
{
    const tagVIRTUALNODE* node = FindNode(control);
    const CRect visible = GetNodeClientRect(node);
    const CPoint origin = NodeOrigin(node);
    if (layerId == -1) {
        StopShowingTopLayer(); // what is drawn on the window's own picture shows
        // While the count is above zero, ShowTopLayer refuses to show the layer directly, which
        // would cover what is drawn on this DC.
        ++m_windowDcsOut;
        CDC* dc = GetDC();
        SetClipRect(*dc, visible);
        dc->SetViewportOrg(origin.x, origin.y);
        return dc;
    }
    tagVIRTUALLAYER* layer = m_layers.Find(layerId);
    if (layer == nullptr) {
        return nullptr;
    }
    if (layer->dcRefCount == 0) {
        // The caller draws on the layer directly. Where the layer still borrowed pixels from
        // below, that drawing would not show, so it takes its own copy first.
        HoldOwnPixels(layerId);
        SetClipRect(layer->dc, visible);
        // Only the first hand-out sets clip and origin; further ones share the DC as it is until
        // the count is back at zero.
        layer->dc.SetViewportOrg(origin.x, origin.y);
    }
    ++layer->dcRefCount;
    return &layer->dc;
}

void CVirtualScreen::ReleaseChildDC(int layerId, CDC* pDC)
{
    if (layerId == -1) {
        m_windowDcsOut = std::max(m_windowDcsOut - 1, 0);
        ReleaseDC(pDC);
        return;
    }
    tagVIRTUALLAYER* layer = m_layers.Find(layerId);
    // A resize sets the count to zero, so releasing a DC handed out before it ends here and the
    // count cannot go negative.
    if (layer == nullptr || layer->dcRefCount == 0) {
        return;
    }
    if (--layer->dcRefCount == 0) {
        layer->dc.SelectClipRgn(nullptr);
        // Layer copies read through this DC, and BitBlt applies the source DC's origin as well, so
        // an origin left in place would shift them.
        layer->dc.SetViewportOrg(0, 0);
    }
}

void CVirtualScreen::GetLayerInfo(int layerId, tagVIRTUALLAYERINFO& info)
{
    const tagVIRTUALLAYER* layer = m_layers.Find(layerId);
    if (layer == nullptr) {
        info.bits = nullptr;
        info.width = 0;
        info.height = 0;
        return;
    }
    // The caller reads the bits directly, so borrowed pixels have to be copied in first. The
    // pointer lasts only until the bitmaps are remade after a resize.
    HoldOwnPixels(layerId);
    info.bits = layer->bits;
    info.width = m_layers.Size().cx;
    info.height = m_layers.Size().cy;
}

void CVirtualScreen::OnPaint()
{
    // Constructed even if nothing is dirty, because beginning the paint is what validates the
    // window's update area and stops further paint messages for it.
    CPaintDC paintDC(this);
    const int lowest = m_layers.LowestDirty();
    // With no dirty layer, as when another window uncovered this one, the controls are not asked
    // to draw and the stored layers are shown again.
    if (lowest != -1) {
        const auto& layers = m_layers.All();
        const auto first =
            std::find_if(layers.begin(), layers.end(), [lowest](const auto& l) { return l->id == lowest; });
        for (auto it = first; it != layers.end(); ++it) {
            tagVIRTUALLAYER& layer = **it;
            // The lowest layer has nothing beneath it, so its controls have to cover the dirty
            // area themselves.
            if (it == layers.begin()) {
                PaintLayer(layer, m_topLevel);
            } else if (DrawsOnDirtyArea(layer, m_topLevel)) {
                // Only the dirty area where the controls draw is brought up from the layer below.
                CRgn ink;
                ink.CreateRectRgn(0, 0, 0, 0);
                // If a control cannot tell where it will draw, the gathered ink is dropped and the
                // whole dirty area is brought up instead.
                if (AddInkOnDirtyArea(layer, m_topLevel, ink)) {
                    m_layers.LeaveDirtyAreaOutsideInkAsBelow(layer, ink);
                }
                // Has to come before the controls paint, since it overwrites the dirty area with
                // the pixels from below.
                m_layers.BringUpDirtyArea(layer);
                PaintLayer(layer, m_topLevel);
            } else {
                m_layers.LeaveDirtyAreaAsBelow(layer);
            }
        }
        // Comes after the loop, because each layer's dirty region serves as its copy area and its
        // paint clip.
        m_layers.ClearDirty();
    }
    if (ShowTopLayer()) {
        return;
    }
    if (!m_layers.IsEmpty()) {
        CRgn update;
        update.CreateRectRgnIndirect(&paintDC.m_ps.rcPaint);
        m_layers.CopyShown(*m_layers.All().back(), paintDC, update);
    }
    // Overlay drawing goes straight to the window and is kept in no layer, so it is repeated on
    // each paint, after the layers.
    PaintOverlay(paintDC, m_topLevel);
}

// Tries to show the top layer's bitmap as the window's picture, which saves copying it to the
// window. That cannot work while someone draws on the window's own DC or a visible control draws
// on the overlay, as both need the window's own picture.
bool CVirtualScreen::ShowTopLayer()
{
    if (m_layers.IsEmpty() || m_windowDcsOut > 0 || DrawsOnOverlay(m_topLevel)) {
        StopShowingTopLayer();
        return false;
    }
    tagVIRTUALLAYER& top = *m_layers.All().back();
    // Where the layer shows the layers below, the window shows those (no copy up is needed). The
    // window's own picture is freed meanwhile; it comes back holding what the layers showed.
    const std::vector<pxr9::ui::VirtualLayerStack::BelowPart> below = m_layers.ShownFromBelow(top);
    std::vector<PicturePatch> patches;
    for (const auto& part : below) {
        // The patches point at regions owned by the list above, so that list has to live until the
        // call below returns.
        patches.push_back({&part.layer->bitmap, part.area.get()});
    }
    if (ShowBitmapAsPicture(&top.bitmap, FALSE, patches) == FALSE) {
        StopShowingTopLayer();
        return false;
    }
    m_showsTopLayer = true;
    return true;
}

void CVirtualScreen::HoldOwnPixels(int layerId)
{
    m_layers.HoldOwnPixels(layerId);
    // The patches shown so far name lower layers for areas the top layer may now hold itself, so
    // the list is built again.
    if (m_showsTopLayer) {
        ShowTopLayer(); // the layers below no longer show through
    }
}

void CVirtualScreen::StopShowingTopLayer()
{
    if (!m_showsTopLayer) {
        return;
    }
    // Cleared first, so a second call finds nothing to stop and returns at once.
    m_showsTopLayer = false;
    // A picture let go while the layer showed comes back holding the layer's pixels, and needs
    // only what the layer shows from below; one kept meanwhile was left as it was and needs all.
    const bool comesBackWithLayer = HoldsOwnPicture() == FALSE;
    // Whether the window kept its picture has to be asked before this call, since the call is what
    // brings the picture back.
    ShowBitmapAsPicture(nullptr);
    if (m_layers.IsEmpty()) {
        return;
    }
    const tagVIRTUALLAYER& top = *m_layers.All().back();
    CRgn all;
    if (!comesBackWithLayer) {
        const CRect client = ClientRect();
        all.CreateRectRgnIndirect(&client);
    } else if (top.sameAsBelow == nullptr) {
        // The returned picture has the layer's pixels and the layer borrows none, so there is
        // nothing to copy.
        return;
    }
    CDC* dc = GetDC();
    m_layers.CopyShown(top, *dc, comesBackWithLayer ? *top.sameAsBelow : all);
    ReleaseDC(dc);
}

// Searches the whole tree, but a hidden node rules out its descendants, as they are not painted
// either.
bool CVirtualScreen::DrawsOnOverlay(const NodeList& list) const
{
    return std::any_of(list.begin(), list.end(), [this](const tagVIRTUALNODE* node) {
        return node->visible && (node->control->DrawsOnLayer(-1) || DrawsOnOverlay(node->children));
    });
}

void CVirtualScreen::PaintLayer(tagVIRTUALLAYER& layer, const NodeList& list)
{
    // The list runs from front to back, as HitTest reads it, so painting goes backwards and the
    // first sibling ends up on top. Children follow their parent and lie over it.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        tagVIRTUALNODE* node = *it;
        // Skipping a node skips its children too, which loses nothing because their visible areas
        // lie inside its own.
        if (!node->visible || !IsChildDirty(layer.id, node->control)) {
            continue;
        }
        const CRect visible = GetNodeClientRect(node);
        const CPoint origin = NodeOrigin(node);
        // The dirty region replaces the old clip, and the control's area then narrows it.
        // IntersectClipRect takes logical coordinates, so it has to run before the origin moves to
        // the control.
        layer.dc.SelectClipRgn(layer.dirtyRegion.get());
        layer.dc.IntersectClipRect(&visible);
        layer.dc.SetViewportOrg(origin.x, origin.y);
        node->control->OnPaint(layer.id, &layer.dc);
        // Reset before descending, because the children's clip rectangles are in client
        // coordinates too.
        layer.dc.SetViewportOrg(0, 0);
        layer.dc.SelectClipRgn(nullptr);
        PaintLayer(layer, node->children);
    }
}

// Gathers, in client coordinates, the areas where visible dirty controls say they will draw on the
// layer. One control that cannot say so ends the search with false, and the ink is then incomplete
// and must not be used.
bool CVirtualScreen::AddInkOnDirtyArea(const tagVIRTUALLAYER& layer, const NodeList& list, CRgn& ink) const
{
    for (const tagVIRTUALNODE* node : list) {
        if (!node->visible || !IsChildDirty(layer.id, node->control)) {
            continue;
        }
        if (node->control->DrawsOnLayer(layer.id)) {
            std::vector<CRect> rects;
            if (!node->control->GetLayerInk(layer.id, rects)) {
                return false;
            }
            const CRect visible = GetNodeClientRect(node);
            const CPoint origin = NodeOrigin(node);
            for (CRect rect : rects) {
                // The control reports ink in its own coordinates. It is moved to client
                // coordinates and cut to the visible area, as the paint itself will be clipped
                // there.
                rect.OffsetRect(origin);
                rect = Intersect(rect, visible);
                if (!rect.IsRectEmpty()) {
                    CRgn part;
                    part.CreateRectRgnIndirect(&rect);
                    ink.CombineRgn(&ink, &part, RGN_OR);
                }
            }
        }
        if (!AddInkOnDirtyArea(layer, node->children, ink)) {
            return false;
        }
    }
    return true;
}

// Applies the same visible and dirty tests as PaintLayer, so false means that no control would
// draw and the layer can be left as below.
bool CVirtualScreen::DrawsOnDirtyArea(const tagVIRTUALLAYER& layer, const NodeList& list) const
{
    return std::any_of(list.begin(), list.end(), [this, &layer](const tagVIRTUALNODE* node) {
        return node->visible && IsChildDirty(layer.id, node->control) &&
               (node->control->DrawsOnLayer(layer.id) || DrawsOnDirtyArea(layer, node->children));
    });
}

void CVirtualScreen::PaintOverlay(CDC& dc, const NodeList& list)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        tagVIRTUALNODE* node = *it;
        if (!node->visible) {
            continue;
        }
        const CRect visible = GetNodeClientRect(node);
        const CPoint origin = NodeOrigin(node);
        // Unlike a layer's DC, the paint DC arrives with the window's own update clip. Saving and
        // restoring keeps it, where selecting no clip would lose it.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&visible);
        dc.SetViewportOrg(origin.x, origin.y);
        // Runs for each visible control, including those that draw nothing here, so an OnPaint has
        // to check the layer id.
        node->control->OnPaint(-1, &dc);
        dc.RestoreDC(saved);
        PaintOverlay(dc, node->children);
    }
}

// ---- Timers, messages, attached windows, tool tip -----------------------------------------------

UINT CVirtualScreen::SetChildTimer(CVirtualWnd* control, UINT timerId, UINT periodMs)
{
    tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr) {
        return 0;
    }
    // Controls choose their own timer ids, which may coincide. Two controls that both use timer 1
    // get different host ids, and the maps lead back from these.
    const UINT hostId = m_nextTimerId++;
    node->hostTimerOfChildTimer.emplace(timerId, hostId);
    node->childTimerOfHostTimer[hostId] = timerId;
    m_timerNodes[hostId] = node;
    // The result is the host's timer id, zero on failure; KillChildTimer still expects the
    // control's own id.
    return static_cast<UINT>(SetTimer(hostId, periodMs, nullptr));
}

BOOL CVirtualScreen::KillChildTimer(CVirtualWnd* control, UINT timerId)
{
    tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr) {
        return FALSE;
    }
    BOOL killed = FALSE;
    // Goes through all entries, because a control that started the same timer id twice has two
    // host timers running. Erasing yields the next entry, so the loop steps forward only when it
    // skips one.
    for (auto it = node->childTimerOfHostTimer.begin(); it != node->childTimerOfHostTimer.end();) {
        if (it->second != timerId) {
            ++it;
            continue;
        }
        KillTimer(it->first);
        m_timerNodes.erase(it->first);
        it = node->childTimerOfHostTimer.erase(it);
        killed = TRUE;
    }
    node->hostTimerOfChildTimer.erase(timerId);
    return killed;
}

void CVirtualScreen::RegisterChildMessage(CVirtualWnd* control, UINT& message)
{
    tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr) {
        return;
    }
    // One control receives each message; a later registration for the same message replaces the
    // earlier one.
    m_messageNodes[message] = node;
    // One past the highest registered message: WM_USER + 5 gives WM_USER + 6. WindowProc uses it
    // to pass higher messages on without a lookup.
    m_messageBound = std::max(m_messageBound, message + 1);
}

tagVIRTUALCHILDWND* CVirtualScreen::FindAttached(CVirtualWnd* control, CWnd* window) const
{
    const tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr) {
        return nullptr;
    }
    const auto it = node->attachedByWindow.find(window);
    return it == node->attachedByWindow.end() ? nullptr : it->second;
}

void CVirtualScreen::AddChildWindow(CVirtualWnd* control, CWnd* window, UINT id, BOOL visible, const RECT& rect)
{
    tagVIRTUALNODE* node = FindNode(control);
    if (node == nullptr || window == nullptr) {
        return;
    }
    auto record = std::make_unique<tagVIRTUALCHILDWND>();
    record->node = node;
    record->window = window;
    record->id = id;
    record->rect = rect;
    record->visible = visible != FALSE;
    tagVIRTUALCHILDWND* added = record.get();
    node->attached.push_back(std::move(record));
    node->attachedByWindow[window] = added;
    // If the id is already present, emplace keeps the earlier window, and lookups by id go on
    // finding that one.
    m_attachedById.emplace(id, added);
    // Needs the record registered above, because the rectangle and the visibility are both found
    // by control and window. The result is in this window's client coordinates, so the attached
    // window should be its direct child.
    const CRect placed = GetChildWindowRect(control, window);
    window->MoveWindow(&placed, TRUE);
    window->ShowWindow(IsChildWindowShown(control, window) ? SW_SHOW : SW_HIDE);
}

void CVirtualScreen::MoveChildWindow(CVirtualWnd* control, CWnd* window, int left, int top, int right, int bottom)
{
    tagVIRTUALCHILDWND* record = FindAttached(control, window);
    if (record == nullptr) {
        return;
    }
    record->rect.SetRect(left, top, right, bottom);
    if (record->window != nullptr) {
        const CRect placed = GetChildWindowRect(control, window);
        record->window->MoveWindow(&placed, TRUE);
    }
}

void CVirtualScreen::ShowChildWindow(CVirtualWnd* control, CWnd* window, BOOL visible)
{
    tagVIRTUALCHILDWND* record = FindAttached(control, window);
    if (record == nullptr) {
        return;
    }
    // The window's own wish is kept apart from the visibility of its control, so hiding and
    // showing the control later brings back only the windows that were meant to show.
    record->visible = visible != FALSE;
    window->ShowWindow(IsChildWindowShown(control, window) ? SW_SHOW : SW_HIDE);
}

CRect CVirtualScreen::GetChildWindowRect(CVirtualWnd* control, CWnd* window) const
{
    const tagVIRTUALCHILDWND* record = FindAttached(control, window);
    if (record == nullptr) {
        return {};
    }
    const CPoint origin = NodeOrigin(record->node);
    CRect placed = record->rect;
    // Only shifted, not clipped by the ancestors as a node's area is: a window at 5 in a control
    // at 30 lands at 35 even if it reaches beyond the control.
    placed = CRect(placed.left + origin.x, placed.top + origin.y, placed.right + origin.x, placed.bottom + origin.y);
    return placed;
}

BOOL CVirtualScreen::IsChildWindowShown(CVirtualWnd* control, CWnd* window) const
{
    const tagVIRTUALCHILDWND* record = FindAttached(control, window);
    return record != nullptr && record->visible && IsNodeShown(record->node) ? TRUE : FALSE;
}

void CVirtualScreen::RepositionChildWindows(tagVIRTUALNODE* node)
{
    for (const auto& record : node->attached) {
        const CRect placed = GetChildWindowRect(node->control, record->window);
        record->window->MoveWindow(&placed, TRUE);
    }
    // Windows attached to descendants move as well, since their origins include this node's
    // position.
    for (tagVIRTUALNODE* child : node->children) {
        RepositionChildWindows(child);
    }
}

void CVirtualScreen::UpdateChildWindowsShown(tagVIRTUALNODE* node)
{
    for (const auto& record : node->attached) {
        record->window->ShowWindow(IsChildWindowShown(node->control, record->window) ? SW_SHOW : SW_HIDE);
    }
    for (tagVIRTUALNODE* child : node->children) {
        UpdateChildWindowsShown(child);
    }
}

void CVirtualScreen::SetChildToolTip(const CString& text)
{
    if (!m_toolTip.Exists()) {
        return;
    }
    // With no control under the mouse the tip is emptied, whatever text is passed. OnMouseMove
    // therefore updates the hover node before it calls OnMouseEnter.
    const CString wanted = m_hover == nullptr ? CString() : text;
    if (wanted == m_toolTipText) {
        return;
    }
    m_toolTipText = wanted;
    m_toolTip.SetText(*this, m_toolTipText);
}

BOOL CVirtualScreen::InitToolTip(const CString& text, int delayMs)
{
    if (!m_toolTip.Init(*this, text, delayMs)) {
        return FALSE;
    }
    m_toolTipText = text;
    return TRUE;
}

// ---- Window messages -----------------------------------------------------------------------------

int CVirtualScreen::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_titleTip.SetParentWindow(this);
    // The result may be ignored, because SetChildToolTip does nothing while the tool tip does not
    // exist.
    InitToolTip(CString(), 500);
    return CWnd::OnCreate(lpCreateStruct);
}

void CVirtualScreen::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    m_layers.Resize(CSize(cx, cy));
    // Must follow Resize, which forgets all dirty areas. The bitmaps are remade empty, and marking
    // layer 0 marks those above it too.
    InvalidateLayerRect(0, CRect(0, 0, cx, cy));
}

BOOL CVirtualScreen::OnEraseBkgnd(CDC* pDC)
{
    // Reports the background as erased, so Windows does not fill it before the layers are shown,
    // which would flicker.
    return TRUE;
}

BOOL CVirtualScreen::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The cursor is chosen by UpdateCursor, which the mouse handlers call.
    return FALSE;
}

// Walks the siblings from front to back and asks the children before their parent, the reverse of
// the painting order, so the control seen on top wins. A child is hit only inside its ancestors,
// as its area is clipped by them.
tagVIRTUALNODE* CVirtualScreen::HitTest(int x, int y, const NodeList& list) const
{
    for (tagVIRTUALNODE* node : list) {
        if (!node->visible) {
            continue;
        }
        if (tagVIRTUALNODE* child = HitTest(x, y, node->children)) {
            return child;
        }
        if (GetNodeClientRect(node).PtInRect(CPoint(x, y))) {
            return node;
        }
    }
    return nullptr;
}

void CVirtualScreen::UpdateCursor()
{
    tagVIRTUALNODE* start = nullptr;
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // During a press the pressed control decides the cursor, wherever the pointer is.
    if (ButtonHeld()) {
        start = m_pressed;
    } else {
        start = HitTest(cursor.x, cursor.y, m_topLevel);
    }
    // A control that returns FALSE passes the choice to its parent; if none takes it, the arrow is
    // set.
    for (tagVIRTUALNODE* node = start; node != nullptr; node = node->parent) {
        const CPoint local = ClientToNode(node, cursor);
        if (node->control->OnSetCursor(local.x, local.y)) {
            return;
        }
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void CVirtualScreen::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows sends one leave message per request, so tracking is asked for again after
    // OnMouseLeave has cleared the flag.
    if (!m_tracking) {
        TrackMouseEvent(TME_LEAVE);
        m_tracking = true;
    }
    if (!m_inside) {
        if (ClientRect().PtInRect(point)) {
            m_inside = true;
            // Lies outside the client area, so the first point inside differs from it and is
            // passed to the control.
            m_lastMouse = CPoint(-1, -1);
        } else {
            UpdateCursor();
            CWnd::OnMouseMove(nFlags, point);
            return;
        }
    }
    tagVIRTUALNODE* hit = HitTest(point.x, point.y, m_topLevel);
    if (hit != m_hover) {
        if (m_hover != nullptr) {
            // The old control is told while it is still the hover node, and the new one only after
            // it has become it, so each can use the tool tip in its handler.
            m_hover->control->OnMouseLeave();
        }
        m_hover = hit;
        if (m_hover != nullptr) {
            m_hover->control->OnMouseEnter();
        }
    }
    // Windows also sends move messages when the pointer stayed put; these are not passed on.
    if (!(point == m_lastMouse)) {
        // While a button is held the pressed control gets the moves, so it can follow a drag
        // beyond its edges, although the hover node keeps changing.
        tagVIRTUALNODE* target = ButtonHeld() ? m_pressed : m_hover;
        if (target != nullptr) {
            const CPoint local = ClientToNode(target, point);
            target->control->OnMouseMove(local.x, local.y);
        }
        m_lastMouse = point;
    }
    // Leaving during a press is put off; the button-up handlers make the same test after the
    // release.
    if (!ClientRect().PtInRect(point) && !ButtonHeld()) {
        m_inside = false;
    }
    UpdateCursor();
    CWnd::OnMouseMove(nFlags, point);
}

void CVirtualScreen::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Key and wheel messages go to the window with the focus, so this window has to hold it before
    // its focus control can receive them.
    SetFocus();
    // A second button is ignored while one is held, so the pressed node belongs to a single
    // button.
    if (!ButtonHeld()) {
        m_leftDown = true;
        m_pressed = HitTest(point.x, point.y, m_topLevel);
        if (m_pressed != nullptr) {
            if (m_pressed->control->CanFocus()) {
                m_focus = m_pressed;
            }
            const CPoint local = ClientToNode(m_pressed, point);
            m_pressed->control->OnLButtonDown(local.x, local.y);
        }
    }
    UpdateCursor();
    CWnd::OnLButtonDown(nFlags, point);
}

void CVirtualScreen::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_inside && !ButtonHeld()) {
        m_rightDown = true;
        m_pressed = HitTest(point.x, point.y, m_topLevel);
        if (m_pressed != nullptr) {
            if (m_pressed->control->CanFocus()) {
                m_focus = m_pressed;
            }
            const CPoint local = ClientToNode(m_pressed, point);
            m_pressed->control->OnRButtonDown(local.x, local.y);
        }
    }
    UpdateCursor();
    CWnd::OnRButtonDown(nFlags, point);
}

void CVirtualScreen::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Ignores a release whose press was not taken here, for instance the one that ends a
    // double-click.
    if (m_leftDown) {
        m_leftDown = false;
        if (m_pressed != nullptr) {
            const CPoint local = ClientToNode(m_pressed, point);
            m_pressed->control->OnLButtonUp(local.x, local.y);
            // The pressed node is read again after the call: if the control hid itself in it,
            // ShowChild has set the node to null, and no hidden control is kept for a
            // double-click.
            m_lastReleased = m_pressed;
            m_pressed = nullptr;
        }
        if (!ClientRect().PtInRect(point) && !ButtonHeld()) {
            m_inside = false;
        }
    }
    UpdateCursor();
    CWnd::OnLButtonUp(nFlags, point);
}

void CVirtualScreen::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (m_rightDown) {
        m_rightDown = false;
        if (m_pressed != nullptr) {
            const CPoint local = ClientToNode(m_pressed, point);
            m_pressed->control->OnRButtonUp(local.x, local.y);
            m_lastReleased = m_pressed;
            m_pressed = nullptr;
        }
        if (!ClientRect().PtInRect(point) && !ButtonHeld()) {
            m_inside = false;
        }
    }
    UpdateCursor();
    CWnd::OnRButtonUp(nFlags, point);
}

void CVirtualScreen::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The second press of a double-click arrives as this message instead of a button-down. It goes
    // to the control released last, without a new hit test.
    if (m_lastReleased != nullptr) {
        const CPoint local = ClientToNode(m_lastReleased, point);
        m_lastReleased->control->OnLButtonDblClk(local.x, local.y);
    }
}

// Ends the current press and hover when the pointer leaves or the capture changes. Only a real
// leave clears the tracking flag, because only then is the request to Windows used up.
void CVirtualScreen::ReleaseMouse(bool clearTracking)
{
    if (clearTracking) {
        m_tracking = false;
    }
    if (!m_inside) {
        return;
    }
    // Cleared before the controls are called, so a handler that leads back here, such as by
    // changing the capture, returns at the test above and nothing is released twice.
    m_inside = false;
    if (m_leftDown || m_rightDown) {
        const bool left = m_leftDown;
        m_leftDown = false;
        m_rightDown = false;
        if (m_pressed != nullptr) {
            if (left) {
                // The point lies outside the control, so a handler that checks it can tell a
                // broken-off press from a click.
                m_pressed->control->OnLButtonUp(-1, -1);
            } else {
                m_pressed->control->OnRButtonUp(-1, -1);
            }
            m_lastReleased = m_pressed;
            m_pressed = nullptr;
        }
    }
    if (m_hover != nullptr) {
        m_hover->control->OnMouseLeave();
        m_hover = nullptr;
    }
}

void CVirtualScreen::OnMouseLeave()
{
    ReleaseMouse(true);
}

void CVirtualScreen::OnCaptureChanged(CWnd* pWnd)
{
    ReleaseMouse(false);
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CVirtualScreen::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The wheel goes to the control with the focus, not to the one under the pointer.
    if (m_focus != nullptr) {
        m_focus->control->OnMouseWheel(zDelta);
    }
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CVirtualScreen::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_focus != nullptr) {
        m_focus->control->OnKeyUp(nChar);
    }
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CVirtualScreen::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_focus != nullptr) {
        m_focus->control->OnChar(nChar);
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CVirtualScreen::OnTimer(UINT_PTR nIDEvent)
{
    const auto it = m_timerNodes.find(static_cast<UINT>(nIDEvent));
    if (it != m_timerNodes.end()) {
        tagVIRTUALNODE* node = it->second;
        // Turns the host's timer id back into the one the control chose.
        node->control->OnTimer(node->childTimerOfHostTimer[static_cast<UINT>(nIDEvent)]);
    }
    CWnd::OnTimer(nIDEvent);
}

void CVirtualScreen::HandleScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr) {
        return;
    }
    const auto it = m_attachedById.find(static_cast<UINT>(pScrollBar->GetDlgCtrlID()));
    // Ids may repeat among attached windows, so the one found must also be this very scroll bar.
    if (it == m_attachedById.end() || it->second->window != pScrollBar) {
        return;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    pScrollBar->GetScrollInfo(&info, SIF_ALL);
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (nSBCode) {
    case SB_LINEUP:
        position = info.nPos - 1;
        break;
    case SB_LINEDOWN:
        position = info.nPos + 1;
        break;
    case SB_PAGEUP:
        position = info.nPos - page;
        break;
    case SB_PAGEDOWN:
        position = info.nPos + page;
        break;
    case SB_THUMBTRACK:
        position = static_cast<int>(nPos);
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    // Other codes, such as the end of scrolling, keep the current position and so cause no call
    // below.
    default:
        break;
    }
    // The upper limit is applied first and the minimum last, so a page larger than the range ends
    // at the minimum. With a maximum of 100 and a page of 10, a wanted 95 becomes 90.
    position = std::max(std::min(position, info.nMax - page), info.nMin);
    // The bar does not move its thumb by itself, so it is set here, and the control hears only of
    // real changes.
    if (position != info.nPos) {
        pScrollBar->SetScrollPos(position, TRUE);
        it->second->node->control->OnScroll(it->second->id, position);
    }
}

void CVirtualScreen::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HandleScroll(nSBCode, nPos, pScrollBar);
}

void CVirtualScreen::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HandleScroll(nSBCode, nPos, pScrollBar);
}

BOOL CVirtualScreen::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const auto it = m_attachedById.find(nID);
    // An id that belongs to no attached window is reported as unhandled, without asking the base
    // class.
    if (it == m_attachedById.end()) {
        return FALSE;
    }
    return it->second->node->control->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CVirtualScreen::PreTranslateMessage(MSG* pMsg)
{
    // Comes before anything can return early, so the tool tip sees the mouse messages even when a
    // control takes them.
    m_toolTip.Relay(pMsg);
    // Only messages for direct children of this window are offered to a control, found through the
    // child's id; TRUE from it stops further handling.
    if (CWnd* window = CWnd::FromHandle(pMsg->hwnd); window != nullptr && window->GetParent() == this) {
        const auto it = m_attachedById.find(static_cast<UINT>(window->GetDlgCtrlID()));
        if (it != m_attachedById.end() && it->second->node->control->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CVirtualScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range test spares other messages the lookup, and it also means that a message registered
    // below WM_USER is not delivered to a control. The sender of a delivered one gets 0.
    if (message >= WM_USER && message < m_messageBound) {
        const auto it = m_messageNodes.find(message);
        if (it != m_messageNodes.end()) {
            it->second->control->OnUserMessage(message, wParam, lParam);
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
