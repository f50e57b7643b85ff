/*
 * Manages the life of drawing objects behind their handles: creation of stock objects and DIB
 * sections, ownership by CGdiObject, lookup of the wrapper for a handle, and deletion. An object
 * and its owner point at each other through wrapper and m_hObject, and whichever side lets go
 * first must clear the other's link. Bare handles get a non-owning wrapper kept in a process-wide
 * map, and the object's destructor removes that entry. Stock objects are shared, so Attach records
 * no owner for them and DeleteObject refuses them.
 */
#include "platform/gui/GdiObject.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/Pen.h"
#include "platform/core/Utf16Field.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

using namespace pxr9::gui::detail;

namespace {

// Non-owning wrappers of bare handles, made by FromHandle; each lives until its handle is freed.
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Wrappers()
{
    static std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> wrappers;
    return wrappers;
}

std::unique_ptr<GdiData> MakeStock(int index)
{
    const auto brush = [](COLORREF colour, bool null = false) {
        auto data = std::make_unique<BrushData>();
        data->logBrush = LOGBRUSH{null ? BS_NULL : BS_SOLID, colour, 0};
        data->brush = null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(colour));
        return data;
    };
    const auto pen = [](int style, COLORREF colour) {
        auto data = std::make_unique<PenData>();
        data->logPen = LOGPEN{static_cast<UINT>(style), {1, 0}, colour};
        data->pen = MakePen(style, 1, colour);
        return data;
    };
    switch (index) {
    case WHITE_BRUSH:
        return brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return brush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return brush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return brush(RGB(0, 0, 0));
    case NULL_BRUSH:
        return brush(0, true);
    case WHITE_PEN:
        return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        auto data = std::make_unique<FontData>();
        data->logFont.lfHeight = -12;
        data->logFont.lfWeight = FW_NORMAL;
        data->logFont.lfCharSet = GB2312_CHARSET;
        pxr9::core::SetFaceName(data->logFont, L"宋体");
        data->font = MakeFont(data->logFont);
        return data;
    }
    default:
        return nullptr;
    }
}

} // namespace

namespace pxr9::gui::detail {

GdiData::~GdiData()
{
    // The map entry must go with the object, or a later object at the same address would be given
    // the old wrapper. Wrappers in the map have m_owns false, so destroying one here does not
    // delete the object a second time.
    Wrappers().erase(HandleOf(this));
}

} // namespace pxr9::gui::detail

CGdiObject::~CGdiObject()
{
    if (m_owns) {
        DeleteObject();
    }
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject != nullptr || hObject == nullptr) {
        return FALSE;
    }
    m_hObject = hObject;
    // The first owner to attach stays the recorded one; a later Attach of the same handle still
    // succeeds but leaves wrapper alone.
    if (GdiData* data = DataOf(hObject); data != nullptr && !data->stock && data->wrapper == nullptr) {
        data->wrapper = this;
    }
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    if (GdiData* data = Data(); data != nullptr && data->wrapper == this) {
        data->wrapper = nullptr;
    }
    return std::exchange(m_hObject, nullptr);
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr) {
        return FALSE;
    }
    // Detach clears both links first, so the free function has nothing to write back here. For a
    // stock handle the answer is FALSE, yet this object ends up empty.
    return ::DeleteObject(Detach());
}

pxr9::gui::detail::GdiData* CGdiObject::Data() const
{
    return DataOf(m_hObject);
}

BOOL CGdiObject::TakeNew(std::unique_ptr<GdiData> data)
{
    // The old object goes even when data is null, so a failed creation leaves this object empty
    // rather than holding its former handle.
    DeleteObject();
    if (data == nullptr) {
        return FALSE;
    }
    data->wrapper = this;
    m_hObject = HandleOf(data.release());
    return TRUE;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    DeleteObject();
    m_hObject = ::GetStockObject(nIndex);
    return m_hObject != nullptr ? TRUE : FALSE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

CGdiObject* CGdiObject::WrapperOf(HGDIOBJ hObject, std::unique_ptr<CGdiObject> (*make)())
{
    GdiData* data = DataOf(hObject);
    if (data == nullptr) {
        return nullptr;
    }
    if (data->wrapper != nullptr) {
        return data->wrapper;
    }
    // operator[] puts in an empty slot for a new handle, and the reference lets it be filled in
    // place. Later calls find the same wrapper.
    std::unique_ptr<CGdiObject>& wrapper = Wrappers()[hObject];
    if (wrapper == nullptr) {
        wrapper = make();
        wrapper->m_owns = false;
        wrapper->m_hObject = hObject;
    }
    return wrapper.get();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    GdiData* data = DataOf(hObject);
    if (data == nullptr) {
        return nullptr;
    }
    // Pens, brushes and fonts go to their own class so that a new wrapper has the matching type;
    // bitmaps and regions get a plain CGdiObject.
    switch (data->Kind()) {
    case GdiKind::Pen:
        return CPen::FromHandle(static_cast<HPEN>(static_cast<void*>(hObject)));
    case GdiKind::Brush:
        return CBrush::FromHandle(static_cast<HBRUSH>(static_cast<void*>(hObject)));
    case GdiKind::Font:
        return CFont::FromHandle(static_cast<HFONT>(static_cast<void*>(hObject)));
    default:
        return WrapperOf(hObject, [] { return std::make_unique<CGdiObject>(); });
    }
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    GdiData* data = DataOf(hObject);
    if (data == nullptr || data->stock) {
        return FALSE;
    }
    // The owner forgets the handle before the object dies; otherwise its destructor would free it
    // again.
    if (data->wrapper != nullptr && data->wrapper->m_hObject == hObject) {
        data->wrapper->m_hObject = nullptr;
    }
    delete data;
    return TRUE;
}

HGDIOBJ GetStockObject(int nIndex)
{
    // Slots run from 0 to 17 and are filled on first request. A number with no stock object, such
    // as 9, leaves its slot empty and answers null.
    static std::array<std::unique_ptr<GdiData>, DEFAULT_GUI_FONT + 1> stock;
    if (nIndex < 0 || nIndex > DEFAULT_GUI_FONT) {
        return nullptr;
    }
    auto& slot = stock[static_cast<std::size_t>(nIndex)];
    if (slot == nullptr) {
        slot = MakeStock(nIndex);
        if (slot != nullptr) {
            slot->stock = true;
        }
    }
    return HandleOf(slot.get());
}

int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    GdiData* data = DataOf(hObject);
    if (data == nullptr || lpObject == nullptr) {
        return 0;
    }
    const auto copy = [&](const auto& value) {
        // A buffer that is too small gets nothing, not a truncated record; a larger one is
        // accepted and only the record's size is written.
        if (nCount < static_cast<int>(sizeof(value))) {
            return 0;
        }
        std::memcpy(lpObject, &value, sizeof(value));
        return static_cast<int>(sizeof(value));
    };
    switch (data->Kind()) {
    case GdiKind::Pen:
        return copy(static_cast<PenData*>(data)->logPen);
    case GdiKind::Brush:
        return copy(static_cast<BrushData*>(data)->logBrush);
    case GdiKind::Font:
        return copy(static_cast<FontData*>(data)->logFont);
    case GdiKind::Bitmap: {
        const QImage& image = static_cast<BitmapData*>(data)->image;
        // constBits reads the address without detaching the image, so bmBits points at the
        // bitmap's own pixels and is good only while it lives.
        BITMAP bitmap{0,
                      image.width(),
                      image.height(),
                      static_cast<LONG>(image.bytesPerLine()),
                      1,
                      32,
                      const_cast<uchar*>(image.constBits())};
        return copy(bitmap);
    }
    default:
        return 0;
    }
}

HBITMAP CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* pbmi, UINT /*usage*/, void** ppvBits, void* /*hSection*/,
                         DWORD /*offset*/)
{
    if (pbmi == nullptr || pbmi->bmiHeader.biBitCount != 32 || pbmi->bmiHeader.biWidth <= 0 ||
        pbmi->bmiHeader.biHeight == 0) {
        return nullptr;
    }
    auto data = std::make_unique<BitmapData>();
    const int height = pbmi->bmiHeader.biHeight < 0 ? -pbmi->bmiHeader.biHeight : pbmi->bmiHeader.biHeight;
    data->image = QImage(pbmi->bmiHeader.biWidth, height, QImage::Format_RGB32);
    data->image.fill(Qt::black);
    if (ppvBits != nullptr) {
        *ppvBits = data->image.bits();
    }
    return static_cast<HBITMAP>(static_cast<void*>(HandleOf(data.release())));
}
