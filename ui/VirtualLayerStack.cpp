#include "ui/VirtualLayerStack.h"

#include "platform/gui/GdiObject.h"

#include <algorithm>

namespace pxr9::ui {

void VirtualLayerStack::MakeSurface(tagVIRTUALLAYER& layer, CDC* pWindowDC, CSize size)
{
    layer.dc.DeleteDC();
    layer.bitmap.DeleteObject();
    layer.bits = nullptr;
    layer.dc.CreateCompatibleDC(pWindowDC);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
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
    const auto before = std::find_if(m_layers.begin(), m_layers.end(), [id](const auto& l) { return l->id > id; });
    m_layers.insert(before, std::move(layer));
    return true;
}

void VirtualLayerStack::Resize(CDC* pWindowDC, CSize size)
{
    m_size = size;
    for (auto& layer : m_layers) {
        MakeSurface(*layer, pWindowDC, size);
        layer->dcRefCount = 0;
    }
    ClearDirty();
}

tagVIRTUALLAYER* VirtualLayerStack::Find(int id) const
{
    const auto it = std::find_if(m_layers.begin(), m_layers.end(), [id](const auto& l) { return l->id == id; });
    return it == m_layers.end() ? nullptr : it->get();
}

bool VirtualLayerStack::Invalidate(int id, const CRect& rect)
{
    const auto first = std::find_if(m_layers.begin(), m_layers.end(), [id](const auto& l) { return l->id == id; });
    if (first == m_layers.end()) {
        return false;
    }
    if (m_lowestDirty == -1 || m_lowestDirty >= id) {
        m_lowestDirty = id;
    }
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

} // namespace pxr9::ui
