#pragma once
// The off-screen layers of a windowless host, in ascending order of layer id. Each layer is a
// memory DC over a 32-bit top-down DIB section of the host's client size, with the region and
// the rectangles invalidated on it since the last paint. A layer's bitmap stays selected into its
// DC for the layer's whole life, so a hand-out only sets the clip and origin.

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
    // Remakes every layer's DC and bitmap at the new size and forgets all dirty areas.
    void Resize(CDC* pWindowDC, CSize size);
    [[nodiscard]] tagVIRTUALLAYER* Find(int id) const;
    [[nodiscard]] const Layers& All() const { return m_layers; }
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

private:
    static void MakeSurface(tagVIRTUALLAYER& layer, CDC* pWindowDC, CSize size);

    Layers m_layers;
    CSize m_size;
    int m_lowestDirty = -1;
};

} // namespace pxr9::ui
