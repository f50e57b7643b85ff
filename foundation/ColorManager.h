#pragma once
// CColorManager: the process-wide colour table. Every slot holds one colour for the dark theme
// ("black", theme 0 and any value but 1) and one for the light theme ("white", theme 1); windows
// paint with slot k of the current theme. Beside the table it keeps named colours read from
// <program folder>config/color.ini, which logical keys select through ReadColorIndex.
//
// UI thread only; no locks.

#include "foundation/ThemeColors.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

class CColorManager final
{
public:
    static constexpr int kColorCount = pxr9::foundation::kThemeColorCount;
    static constexpr int kDarkTheme = 0;
    static constexpr int kLightTheme = 1;

    // The object, created and loaded (LoadColors) on first call.
    static CColorManager* GetInstance();

    CColorManager(const CColorManager&) = delete;
    CColorManager& operator=(const CColorManager&) = delete;

    // Reads color.ini into the named colours (replacing what was read before), then gives every
    // slot of both tables its built-in value.
    void LoadColors();
    // Reads color.ini into the named colours: every key of every section, parsed by ParseRgbText.
    // A missing file reads nothing.
    void ReadColorIni();

    void SetTheme(int theme) { m_theme = theme; }
    [[nodiscard]] int GetTheme() const { return m_theme; }
    [[nodiscard]] bool IsLightTheme() const { return m_theme == kLightTheme; }

    // Slot k of the current theme / of the given theme; 0 (black) for a slot outside the table.
    [[nodiscard]] COLORREF GetColor(int slot) const;
    [[nodiscard]] COLORREF GetThemeColor(int theme, int slot) const;

    // Sets the rise/fall pair of both themes: slots 162 and 172 get the green shade, 163 and 173 the
    // red one; bright (the built-in pair) when the flag is set, muted otherwise. The light theme's
    // shades are darkened, hue kept, until they read on white at 4.5:1 (here and on loading).
    void SetUpDownColors(bool bright);
    // The rise / fall colour of the current theme for the user's colour convention.
    [[nodiscard]] COLORREF GetUpColor(bool redRises) const;
    [[nodiscard]] COLORREF GetDownColor(bool redRises) const;

    // The named colour of a color.ini section and key.
    [[nodiscard]] std::optional<COLORREF> FindNamedColor(const CString& section, const CString& key) const;

private:
    using ColorTable = std::array<COLORREF, kColorCount>;

    CColorManager();

    [[nodiscard]] const ColorTable& TableOf(int theme) const;
    void MakeLightPricesReadable();

    // color.ini: section name -> key -> colour.
    std::map<CString, std::map<CString, COLORREF>> m_namedColors;
    int m_theme = kDarkTheme;
    ColorTable m_darkColors{};
    ColorTable m_lightColors{};
};

// The colour of a price against its reference price at the symbol's digits: the rise colour when
// it is higher by more than the tolerance, the fall colour when lower, black when level, and grey
// #7F7F7F when the reference is unusable (below the tolerance). The tolerance is 100 for digits -3,
// else 10^(-digits - 1). The convention (red or green rises) is the user's setting.
[[nodiscard]] COLORREF GetUpDownColor(int digits, float price, float reference);

// The named colour a logical key selects: the value v of [color-index] key in
// <program folder>config/qkclt.ini, looked up as key v of color.ini's section "white" (light
// theme) or "black" (dark theme); 0 when anything is missing.
[[nodiscard]] COLORREF ReadColorIndex(const CString& key);

// "r,g,b" as a colour: the first three comma-separated parts as decimal numbers cut to 8 bits;
// missing parts are 0 and a fourth part is ignored.
[[nodiscard]] COLORREF ParseRgbText(const CString& text);

// Appends the zero-terminated strings of a list buffer (the private-profile form: strings one after
// another, ended by an empty one) to `list`; reads at most `length` characters.
void SplitMultiString(const wchar_t* buffer, int length, std::vector<CString>& list);
