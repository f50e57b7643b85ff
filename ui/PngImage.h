#pragma once
// Pictures with transparency (PNG and the other formats the window layer reads), held as 32-bit
// bitmaps with their alpha, loaded from files or from the program's PNG resources and drawn with
// their transparency. The caller owns a loaded picture. A missing or damaged picture leaves no
// picture or an empty one, and the drawing functions then draw nothing.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/PaintedCaption.h"

#include <memory>
#include <vector>

class CDC;

// When the file exists: a new picture made from it (readable or not) and TRUE; else none and
// FALSE.
BOOL LoadImageFromFile(const CString& path, std::unique_ptr<CBitmap>& image);
// The program's PNG resource `id` (img/png/<id>.png); FALSE and the output untouched when it is
// missing or cannot be read.
BOOL LoadPngResource(UINT id, std::unique_ptr<CBitmap>& image);
// The whole picture at (x, y) in its own size.
void DrawPngImage(CDC* pDC, CBitmap* image, int x, int y);
// The whole picture scaled into the rectangle.
void DrawPngImageRect(CDC* pDC, CBitmap* image, int left, int top, int right, int bottom);
// The source rectangle of the picture scaled into the destination rectangle.
void DrawImagePart(CDC* pDC, CBitmap* image, const RECT& destination, const RECT& source);
// The source rectangle (0, sourceY, sourceWidth, sourceHeight) of the picture scaled into the
// destination rectangle.
void DrawImageSourceRect(CDC* pDC, CBitmap* image, const RECT& destination, int sourceY, int sourceWidth,
                         int sourceHeight);
// A copy of a picture held selected into a memory DC of its own while it lives, so that drawing it
// selects nothing shared: made on the UI thread, it draws on one paint thread's DC (each thread
// with a copy of its own; see PaintThreads).
class HeldPicture final
{
public:
    HeldPicture(CDC* pDC, const CBitmap& image);
    ~HeldPicture();
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    // The whole picture scaled into the rectangle, as DrawPngImageRect draws it.
    void DrawRect(CDC* pDC, int left, int top, int right, int bottom);

private:
    CBitmap m_copy;
    std::unique_ptr<CDC> m_memory;
    CBitmap* m_previous = nullptr;
};
// Lays the text out in lines 20 pixels high with the DC's font: word-broken lines while more lines
// fit, and the last line ending with an ellipsis when the rest does not fit.
void DrawTextLines(CDC* pDC, const CString& text, const RECT& rect);
// The lines DrawTextLines draws, each in its box and format (the last holds all the rest of the
// text), naming no font: what a window that draws them reports of its texts.
[[nodiscard]] std::vector<pxr9::gui::PaintedCaption> TextLineCaptions(CDC& dc, const CString& text, const RECT& rect);
