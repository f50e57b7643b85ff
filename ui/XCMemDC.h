#pragma once
// XCMemDC: flicker-free painting for the grid. Over a screen DC it paints into a memory picture of
// the target's clip box (a CMemDCLy), drawn in the target's own coordinates and filled first with
// the target's background colour; the picture goes to the target in one block when the object
// ends. Over a printer DC it paints straight into the target. Lives for one paint.

#include "ui/skinned/MemDCLy.h"

#include "platform/core/Geometry.h"

#include <optional>

class CDC;

class XCMemDC final
{
public:
    explicit XCMemDC(CDC* pTargetDC);
    ~XCMemDC();
    XCMemDC(const XCMemDC&) = delete;
    XCMemDC& operator=(const XCMemDC&) = delete;

    // The DC to paint into.
    [[nodiscard]] CDC* GetDC();
    [[nodiscard]] bool IsMemoryDC() const { return m_memory.has_value(); }

private:
    CDC* m_pTargetDC; // not owned
    std::optional<CMemDCLy> m_memory;
};
