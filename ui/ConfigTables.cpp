/*
 * Hands out single entries of the current look's font and colour tables by value, checking each
 * index against the table's size first, so a caller keeps no reference into the configuration.
 */
#include "ui/ConfigTables.h"

#include "foundation/ConfigLook.h"
#include "platform/core/Utf16Field.h"

namespace pxr9::ui {

ConfigFont GetConfigFont(int index)
{
    ConfigFont font;
    const pxr9::foundation::ConfigLook* config = &pxr9::foundation::CurrentLook();
    // A negative index has to be caught before the cast to std::size_t below, which would turn it
    // into a huge one. The caller then gets ConfigFont's own defaults, height -12 and weight 400.
    if (index < 0 || index >= pxr9::foundation::ConfigLook::kFontCount) {
        return font;
    }
    const LOGFONTW& entry = config->m_fonts[static_cast<std::size_t>(index)];
    font.height = entry.lfHeight;
    font.weight = entry.lfWeight;
    font.italic = entry.lfItalic;
    font.underline = entry.lfUnderline;
    font.strikeOut = entry.lfStrikeOut;
    font.charSet = entry.lfCharSet;
    font.quality = entry.lfQuality;
    font.pitchAndFamily = entry.lfPitchAndFamily;
    font.faceName = pxr9::core::GetFaceName(entry);
    return font;
}

COLORREF GetConfigColour(int index)
{
    const pxr9::foundation::ConfigLook* config = &pxr9::foundation::CurrentLook();
    if (index < 0 || index >= static_cast<int>(config->m_clrScheme.size())) {
        return RGB(0, 0, 0);
    }
    return config->m_clrScheme[static_cast<std::size_t>(index)];
}

bool IsConfigWhiteStyle()
{
    return pxr9::foundation::CurrentLook().IsWhiteStyle();
}

} // namespace pxr9::ui
