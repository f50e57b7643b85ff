#pragma once
// The configuration's font table and colour table, as the windowless controls read them by index.
// FIXME: since the configuration and the window layer share one LOGFONTW, the windowless controls
// could read m_fonts directly; ConfigFont stays until their callers are moved over.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::ui {

struct ConfigFont
{
    LONG height = -12;
    LONG weight = 400;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    BYTE charSet = 0;
    BYTE quality = 0;
    BYTE pitchAndFamily = 0;
    CString faceName;
};

// Entry `index` of the configuration's font table; the default entry outside the table.
[[nodiscard]] ConfigFont GetConfigFont(int index);
// Entry `index` of the configuration's colour table; black outside the table.
[[nodiscard]] COLORREF GetConfigColour(int index);
// Whether the user's style is the white skin.
[[nodiscard]] bool IsConfigWhiteStyle();

} // namespace pxr9::ui
