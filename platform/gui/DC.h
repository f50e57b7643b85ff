#pragma once
// CDC: a GDI device context over QPainter. It draws on a window's off-screen picture (CPaintDC,
// CClientDC), on a bitmap selected into a memory DC (CreateCompatibleDC), or on a printer page.
// It keeps GDI's state and rules: the selected pen, brush, font and bitmap; text and background
// colours and mode; mix modes (R2_XORPEN and R2_NOTXORPEN lines undo themselves when drawn twice);
// right and bottom edges that are left out; lines that leave out their last point; clip regions in
// device coordinates; window and viewport origins and extents. A DC without a device (a window
// without a surface) accepts every call and draws nothing.

#include "platform/core/CString.h"
#include "platform/gui/GdiTypes.h"

#include <memory>
#include <optional>

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;

namespace pxr9::gui::detail {
class DcState;
}

struct BLENDFUNCTION
{
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

class CDC
{
public:
    HDC m_hDC = nullptr;

    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* FromHandle(HDC hDC) { return reinterpret_cast<CDC*>(hDC); }
    [[nodiscard]] HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // A memory DC: it draws on the bitmap selected into it (a 1 x 1 bitmap until then).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Attributes.
    COLORREF SetTextColor(COLORREF crColor);
    [[nodiscard]] COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    [[nodiscard]] COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    [[nodiscard]] int GetBkMode() const;
    int SetROP2(int nDrawMode);
    [[nodiscard]] int GetROP2() const;
    UINT SetTextAlign(UINT nFlags);
    [[nodiscard]] UINT GetTextAlign() const;
    int SetStretchBltMode(int nStretchMode);
    [[nodiscard]] int GetStretchBltMode() const;

    // Selected objects; each answers the object it replaced.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    // NULL when the bitmap is selected into another DC or this is not a memory DC.
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Selects a copy of the region as clip region; answers the region kind.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectStockObject(int nIndex);
    [[nodiscard]] CPen* GetCurrentPen() const;
    [[nodiscard]] CBrush* GetCurrentBrush() const;
    [[nodiscard]] CFont* GetCurrentFont() const;
    [[nodiscard]] CBitmap* GetCurrentBitmap() const;

    // Coordinates: device = (logical - window origin) * viewport extent / window extent + viewport
    // origin. The extents matter only in MM_ANISOTROPIC and MM_ISOTROPIC.
    int SetMapMode(int nMapMode);
    [[nodiscard]] int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    [[nodiscard]] CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    [[nodiscard]] CPoint GetWindowOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetWindowExt(int cx, int cy);
    [[nodiscard]] CSize GetViewportExt() const;
    [[nodiscard]] CSize GetWindowExt() const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;

    // Clipping. A clip region is in device coordinates; the rectangle forms take logical ones.
    int SelectClipRgn(CRgn* pRgn);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int GetClipBox(LPRECT lpRect) const;
    [[nodiscard]] BOOL PtVisible(int x, int y) const;
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Lines and shapes, with the selected pen and (for closed shapes) brush.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    [[nodiscard]] CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* lpPoints, int nCount);
    // Lines from the current position through the points, drawn as that many LineTo calls draw
    // them; the last point becomes the current position. Lines wholly outside the clip box are
    // passed over, so a repaint of a narrow strip costs only the lines that cross it.
    BOOL PolylineTo(const POINT* lpPoints, int nCount);
    // nCount separate lines through runs of points (lpPolyPoints[k] points in the k-th), each drawn
    // as a MoveTo to its first point and LineTo calls through the others draw it, with the pen set
    // up once; the current position stays.
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point);
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Fills (the mix mode does not apply to these).
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // Also makes the colour the background colour, as MFC's does.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    BOOL PaintRgn(CRgn* pRgn);
    BOOL InvertRgn(CRgn* pRgn);

    // Pixels. GetPixel answers CLR_INVALID outside the device or the clip region.
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    [[nodiscard]] COLORREF GetPixel(int x, int y) const;
    [[nodiscard]] COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

    // Text, in the selected font and the text colour; the background is filled in OPAQUE mode.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                    const int* lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int* lpDxWidths);
    // The DT_* formats; answers the height of the text. DT_CALCRECT only measures, widening or
    // narrowing the rectangle's right edge and setting its bottom.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    // DrawText's pixels for a text a list writes again and again on a plain background (the
    // cells of a page of ticks or prices): a line drawn once on one colour is kept as a stamp of
    // its pixels and put back wherever it is drawn again on that colour.
    int DrawRepeatedText(const CString& str, LPRECT lpRect, UINT nFormat);
    [[nodiscard]] CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    [[nodiscard]] CSize GetTextExtent(const CString& str) const;
    [[nodiscard]] CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    // How many characters from the start of the text fit in `maxExtent` pixels in the selected
    // font (what GetTextExtentExPoint reports as its fit), measured in one pass over the text.
    [[nodiscard]] int GetTextFitCount(const CString& str, int maxExtent) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;

    // Block transfers from another DC's pixels (a memory DC or a window DC).
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    // Copies (stretching as needed) every source pixel except those of the key colour.
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT clrTransparent);
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);

    // Device capabilities: HORZRES, VERTRES, LOGPIXELSX/Y, BITSPIXEL, HORZSIZE, VERTSIZE.
    [[nodiscard]] int GetDeviceCaps(int nIndex) const;

    // Printing (a printer DC): documents and pages.
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    [[nodiscard]] BOOL IsPrinting() const;

    // For the window layer: the state behind the DC.
    [[nodiscard]] pxr9::gui::detail::DcState& State() const { return *m_state; }

private:
    std::unique_ptr<pxr9::gui::detail::DcState> m_state;
};
