#pragma once
// CGdiObject: the owner of one drawing handle (pen, brush, font, bitmap or region). The handle's
// object is freed by DeleteObject or the destructor, unless it is a stock object or was handed
// back with Detach. FromHandle answers the object that owns a handle, or a lasting non-owning
// wrapper for a bare handle.

#include "platform/gui/GdiTypes.h"

#include <memory>

namespace pxr9::gui::detail {
class GdiData;
}

class CGdiObject
{
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    operator HGDIOBJ() const { return m_hObject; }
    [[nodiscard]] HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership of the handle; FALSE when this object already has one.
    BOOL Attach(HGDIOBJ hObject);
    // Gives up the handle without freeing it.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Fills a LOGPEN, LOGBRUSH, LOGFONT or BITMAP; answers the bytes written (0 on failure).
    int GetObject(int nCount, LPVOID lpObject) const;
    BOOL CreateStockObject(int nIndex);

    static CGdiObject* FromHandle(HGDIOBJ hObject);

protected:
    // Owns the new object's handle (after freeing a previous one).
    BOOL TakeNew(std::unique_ptr<pxr9::gui::detail::GdiData> data);
    [[nodiscard]] pxr9::gui::detail::GdiData* Data() const;
    // The wrapper of a bare handle, made by `make` the first time.
    static CGdiObject* WrapperOf(HGDIOBJ hObject, std::unique_ptr<CGdiObject> (*make)());

private:
    bool m_owns = true;
};

// Frees a drawing object made by a Create... function or CreateDIBSection.
BOOL DeleteObject(HGDIOBJ hObject);
// A stock pen, brush or font (WHITE_BRUSH ... DEFAULT_GUI_FONT); never freed.
HGDIOBJ GetStockObject(int nIndex);
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject);
// A 32-bit bitmap whose pixels the caller writes through *ppvBits (rows top-down when biHeight
// is negative, as the windowless host's layers use; bottom-up rows are stored top-down too).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, void* hSection, DWORD offset);
