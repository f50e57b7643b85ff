#pragma once
// The off-screen layers of a windowless host, in ascending order of layer id. Each layer is a
// memory DC over a 32-bit top-down DIB section of the host's client size, with the region and
// the rectangles invalidated on it since the last paint. A layer's bitmap stays selected into its
// DC for the layer's whole life, so a hand-out only sets the clip and origin.
//
// A layer shows the layer below with its own drawing on top. Where nothing was drawn on it, the
// copy from below is put off: the area is recorded as the same as below, and a copy of what the
// layer shows reads the lower layer there instead. A layer gets its own pixels back before anyone
// draws on it or reads them (HoldOwnPixels).

#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Rgn.h"

#include <memory>
#include <vector>

struct tagVIRTUALLAYER
{
    int id = 0;
    CDC dc;
    CBitmap bitmap;
    void* bits = nullptr; // the DIB section's pixels, top-down rows of 32 bits
    int dcRefCount = 0;   // GetChildDC hand-outs not yet released
    std::unique_ptr<CRgn> dirtyRegion;
    std::vector<CRect> dirtyRects; // client coordinates
    // Where the layer shows the layer below without holding those pixels itself; null: nowhere.
    std::unique_ptr<CRgn> sameAsBelow;
};

// What GetLayerInfo hands out; the last two fields are spare.
struct tagVIRTUALLAYERINFO
{
    void* bits = nullptr;
    int width = 0;
    int height = 0;
    int reserved1 = 0;
    int reserved2 = 0;
};

namespace pxr9::ui {

class VirtualLayerStack final
{
public:
    using Layers = std::vector<std::unique_ptr<tagVIRTUALLAYER>>;

    // Adds a layer of the size unless one with the id exists; true when it was added.
    bool Create(int id, CDC* pWindowDC, CSize size);
    // Every layer's DC and bitmap are remade at the new size (black) and all dirty areas are
    // forgotten. The bitmaps are made when a layer is next asked for (Find, All, HoldOwnPixels):
    // a host resized several times while its layout settles makes them once.
    void Resize(CSize size);
    // The layers hand out their DC and bitmap at the stack's size.
    [[nodiscard]] tagVIRTUALLAYER* Find(int id) const;
    [[nodiscard]] const Layers& All() const;
    [[nodiscard]] bool IsEmpty() const { return m_layers.empty(); }
    [[nodiscard]] CSize Size() const { return m_size; }

    // Adds the rectangle to the dirty area of this layer and every higher one; false when no layer
    // has the id.
    bool Invalidate(int id, const CRect& rect);
    // False when no layer has the id; true when the layer has no dirty rectangles (it is wholly
    // repainted) or the rectangle meets one of them.
    [[nodiscard]] bool IsRectDirty(int id, const CRect& rect) const;
    // The lowest dirty layer id, -1 when none.
    [[nodiscard]] int LowestDirty() const { return m_lowestDirty; }
    void ClearDirty();

    // Before the layer (not the lowest) is painted where its controls draw (the ink): outside the
    // ink its dirty area shows the layer below, uncopied, and is no longer dirty.
    void LeaveDirtyAreaOutsideInkAsBelow(tagVIRTUALLAYER& layer, const CRgn& ink);
    // Before the layer (not the lowest) is painted: it takes what the layer below shows inside its
    // dirty area.
    void BringUpDirtyArea(tagVIRTUALLAYER& layer);
    // Nothing is drawn on the layer in its dirty area: it shows the layer below there, uncopied.
    void LeaveDirtyAreaAsBelow(tagVIRTUALLAYER& layer);
    // Copies what the layer shows inside the area (client coordinates) onto the DC, at the same
    // place.
    void CopyShown(const tagVIRTUALLAYER& layer, CDC& target, const CRgn& area) const;
    // The layer and every higher one (whose pixels may come from it) hold all they show, for a
    // caller that draws on the layer or reads its pixels directly.
    void HoldOwnPixels(int id);

    // A lower layer and the area (client coordinates) where the layer shows that one's pixels.
    struct BelowPart
    {
        tagVIRTUALLAYER* layer = nullptr;
        std::unique_ptr<CRgn> area;
    };
    // Where the layer shows lower layers' pixels, by the layer that holds them; none when the
    // layer holds all it shows. The areas do not overlap.
    [[nodiscard]] std::vector<BelowPart> ShownFromBelow(const tagVIRTUALLAYER& layer) const;

private:
    static void MakeSurface(tagVIRTUALLAYER& layer, CDC* pWindowDC, CSize size);
    // Remakes the layers' DCs and bitmaps at the stack's size when a resize left them due.
    void MakeDueSurfaces() const;
    [[nodiscard]] std::size_t IndexOf(const tagVIRTUALLAYER& layer) const;
    // What the layer at the index shows inside the area, onto the DC.
    void CopyShownAt(std::size_t index, CDC& target, const CRgn& area) const;

    Layers m_layers;
    CSize m_size;
    mutable bool m_surfacesDue = false; // the layers' bitmaps are of an older size
    int m_lowestDirty = -1;
};

} // namespace pxr9::ui
