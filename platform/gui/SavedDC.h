#pragma once
// Restores a DC's pen, brush, font, modes and clip region when a painter returns.

#include "platform/gui/DC.h"

namespace pxr9::gui {

class SavedDC final
{
public:
    explicit SavedDC(CDC& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
    ~SavedDC() { m_dc.RestoreDC(m_saved); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    CDC& m_dc;
    int m_saved;
};

} // namespace pxr9::gui
