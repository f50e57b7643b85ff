#pragma once
// CGridPublic: the two bitmaps and two fonts of the terminal's own list grids: cell frames
// (resource 187, three 103 x 25 frames stacked) and check boxes (resource 219, three 13 x 13
// images: checked, unchecked, disabled). Loaded once at start-up; UI thread only. InitGrid sets a
// grid up as a read-only list with those pictures and the theme's colours.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <vector>

class CGridCtrl;

class CGridPublic
{
public:
    static CGridPublic* GetInstance();
    virtual ~CGridPublic();
    CGridPublic(const CGridPublic&) = delete;
    CGridPublic& operator=(const CGridPublic&) = delete;

    static constexpr int kTitleRowHeight = 25;

    void LoadResources();
    // Deletes the bitmaps and fonts (the frame does so at shutdown); LoadResources makes them again.
    void DeleteResources();
    // Empties the grid and sets it up as a read-only, single-row-selection list with one fixed
    // title row holding the titles; nothing for a grid without a window or without titles.
    void InitGrid(const std::vector<CString>& titles, CGridCtrl* grid);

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
