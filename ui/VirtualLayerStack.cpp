/*
 * Keeps a stack of off-screen bitmaps in which an invalidation travels upwards and pixels are
 * fetched downwards. Invalidate marks an area on one layer and on those above it; the painter then
 * either brings the lower pixels up and draws, or merely records the area as the same as below.
 * The sameAsBelow regions are the shared state: copying, holding pixels and listing the parts from
 * below all follow them down until a layer owns the pixels. After a resize the bitmaps are stale
 * until MakeDueSurfaces runs, so code that touches pixels goes through Find, All or HoldOwnPixels
 * first.
 */
#include "ui/VirtualLayerStack.h"

#include "platform/gui/GdiObject.h"

#include <algorithm>

namespace pxr9::ui {

namespace {

bool IsEmptyRegion(const CRgn& region)
{
    CRect box;
    return region.GetRgnBox(&box) == NULLREGION || box.IsRectEmpty();
}

// The pixels of the source inside the region, copied to the same place of the target, whatever
// origin and clip the target has.
void CopyRegion(CDC& source, CDC& target, const CRgn& region)
{
    CRect box;
    if (region.GetRgnBox(&box) == NULLREGION || box.IsRectEmpty()) {
        return;
    }
    const int saved = target.SaveDC();
    // A clip region is in device coordinates while BitBlt takes logical ones; with the origin at
    // zero the two agree. SaveDC and RestoreDC give the caller its own origin and clip back.
    target.SetViewportOrg(0, 0);
    target.SelectClipRgn(const_cast<CRgn*>(&region));
    target.BitBlt(box.left, box.top, box.Width(), box.Height(), &source, box.left, box.top, SRCCOPY);
    target.RestoreDC(saved);
}

} // namespace

void VirtualLayerStack::MakeSurface(tagVIRTUALLAYER& layer, CDC* pWindowDC, CSize size)
{
    // The DC goes first, because GDI does not delete a bitmap that is still selected into a DC.
    layer.dc.DeleteDC();
    layer.bitmap.DeleteObject();
    layer.bits = nullptr;
    layer.sameAsBelow.reset();
    layer.dc.CreateCompatibleDC(pWindowDC);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // CreateDIBSection fails for a zero dimension, so a 0 by 0 host gets a 1 by 1 bitmap. The
    // negative height makes the rows run top-down.
    info.bmiHeader.biWidth = std::max<LONG>(size.cx, 1);
    info.bmiHeader.biHeight = -std::max<LONG>(size.cy, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HBITMAP section = CreateDIBSection(pWindowDC != nullptr ? pWindowDC->GetSafeHdc() : nullptr, &info,
                                             DIB_RGB_COLORS, &layer.bits, nullptr, 0);
    layer.bitmap.Attach(static_cast<HGDIOBJ>(static_cast<void*>(section)));
    layer.dc.SelectObject(&layer.bitmap);
}

bool VirtualLayerStack::Create(int id, CDC* pWindowDC, CSize size)
{
    if (Find(id) != nullptr) {
        return false;
    }
    m_size = size;
    auto layer = std::make_unique<tagVIRTUALLAYER>();
    layer->id = id;
    MakeSurface(*layer, pWindowDC, size);
    // The first layer with a greater id is the insertion point, which keeps the order ascending:
    // adding 1 to layers 0 and 2 puts it before 2.
    const auto before = std::find_if(m_layers.begin(), m_layers.end(), [id](const auto& l) { return l->id > id; });
    if (before != m_layers.end()) {
        HoldOwnPixels((*before)->id); // the layers above stop showing what lies below the new one
    }
    m_layers.insert(before, std::move(layer));
    return true;
}

void VirtualLayerStack::Resize(CSize size)
{
    m_size = size;
    m_surfacesDue = !m_layers.empty();
    for (auto& layer : m_layers) {
        // The DCs are going to be remade, so hand-outs still open are forgotten here.
        layer->dcRefCount = 0;
    }
    ClearDirty();
}

void VirtualLayerStack::MakeDueSurfaces() const
{
    if (!m_surfacesDue) {
        return;
    }
    m_surfacesDue = false;
    for (const auto& layer : m_layers) {
        MakeSurface(*layer, nullptr, m_size);
    }
}

const VirtualLayerStack::Layers& VirtualLayerStack::All() const
{
    MakeDueSurfaces();
    return m_layers;
}

tagVIRTUALLAYER* VirtualLayerStack::Find(int id) const
{
    MakeDueSurfaces();
    const auto it = std::find_if(m_layers.begin(), m_layers.end(), [id](const auto& l) { return l->id == id; });
    return it == m_layers.end() ? nullptr : it->get();
}

bool VirtualLayerStack::Invalidate(int id, const CRect& rect)
{
    // Searches the list directly and not through Find, so that invalidating right after a resize
    // does not make the bitmaps yet.
    const auto first = std::find_if(m_layers.begin(), m_layers.end(), [id](const auto& l) { return l->id == id; });
    if (first == m_layers.end()) {
        return false;
    }
    // Keeps the smallest id, with -1 as none: invalidating 2, then 0, then 1 leaves 2, 0 and 0 in
    // turn.
    if (m_lowestDirty == -1 || m_lowestDirty >= id) {
        m_lowestDirty = id;
    }
    // Higher layers show the lower ones through them, so a change below makes the same area stale
    // in each layer from here up.
    for (auto it = first; it != m_layers.end(); ++it) {
        tagVIRTUALLAYER& layer = **it;
        if (layer.dirtyRegion == nullptr) {
            layer.dirtyRegion = std::make_unique<CRgn>();
            layer.dirtyRegion->CreateRectRgnIndirect(&rect);
        } else {
            CRgn added;
            added.CreateRectRgnIndirect(&rect);
            layer.dirtyRegion->CombineRgn(layer.dirtyRegion.get(), &added, RGN_OR);
        }
        layer.dirtyRects.push_back(rect);
    }
    return true;
}

bool VirtualLayerStack::IsRectDirty(int id, const CRect& rect) const
{
    const tagVIRTUALLAYER* layer = Find(id);
    if (layer == nullptr) {
        return false;
    }
    if (layer->dirtyRects.empty()) {
        return true;
    }
    // Right and bottom edges are exclusive: a dirty area of 0 to 10 does not meet a rectangle
    // starting at 10.
    return std::any_of(layer->dirtyRects.begin(), layer->dirtyRects.end(), [&rect](const CRect& dirty) {
        return rect.left < dirty.right && dirty.left < rect.right && rect.top < dirty.bottom && dirty.top < rect.bottom;
    });
}

void VirtualLayerStack::ClearDirty()
{
    m_lowestDirty = -1;
    for (auto& layer : m_layers) {
        layer->dirtyRegion.reset();
        layer->dirtyRects.clear();
    }
}

std::size_t VirtualLayerStack::IndexOf(const tagVIRTUALLAYER& layer) const
{
    const auto it =
        std::find_if(m_layers.begin(), m_layers.end(), [&layer](const auto& l) { return l.get() == &layer; });
    return static_cast<std::size_t>(it - m_layers.begin());
}

void VirtualLayerStack::BringUpDirtyArea(tagVIRTUALLAYER& layer)
{
    // IndexOf gives the layer count for a layer that is not in the stack, which the range test
    // below catches.
    const std::size_t index = IndexOf(layer);
    if (index == 0 || index >= m_layers.size() || layer.dirtyRegion == nullptr) {
        return;
    }
    CopyShownAt(index - 1, layer.dc, *layer.dirtyRegion);
    // The copied area is now held by the layer itself; leaving it recorded would make later copies
    // read the lower layer and miss what is drawn here.
    if (layer.sameAsBelow != nullptr) {
        layer.sameAsBelow->CombineRgn(layer.sameAsBelow.get(), layer.dirtyRegion.get(), RGN_DIFF);
    }
}

void VirtualLayerStack::LeaveDirtyAreaOutsideInkAsBelow(tagVIRTUALLAYER& layer, const CRgn& ink)
{
    if (layer.dirtyRegion == nullptr || IndexOf(layer) == 0) {
        return;
    }
    auto inked = std::make_unique<CRgn>();
    // CombineRgn needs an existing region as its destination, hence the empty one.
    inked->CreateRectRgn(0, 0, 0, 0);
    inked->CombineRgn(layer.dirtyRegion.get(), &ink, RGN_AND);
    // The dirty region briefly becomes the part outside the ink, so the next call records just
    // that. With dirt from 0 to 100 and ink from 20 to 40, 0 to 20 and 40 to 100 are left as below
    // and 20 to 40 stays dirty.
    layer.dirtyRegion->CombineRgn(layer.dirtyRegion.get(), inked.get(), RGN_DIFF);
    LeaveDirtyAreaAsBelow(layer);
    layer.dirtyRegion = std::move(inked);
}

void VirtualLayerStack::LeaveDirtyAreaAsBelow(tagVIRTUALLAYER& layer)
{
    if (layer.dirtyRegion == nullptr) {
        return;
    }
    if (layer.sameAsBelow == nullptr) {
        layer.sameAsBelow = std::make_unique<CRgn>();
        layer.sameAsBelow->CreateRectRgn(0, 0, 0, 0);
    }
    layer.sameAsBelow->CombineRgn(layer.sameAsBelow.get(), layer.dirtyRegion.get(), RGN_OR);
}

void VirtualLayerStack::CopyShown(const tagVIRTUALLAYER& layer, CDC& target, const CRgn& area) const
{
    const std::size_t index = IndexOf(layer);
    if (index < m_layers.size()) {
        CopyShownAt(index, target, area);
    }
}

// Splits the area into the part the layer holds and the part it borrows, and recurses one layer
// down for the latter. Layer index 0 copies whatever remains, which ends the recursion.
void VirtualLayerStack::CopyShownAt(std::size_t index, CDC& target, const CRgn& area) const
{
    tagVIRTUALLAYER& layer = *m_layers[index];
    if (index == 0 || layer.sameAsBelow == nullptr) {
        CopyRegion(layer.dc, target, area);
        return;
    }
    CRgn own;
    own.CreateRectRgn(0, 0, 0, 0);
    own.CombineRgn(&area, layer.sameAsBelow.get(), RGN_DIFF);
    CopyRegion(layer.dc, target, own);
    CRgn below;
    below.CreateRectRgn(0, 0, 0, 0);
    below.CombineRgn(&area, layer.sameAsBelow.get(), RGN_AND);
    if (!IsEmptyRegion(below)) {
        CopyShownAt(index - 1, target, below);
    }
}

void VirtualLayerStack::HoldOwnPixels(int id)
{
    MakeDueSurfaces();
    // Starts at 1, since the lowest layer has nothing to borrow from.
    for (std::size_t index = 1; index < m_layers.size(); ++index) {
        tagVIRTUALLAYER& layer = *m_layers[index];
        if (layer.id < id || layer.sameAsBelow == nullptr) {
            continue;
        }
        // Lower layers first: a higher one then finds the pixels of this one in place.
        const std::unique_ptr<CRgn> area = std::move(layer.sameAsBelow);
        // The region was moved out of the layer, so its sameAsBelow is already null, meaning that
        // it holds all its pixels once this copy is done.
        CopyShownAt(index - 1, layer.dc, *area);
    }
}

std::vector<VirtualLayerStack::BelowPart> VirtualLayerStack::ShownFromBelow(const tagVIRTUALLAYER& layer) const
{
    std::vector<BelowPart> parts;
    const std::size_t index = IndexOf(layer);
    if (index == 0 || index >= m_layers.size() || layer.sameAsBelow == nullptr || IsEmptyRegion(*layer.sameAsBelow)) {
        return parts;
    }
    CRgn area;
    area.CreateRectRgn(0, 0, 0, 0);
    area.CopyRgn(layer.sameAsBelow.get());
    // As CopyShownAt reads them: each lower layer where it holds its pixels, the rest further down.
    for (std::size_t below = index; below-- > 0;) {
        tagVIRTUALLAYER& lower = *m_layers[below];
        auto own = std::make_unique<CRgn>();
        own->CreateRectRgn(0, 0, 0, 0);
        if (below == 0 || lower.sameAsBelow == nullptr) {
            // This layer holds all its pixels, so it takes the whole remaining area and the walk
            // ends.
            own->CopyRgn(&area);
            parts.push_back({&lower, std::move(own)});
            break;
        }
        own->CombineRgn(&area, lower.sameAsBelow.get(), RGN_DIFF);
        if (!IsEmptyRegion(*own)) {
            parts.push_back({&lower, std::move(own)});
        }
        // Only what this layer borrows in its turn is looked for further down, which keeps the
        // parts from overlapping.
        area.CombineRgn(&area, lower.sameAsBelow.get(), RGN_AND);
        if (IsEmptyRegion(area)) {
            break;
        }
    }
    return parts;
}

} // namespace pxr9::ui
