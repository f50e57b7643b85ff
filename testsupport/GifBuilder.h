#pragma once
// Writes small GIF files for the tests: a logical screen, an optional global colour table and
// frames with their graphic control extension, local table and interlacing. The image data is
// LZW-coded with literal codes only (a clear code before the table would grow), which every
// decoder must read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::ui::testing {

struct GifFrameSpec
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width x height colour indexes, rows top-down
    std::optional<int> delay;         // with a value: a graphic control extension precedes the image
    std::optional<int> transparentIndex;
    int disposal = 0;
    std::vector<std::uint32_t> localColours; // 0xRRGGBB; empty: none
    bool interlaced = false;
};

class GifBuilder final
{
public:
    GifBuilder(int width, int height, std::vector<std::uint32_t> globalColours, std::string signature = "GIF89a");
    GifBuilder& Frame(GifFrameSpec frame);
    GifBuilder& BackgroundIndex(int index);
    [[nodiscard]] std::vector<std::uint8_t> Build() const;

private:
    int m_width;
    int m_height;
    int m_background = 0;
    std::vector<std::uint32_t> m_globalColours;
    std::string m_signature;
    std::vector<GifFrameSpec> m_frames;
};

// A frame of one colour index everywhere.
[[nodiscard]] GifFrameSpec SolidFrame(int left, int top, int width, int height, std::uint8_t index);

} // namespace pxr9::ui::testing
