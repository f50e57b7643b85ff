// Feeds arbitrary bytes to the drawing-line file reader as a file's text, writes what it read and
// reads that again. Any out-of-bounds access, a count beyond the reader's limit, a font beyond the
// text-line bounds or a second reading that differs is a failure.

#include "charts/drawing/DrawLineFileFormat.h"
#include "platform/core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool SameLine(const DrawLineItem& a, const DrawLineItem& b)
{
    return a.type == b.type && a.text == b.text && a.color == b.color && a.begin_time == b.begin_time &&
           a.end_time == b.end_time && a.pointX_offset == b.pointX_offset && a.font.lfHeight == b.font.lfHeight &&
           a.font.lfCharSet == b.font.lfCharSet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pxr9::drawing;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CString text(pxr9::core::Utf8ToWide(bytes).c_str());
    const auto lines = ParseDrawLines(text, DrawLineFileKind::KLine, 0);
    if (static_cast<int>(lines.size()) > kMaxDrawLinesPerFile)
        std::abort();
    const auto again = ParseDrawLines(FormatDrawLines(lines, DrawLineFileKind::KLine), DrawLineFileKind::KLine, 0);
    if (again.size() != lines.size())
        std::abort();
    for (auto a = lines.begin(), b = again.begin(); a != lines.end(); ++a, ++b) {
        if (!SameLine(*a, *b) || !IsTextLineFontInBounds(a->font))
            std::abort();
    }
    return 0;
}
