/*
 * Scales a picture as a grid of three by three cells, so that a frame can grow without distorting
 * its corners. Each axis of both rectangles is split into edge, middle and edge, and cells of the
 * same row and column are paired and copied. Where there is room, corners keep their size, sides
 * stretch along one axis and the centre along both.
 */
#include "platform/gui/NineSlice.h"

#include <algorithm>
#include <array>

namespace pxr9::gui {
namespace {

// The three spans of one axis: start edge, middle, end edge (offset and length).
struct Spans
{
    std::array<int, 3> offset;
    std::array<int, 3> length;
};

Spans SplitAxis(int start, int length, int firstEdge, int lastEdge)
{
    // The first edge is served first and the last gets what remains, so the lengths add up to the
    // whole: length 10 with edges 8 and 5 gives 8, 0 and 2. The length must not be negative, since
    // std::clamp needs ordered bounds.
    firstEdge = std::clamp(firstEdge, 0, length);
    lastEdge = std::clamp(lastEdge, 0, length - firstEdge);
    return {{start, start + firstEdge, start + length - lastEdge},
            {firstEdge, length - firstEdge - lastEdge, lastEdge}};
}

} // namespace

void StretchNineSlice(CDC& destination, const CRect& destinationRect, CDC& source, const CRect& sourceRect,
                      const CRect& edges, std::optional<COLORREF> keyColour)
{
    // In a small destination the left edge gets at most half and the right edge the rest: width 11
    // with edges of 8 gives 5 and 6, and no middle.
    const int left = std::min<int>(edges.left, destinationRect.Width() / 2);
    const int right = std::min<int>(edges.right, destinationRect.Width() - left);
    const int top = std::min<int>(edges.top, destinationRect.Height() / 2);
    const int bottom = std::min<int>(edges.bottom, destinationRect.Height() - top);
    const Spans destinationX = SplitAxis(destinationRect.left, destinationRect.Width(), left, right);
    const Spans destinationY = SplitAxis(destinationRect.top, destinationRect.Height(), top, bottom);
    // The source is split by the full edges, so a shortened destination edge shows its corner
    // squeezed, not cropped.
    const Spans sourceX = SplitAxis(sourceRect.left, sourceRect.Width(), edges.left, edges.right);
    const Spans sourceY = SplitAxis(sourceRect.top, sourceRect.Height(), edges.top, edges.bottom);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const int width = destinationX.length[column];
            const int height = destinationY.length[row];
            const int sourceWidth = sourceX.length[column];
            const int sourceHeight = sourceY.length[row];
            // Edges that meet leave an empty middle, which has nothing to copy. An empty source
            // cell leaves its destination area unpainted.
            if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
                continue;
            }
            // Pixels of the key colour let the destination show through; without a key the cell is
            // copied opaque.
            if (keyColour) {
                destination.TransparentBlt(destinationX.offset[column], destinationY.offset[row], width, height,
                                           &source, sourceX.offset[column], sourceY.offset[row], sourceWidth,
                                           sourceHeight, *keyColour);
            } else {
                destination.StretchBlt(destinationX.offset[column], destinationY.offset[row], width, height, &source,
                                       sourceX.offset[column], sourceY.offset[row], sourceWidth, sourceHeight, SRCCOPY);
            }
        }
    }
}

} // namespace pxr9::gui
