/*
 * Builds GDI-style fonts from LOGFONT records. The creating methods all end in CreateFontIndirect,
 * which makes the Qt font and hands record and font together to TakeNew; the point-size pair first
 * converts tenths of a point to pixels.
 */
#include "platform/gui/Font.h"

#include "platform/gui/DC.h"
#include "platform/gui/GdiData.h"
#include "platform/core/Utf16Field.h"

#include <cmath>

using namespace pxr9::gui::detail;

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (lpLogFont == nullptr) {
        return FALSE;
    }
    auto data = std::make_unique<FontData>();
    data->logFont = *lpLogFont;
    // A caller's face name may fill the whole array, so the last element is forced to be the
    // terminator.
    data->logFont.lfFaceName[LF_FACESIZE - 1] = u'\0';
    data->font = MakeFont(data->logFont);
    return TakeNew(std::move(data));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT logFont{nHeight,    nWidth,   nEscapement,   nOrientation,   nWeight,  bItalic,         bUnderline,
                    cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, {}};
    if (lpszFacename != nullptr) {
        pxr9::core::SetFaceName(logFont, lpszFacename);
    }
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont{};
    // The zeroed record would otherwise ask for ANSI_CHARSET, whose value is 0.
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != nullptr) {
        pxr9::core::SetFaceName(logFont, lpszFaceName);
    }
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (lpLogFont == nullptr) {
        return FALSE;
    }
    LOGFONT logFont = *lpLogFont;
    const int dpi = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    // 720 is 72 points per inch times ten: 90 (9 pt) at 96 dpi gives 90 * 96 / 720 = 12, stored as
    // -12 to mean character height.
    logFont.lfHeight = -static_cast<LONG>(std::lround(logFont.lfHeight * dpi / 720.0));
    return CreateFontIndirect(&logFont);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    // The downcast requires that the handle's wrapper really is a CFont, so pass only font
    // handles.
    return static_cast<CFont*>(WrapperOf(static_cast<HGDIOBJ>(static_cast<void*>(hFont)),
                                         [] { return std::unique_ptr<CGdiObject>(new CFont); }));
}
