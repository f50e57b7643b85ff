/*
 * Keeps two colour tables of the same size, one per theme, and a separate map of named colours
 * read from a settings file. The first GetInstance call builds the object and loads both; the
 * built-in values are copied slot by slot, then the light table's price shades are darkened.
 * SetUpDownColors later overwrites the four price slots in both tables and has to repeat the
 * darkening. GetUpDownColor and ReadColorIndex go through the same object and see the theme that
 * is current at the call. A colour in color.ini does not change a slot; it is reached by section
 * and key.
 */
#include "foundation/ColorManager.h"

#include "foundation/ReadableColour.h"
#include "foundation/UserUsageHabit.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

// SetUpDownColors gives 162 the same shade as 172, and 163 the same as 173. GetUpColor and
// GetDownColor read the 172/173 pair.
constexpr int kRiseGreenSlot = 162;
constexpr int kRiseRedSlot = 163;
constexpr int kGreenSlot = 172;
constexpr int kRedSlot = 173;

constexpr COLORREF kBrightGreen = RGB(0x43, 0xB4, 0x31);
constexpr COLORREF kBrightRed = RGB(0xD7, 0x32, 0x32);
constexpr COLORREF kMutedGreen = RGB(0x3A, 0x99, 0x20);
constexpr COLORREF kMutedRed = RGB(0xCC, 0x31, 0x31);
constexpr COLORREF kLightPriceBackground = RGB(255, 255, 255);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kNoReferenceGrey = RGB(0x7F, 0x7F, 0x7F);

// First sizes of the list buffers; a list that does not fit is read again with twice the room,
// so no section or key of a long file is lost.
constexpr DWORD kSectionListChars = 4096;
constexpr DWORD kKeyListChars = 260;

CString ColorIniPath()
{
    return GetAppDir() + L"config/color.ini";
}

// The zero-separated list the private-profile functions give for a null section (all sections) or
// a null key (all keys of the section).
std::vector<CString> ReadProfileList(const wchar_t* section, const CString& file, DWORD chars)
{
    std::vector<wchar_t> buffer;
    DWORD length = 0;
    // For a null section or key, a list that does not fit returns the buffer size less 2. With 260
    // characters a result of 258 is therefore read again with 520, while 257 ends the loop. The
    // test uses the buffer's size because chars has already been doubled by then.
    do {
        buffer.assign(chars, L'\0');
        length = GetPrivateProfileString(section, nullptr, L"", buffer.data(), chars, file);
        chars *= 2;
    } while (length + 2 >= static_cast<DWORD>(buffer.size()));
    std::vector<CString> list;
    SplitMultiString(buffer.data(), static_cast<int>(length), list);
    return list;
}

// A decimal number as the C library reads it: leading blanks, an optional sign, digits up to the
// first other character; 0 when there are none.
long ParseDecimal(const CString& text)
{
    return std::wcstol(text.GetString(), nullptr, 10);
}

} // namespace

CColorManager* CColorManager::GetInstance()
{
    // The constructor is private, so std::make_unique could not call it.
    static const std::unique_ptr<CColorManager> instance(new CColorManager());
    return instance.get();
}

CColorManager::CColorManager()
{
    m_darkColors.fill(kWhite);
    m_lightColors.fill(kWhite);
    LoadColors();
}

void CColorManager::LoadColors()
{
    ReadColorIni();
    const auto& builtIn = pxr9::foundation::BuiltInThemeColors();
    for (int slot = 0; slot < kColorCount; ++slot) {
        m_darkColors[slot] = builtIn[slot].dark;
        m_lightColors[slot] = builtIn[slot].light;
    }
    // Must follow the copy loop, which would put the undarkened light shades back.
    MakeLightPricesReadable();
}

void CColorManager::MakeLightPricesReadable()
{
    // Prices are text on the light theme's white: each rise and fall shade keeps its hue there and
    // is darkened as far as reading it needs (the bright green alone is too pale on white).
    for (const int slot : {kRiseGreenSlot, kGreenSlot, kRiseRedSlot, kRedSlot}) {
        m_lightColors[slot] = pxr9::foundation::ReadableOn(m_lightColors[slot], kLightPriceBackground);
    }
}

void CColorManager::ReadColorIni()
{
    // Cleared before the file is looked for, so a file that has gone leaves no named colours from
    // the earlier read.
    m_namedColors.clear();
    const CString file = ColorIniPath();
    if (!pxr9::core::FileExists(file)) {
        return;
    }
    for (const CString& section : ReadProfileList(nullptr, file, kSectionListChars)) {
        auto& colors = m_namedColors[section];
        for (const CString& key : ReadProfileList(section, file, kKeyListChars)) {
            colors[key] = ParseRgbText(pxr9::core::ReadProfileString(file, section, key));
        }
    }
}

COLORREF CColorManager::GetColor(int slot) const
{
    return GetThemeColor(m_theme, slot);
}

COLORREF CColorManager::GetThemeColor(int theme, int slot) const
{
    // The table is indexed without a check of its own, so both ends are tested here; kColorCount
    // itself is already outside.
    if (slot < 0 || slot >= kColorCount) {
        return 0;
    }
    return TableOf(theme)[slot];
}

void CColorManager::SetUpDownColors(bool bright)
{
    const COLORREF green = bright ? kBrightGreen : kMutedGreen;
    const COLORREF red = bright ? kBrightRed : kMutedRed;
    for (ColorTable* table : {&m_darkColors, &m_lightColors}) {
        (*table)[kRiseGreenSlot] = green;
        (*table)[kGreenSlot] = green;
        (*table)[kRiseRedSlot] = red;
        (*table)[kRedSlot] = red;
    }
    // Both tables have just received the same shades; this step adapts the light one to its
    // background.
    MakeLightPricesReadable();
}

COLORREF CColorManager::GetUpColor(bool redRises) const
{
    return GetColor(redRises ? kRedSlot : kGreenSlot);
}

COLORREF CColorManager::GetDownColor(bool redRises) const
{
    return GetColor(redRises ? kGreenSlot : kRedSlot);
}

// Looks up with find rather than the index operator, so asking for an unknown name adds no entry.
// An empty result means the name is absent, which a caller could not tell from a stored black if 0
// were returned.
std::optional<COLORREF> CColorManager::FindNamedColor(const CString& section, const CString& key) const
{
    const auto colors = m_namedColors.find(section);
    if (colors == m_namedColors.end()) {
        return std::nullopt;
    }
    const auto color = colors->second.find(key);
    if (color == colors->second.end()) {
        return std::nullopt;
    }
    return color->second;
}

const CColorManager::ColorTable& CColorManager::TableOf(int theme) const
{
    return theme == kLightTheme ? m_lightColors : m_darkColors;
}

COLORREF GetUpDownColor(int digits, float price, float reference)
{
    // The tolerance is a tenth of the last digit: digits 2 gives 10^-3 = 0.001, digits 0 gives
    // 0.1. Differences up to that size count as level.
    const float tolerance = digits == -3 ? 100.0f : std::pow(10.0f, static_cast<float>(-digits - 1));
    // The tolerance is positive, so a reference of zero or below ends here too.
    if (tolerance > reference) {
        return kNoReferenceGrey;
    }
    const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
    const CColorManager* colors = CColorManager::GetInstance();
    const float change = price - reference;
    if (change > tolerance) {
        return colors->GetUpColor(redRises);
    }
    if (change < -tolerance) {
        return colors->GetDownColor(redRises);
    }
    return 0;
}

COLORREF ReadColorIndex(const CString& key)
{
    const CString choice =
        pxr9::core::ReadProfileString(GetAppDir() + L"config/qkclt.ini", L"color-index", key, CString());
    const CColorManager* colors = CColorManager::GetInstance();
    // The theme is looked up at each call, so after a theme change the same key gives the other
    // section's colour without a reload.
    return colors->FindNamedColor(colors->IsLightTheme() ? L"white" : L"black", choice).value_or(0);
}

COLORREF ParseRgbText(const CString& text)
{
    int channels[3] = {0, 0, 0};
    int start = 0;
    for (int& channel : channels) {
        const int comma = text.Find(L',', start);
        const CString part = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
        // The cast keeps the low 8 bits instead of limiting the value: 300 becomes 44 and -1
        // becomes 255.
        channel = static_cast<BYTE>(ParseDecimal(part));
        // The text has run out, so the channels not reached keep their 0: "10,20" gives RGB(10,
        // 20, 0).
        if (comma < 0) {
            break;
        }
        start = comma + 1;
    }
    return RGB(channels[0], channels[1], channels[2]);
}

void SplitMultiString(const wchar_t* buffer, int length, std::vector<CString>& list)
{
    int start = 0;
    // Ends at an empty string or at the length, whichever comes first. A last string that reaches
    // the length without a terminator is still taken: "ab", zero, "c" with length 4 gives "ab" and
    // "c".
    while (start < length && buffer[start] != L'\0') {
        int end = start;
        while (end < length && buffer[end] != L'\0') {
            ++end;
        }
        list.emplace_back(buffer + start, end - start);
        start = end + 1;
    }
}
