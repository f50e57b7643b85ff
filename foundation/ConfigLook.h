#pragma once
// The part of the terminal's configuration (CConfig) that the painting code reads: the theme, the
// current colour scheme and the fonts. Code that needs nothing else of the configuration reads it
// through CurrentLook().

#include "foundation/ColorScheme.h"

#include "platform/core/WinTypes.h"

#include <array>

namespace pxr9::foundation {

class ConfigLook
{
public:
    static constexpr int kFontCount = 10;

    [[nodiscard]] bool IsWhiteStyle() const { return m_nStyle == 1; }

    std::array<COLORREF, kColorSchemeColors> m_clrScheme; // the current colour scheme
    std::array<LOGFONTW, kFontCount> m_fonts;
    int m_nStyle = 0; // theme: 0 dark, 1 light

protected:
    ConfigLook() : m_clrScheme(BuiltInColorScheme()) {}
    ~ConfigLook() = default;
    ConfigLook(const ConfigLook&) = delete;
    ConfigLook& operator=(const ConfigLook&) = delete;
};

// The configuration's look part.
[[nodiscard]] ConfigLook& CurrentLook();

} // namespace pxr9::foundation
