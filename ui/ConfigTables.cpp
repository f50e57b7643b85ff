#include "ui/ConfigTables.h"

#include "foundation/Config.h"
#include "platform/core/Utf16Field.h"

namespace pxr9::ui {

ConfigFont GetConfigFont(int index)
{
    ConfigFont font;
    const CConfig* config = CConfig::GetInstance();
    if (index < 0 || index >= CConfig::kFontCount) {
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
    const CConfig* config = CConfig::GetInstance();
    if (index < 0 || index >= static_cast<int>(config->m_clrScheme.size())) {
        return RGB(0, 0, 0);
    }
    return config->m_clrScheme[static_cast<std::size_t>(index)];
}

bool IsConfigWhiteStyle()
{
    return CConfig::GetInstance()->IsWhiteStyle();
}

} // namespace pxr9::ui
