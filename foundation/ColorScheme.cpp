/*
 * Turns stored layouts into 60-colour schemes and back. Loading asks the store for the list of
 * layouts, fetches the data of each by name and copies it into a scheme that starts as zeros;
 * saving writes each scheme under its name at the full 240 bytes. The built-in scheme and the
 * theme colours are constant tables that need no store. ApplyThemeColors edits a scheme in place,
 * so it has to run again whenever another scheme is copied over the current one.
 */
#include "foundation/ColorScheme.h"

#include "foundation/StashbookBlob.h"

#include "outside/stashbook/Stashbook.h"
#include "platform/core/ByteCopy.h"

#include <algorithm>
#include <cstring>
#include <list>

namespace pxr9::foundation {

namespace {

constexpr int kSchemeLayoutType = DB_CONFIG_COLOR_SCHEME;
constexpr std::size_t kSchemeBytes = kColorSchemeColors * sizeof(COLORREF);

// The built-in scheme, index by index. Index 32 is a fixed marker value; 33 to 59 are unused.
constexpr COLORREF kBuiltIn[] = {
    RGB(0x1A, 0x1A, 0x1A), RGB(0xFF, 0x80, 0xFF), RGB(0xFF, 0x00, 0x00), RGB(0xFF, 0x00, 0x00), RGB(0xD6, 0xD6, 0xD6),
    RGB(0xFF, 0xFF, 0x00), RGB(0xFF, 0x00, 0x00), RGB(0x6C, 0xBC, 0x38), RGB(0xFF, 0x43, 0x55), RGB(0xFF, 0xFF, 0x00),
    RGB(0xFF, 0x00, 0xFF), RGB(0x00, 0xFF, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x00, 0xFF), RGB(0xFF, 0x80, 0x00),
    RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x00, 0x00), RGB(0x00, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x00, 0xFF),
    RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0xFF, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0x00, 0x00), RGB(0x00, 0x80, 0xFF),
    RGB(0xFF, 0x80, 0xC0), RGB(0x00, 0x00, 0x00), RGB(0xD6, 0xD6, 0xD6), RGB(0x00, 0x00, 0x00), RGB(0xD6, 0xD6, 0xD6),
    RGB(0xFF, 0x00, 0xFF), RGB(0xFF, 0xFF, 0x00), 0xCDCDCDCDu,
};

// The positions of the current scheme that follow the theme, with their dark and light colours.
struct ThemeSchemeColor
{
    std::size_t position;
    COLORREF dark;
    COLORREF light;
};

// ApplyThemeColors uses the positions as unchecked indexes, so each must stay below 60. Their
// order does not matter.
constexpr ThemeSchemeColor kThemeSchemeColors[] = {
    {0, RGB(26, 26, 26), RGB(251, 251, 251)},  {2, RGB(43, 45, 47), RGB(232, 232, 232)},
    {3, RGB(255, 255, 255), RGB(0, 0, 0)},     {4, RGB(81, 84, 86), RGB(200, 200, 200)},
    {5, RGB(204, 204, 204), RGB(51, 51, 51)},  {7, RGB(204, 204, 204), RGB(51, 51, 51)},
    {23, RGB(204, 204, 204), RGB(51, 51, 51)}, {20, RGB(46, 125, 50), RGB(40, 120, 20)},
};

bool LoadSchemes(const std::list<_LayoutInfo>& layouts, bool fromUser, std::vector<ColorScheme>& schemes)
{
    // An empty list of layouts therefore gives an empty result and true.
    schemes.clear();
    for (const _LayoutInfo& layout : layouts) {
        const auto data = fromUser ? LoadUserLayout(kSchemeLayoutType, layout.strName)
                                   : LoadDefaultLayout(kSchemeLayoutType, layout.strName);
        if (!data) {
            return false;
        }
        ColorScheme scheme;
        scheme.strName = layout.strName;
        scheme.nId = layout.nId;
        scheme.nFlag = layout.nFlag;
        // Dividing and multiplying by the colour size drops a partial colour at the end, and the
        // minimum keeps the copy inside the array: 10 bytes of data fill two colours, 300 bytes
        // fill 60. Colours beyond the data keep the zeros they were created with.
        pxr9::core::CopyBytes(scheme.colors.data(), data->data(),
                              std::min(data->size() / sizeof(COLORREF) * sizeof(COLORREF), kSchemeBytes));
        schemes.push_back(std::move(scheme));
    }
    return true;
}

} // namespace

std::array<COLORREF, kColorSchemeColors> BuiltInColorScheme()
{
    std::array<COLORREF, kColorSchemeColors> colors{};
    // The table has 33 entries, so indexes 33 to 59 keep the zeros of the initialisation above.
    std::copy(std::begin(kBuiltIn), std::end(kBuiltIn), colors.begin());
    return colors;
}

void ApplyThemeColors(std::array<COLORREF, kColorSchemeColors>& scheme, int theme)
{
    for (const ThemeSchemeColor& color : kThemeSchemeColors) {
        // Any theme but 1 counts as dark, the same rule as in the colour table of CColorManager.
        scheme[color.position] = theme == 1 ? color.light : color.dark;
    }
}

bool LoadUserColorSchemeList(std::vector<ColorScheme>& schemes)
{
    std::list<_LayoutInfo> layouts;
    CStashbook::GetInstance()->LoadUserAllLayoutBlobInfo(kSchemeLayoutType, layouts);
    return LoadSchemes(layouts, true, schemes);
}

bool LoadDefaultColorSchemeList(std::vector<ColorScheme>& schemes)
{
    std::list<_LayoutInfo> layouts;
    CStashbook::GetInstance()->LoadDefaultAllLayoutBlobInfo(kSchemeLayoutType, layouts);
    return LoadSchemes(layouts, false, schemes);
}

bool SaveUserColorSchemeList(const std::vector<ColorScheme>& schemes)
{
    for (const ColorScheme& scheme : schemes) {
        // Stops at the first refusal. The schemes written before it are not rolled back here, so a
        // false result can leave part of the list saved.
        if (!CStashbook::GetInstance()->SavUserLayoutBlobInfo(kSchemeLayoutType, scheme.strName, scheme.nId,
                                                              scheme.nFlag, scheme.colors.data(),
                                                              static_cast<int>(kSchemeBytes))) {
            return false;
        }
    }
    return true;
}

} // namespace pxr9::foundation
