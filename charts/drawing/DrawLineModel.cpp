/*
 * Holds the process-wide drawing state and answers questions about type codes and text fonts. One
 * table decides which codes are stored types and which text names them, while the one-click and
 * arrow tests list their codes separately. A new type therefore needs a table entry and, where it
 * applies, a place in those tests. The font functions share one set of bounds, so checking and
 * clamping agree.
 */
#include "charts/drawing/DrawLineModel.h"

#include <algorithm>
#include <array>

DrawLineType g_KLineDrawTool = pxr9::drawing::kToolNone;
DrawLineType g_FenShiDrawTool = pxr9::drawing::kToolNone;
DrawLineType g_TickDrawTool = pxr9::drawing::kToolNone;
int g_KLineDrawPane = 0;
int g_FenShiDrawPane = 0;
int g_TickDrawPane = 0;
int g_SnailCalendarShown = 0;
std::int64_t g_SnailCalendarTime = 0;

namespace pxr9::drawing {

namespace {

struct TypeText
{
    DrawLineType type;
    UINT hoverText;
};

// Every stored drawing type with the language text that names it.
constexpr std::array<TypeText, 26> kTypeTexts{{
    {kLineSegment, 19616},
    {kLineHorizontal, 19624},
    {kLineVertical, 19628},
    {kLineUp45, 20416},
    {kLineParallel, 19620},
    {kLineSpeed, 19640},
    {kLineGannFan, 19636},
    {kLineFibonacci, 19648},
    {kLinePercent, 19644},
    {kLineRegression, 19652},
    {kLineRegressionChannel, 19656},
    {kLineCycle, 19664},
    {kLineFibonacciCycle, 19660},
    {kLineUpArrow, 19672},
    {kLineDownArrow, 19668},
    {kLineRectangle, 19680},
    {kLineText, 19676},
    {kLineTrend, 19612},
    {kLineDown45, 20420},
    {kLineSine, 20424},
    {kLineArc, 20428},
    {kLineComplexPercent, 20432},
    {kLineUpRightArrow, 20440},
    {kLineUpLeftArrow, 20444},
    {kLineDownRightArrow, 20448},
    {kLineDownLeftArrow, 20452},
}};

const TypeText* FindType(DrawLineType type)
{
    // Tool-only codes such as 34 are not in the table and give null; a found entry lives as long
    // as the program.
    const auto found = std::find_if(kTypeTexts.begin(), kTypeTexts.end(),
                                    [type](const TypeText& entry) { return entry.type == type; });
    return found == kTypeTexts.end() ? nullptr : &*found;
}

} // namespace

bool IsDrawLineType(DrawLineType type)
{
    return FindType(type) != nullptr;
}

bool IsOnePointLineType(DrawLineType type)
{
    switch (type) {
    case kLineHorizontal:
    case kLineVertical:
    case kLineUp45:
    case kLineFibonacciCycle:
    case kLineText:
    case kLineDown45:
        return true;
    default:
        // Arrows are placed with one click too, so a code added to IsArrowLineType counts here
        // without another case.
        return IsArrowLineType(type);
    }
}

bool IsArrowLineType(DrawLineType type)
{
    // The last four arrows are tested as the range 29 to 32, which relies on their codes staying
    // consecutive.
    return type == kLineUpArrow || type == kLineDownArrow || (type >= kLineUpRightArrow && type <= kLineDownLeftArrow);
}

UINT HoverTextOfType(DrawLineType type)
{
    const TypeText* entry = FindType(type);
    return entry == nullptr ? 0 : entry->hoverText;
}

LOGFONTW DefaultTextFont()
{
    LOGFONTW font{};
    // In GDI a negative height asks for a character height, a positive one for a cell height.
    font.lfHeight = -12;
    font.lfWeight = 400;
    font.lfCharSet = 134;
    return font;
}

// Each field is limited on its own: a height of -2000 becomes -500 and keeps its sign, while a
// weight of -5 becomes 0.
void ClampTextLineFont(LOGFONTW& font)
{
    font.lfHeight = std::clamp(font.lfHeight, -kMaxTextLinePixels, kMaxTextLinePixels);
    font.lfWidth = std::clamp(font.lfWidth, -kMaxTextLinePixels, kMaxTextLinePixels);
    font.lfWeight = std::clamp(font.lfWeight, LONG{0}, kMaxTextLineWeight);
    font.lfEscapement = std::clamp(font.lfEscapement, -kMaxTextLineAngle, kMaxTextLineAngle);
    font.lfOrientation = std::clamp(font.lfOrientation, -kMaxTextLineAngle, kMaxTextLineAngle);
}

bool IsTextLineFontInBounds(const LOGFONTW& font)
{
    // Clamping a copy and comparing keeps the limits in one place; a field newly clamped above
    // must also be compared here, or its excess goes unnoticed.
    LOGFONTW clamped = font;
    ClampTextLineFont(clamped);
    return clamped.lfHeight == font.lfHeight && clamped.lfWidth == font.lfWidth && clamped.lfWeight == font.lfWeight &&
           clamped.lfEscapement == font.lfEscapement && clamped.lfOrientation == font.lfOrientation;
}

} // namespace pxr9::drawing
