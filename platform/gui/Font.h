#pragma once
// CFont: a GDI font. The Windows face names are replaced by the installed faces of the
// substitution table (FontSubstitution.h). A negative height is the character height in pixels,
// a positive one the cell height (ascent plus descent), as in GDI.

#include "platform/gui/GdiObject.h"

class CDC;

class CFont : public CGdiObject
{
public:
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // nPointSize in tenths of a point, at 96 pixels per inch (or the DC's resolution).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
    operator HFONT() const { return static_cast<HFONT>(static_cast<void*>(m_hObject)); }

    static CFont* FromHandle(HFONT hFont);
};
