#pragma once
// CGridPublic: the two bitmaps and two fonts of the terminal's own list grids: cell frames
// (resource 187, three 103 x 25 frames stacked) and check boxes (resource 219, three 13 x 13
// images: checked, unchecked, disabled). Loaded once at start-up; UI thread only.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

class CGridPublic
{
public:
    static CGridPublic* GetInstance();
    virtual ~CGridPublic();
    CGridPublic(const CGridPublic&) = delete;
    CGridPublic& operator=(const CGridPublic&) = delete;

    void LoadResources();

    [[nodiscard]] CBitmap* GetCellBitmap() { return &m_cellBitmap; }
    [[nodiscard]] CBitmap* GetCheckBitmap() { return &m_checkBitmap; }
    [[nodiscard]] CFont* GetFont(int index) { return index == 0 ? &m_font : &m_secondFont; }

private:
    CGridPublic() = default;

    CBitmap m_cellBitmap;
    CBitmap m_checkBitmap;
    CFont m_font;
    CFont m_secondFont; // the same face and size
};
