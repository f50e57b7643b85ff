#pragma once
// CImageObj: a picture that holds several state pictures of one size (normal, pressed, hover,
// disabled, ...), stacked top to bottom (direction 1) or side by side (direction 0), and draws one
// of them into a rectangle. The picture comes from a file or from the program's PNG resources
// (img/png/<id>.png beside the executable). A picture that cannot be read draws nothing.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"

class CDC;

class CImageObj final
{
public:
    // Direction values.
    static constexpr int kSideBySide = 0;
    static constexpr int kStacked = 1;

    // `type` names the picture format ("png"); every picture format the window layer reads is
    // accepted. FALSE when the picture cannot be read.
    BOOL SetImage(const CString& path, int stateCount, int direction, const CString& type);
    BOOL SetImage(UINT resourceId, int stateCount, int direction, const CString& type);
    // Forgets the picture.
    void Release();

    // Draws state picture `state` (0-based) into the rectangle: at its own size, shrunk to fit when
    // the rectangle is smaller, centred. A state beyond the count draws the last one.
    void DrawPng(CDC* pDC, const RECT& rect, int state) const;

    [[nodiscard]] bool HasImage() const { return m_bitmap.GetSafeHandle() != nullptr; }
    [[nodiscard]] int GetStateCount() const { return m_stateCount; }
    // The size of one state picture; 0 x 0 without a picture.
    [[nodiscard]] CSize GetStateSize() const;

private:
    BOOL Adopt(int stateCount, int direction);

    mutable CBitmap m_bitmap;
    int m_stateCount = 1;
    int m_direction = kStacked;
};

// The path of the program's PNG resource `id`: <program folder>img/png/<id>.png.
[[nodiscard]] CString PngResourcePath(UINT id);
