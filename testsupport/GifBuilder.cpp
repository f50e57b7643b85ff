/*
 * Builds the bytes of a GIF file in memory from frame descriptions. Calls that add frames or set
 * the background only store values; Build() then writes the signature, screen header, global
 * table, each frame in the order added, and the trailer. For a frame, the pixels are first put in
 * stream order, then packed as LZW codes and cut into length-prefixed blocks. Nothing checks the
 * input, so pixel counts, table sizes and indexes must already fit the format.
 */
#include "testsupport/GifBuilder.h"

#include <algorithm>

namespace pxr9::ui::testing {
namespace {

// Low byte first, as GIF stores its 16-bit numbers: 300 (0x012C) becomes 2C 01. Higher bits are
// dropped.
void PutWord(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The exponent e of a table of 2^e entries that holds `count` colours (at least 1).
int TableExponent(std::size_t count)
{
    // Starting at 1 keeps the smallest table at two entries: 1 or 2 colours give 1, 3 give 2, 5
    // give 3.
    int exponent = 1;
    while ((std::size_t{1} << exponent) < count) {
        ++exponent;
    }
    return exponent;
}

// The format can only state power-of-two sizes, so the table is padded with black: 3 colours are
// written as 4 entries, 12 bytes.
void PutTable(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& colours)
{
    const std::size_t entries = std::size_t{1} << TableExponent(colours.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t colour = i < colours.size() ? colours[i] : 0;
        out.push_back(static_cast<std::uint8_t>(colour >> 16));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
        out.push_back(static_cast<std::uint8_t>(colour));
    }
}

// Packs codes starting at the lowest bit. Put(4, 3), Put(1, 3), Put(5, 3) collect 0x14C in nine
// bits: 4C leaves at once and Finish() adds 01.
class BitWriter
{
public:
    void Put(int code, int width)
    {
        // The code is not masked, so it must fit in `width` bits or it would spoil the next one.
        // At most 7 bits are pending here, so widths up to 25 fit the buffer.
        m_buffer |= static_cast<std::uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    std::vector<std::uint8_t> Finish()
    {
        if (m_count > 0) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_buffer & 0xFF));
        }
        return m_bytes;
    }

private:
    std::uint32_t m_buffer = 0;
    int m_count = 0;
    std::vector<std::uint8_t> m_bytes;
};

void PutImageData(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& pixels, int minimumCodeSize)
{
    const int clear = 1 << minimumCodeSize;
    // The width never changes, which holds only while the decoder's table stays below 2^width
    // entries. With a minimum size of 2, codes are 3 bits, clear is 4, end is 5, and the decoder's
    // new entries start at 6. Two literals add just entry 6; a third would add 7 and make the
    // decoder switch to 4 bits. Hence clear - 2 literals between clears.
    const int width = minimumCodeSize + 1;
    const int literalsPerClear = clear - 2;
    BitWriter writer;
    // Starting at the limit makes the first pixel emit a clear code first.
    int sinceClear = literalsPerClear;
    for (const std::uint8_t pixel : pixels) {
        if (sinceClear == literalsPerClear) {
            writer.Put(clear, width);
            sinceClear = 0;
        }
        // A pixel must be below `clear`, or it would be read as a control code.
        writer.Put(pixel, width);
        ++sinceClear;
    }
    writer.Put(clear + 1, width);
    const std::vector<std::uint8_t> bytes = writer.Finish();
    out.push_back(static_cast<std::uint8_t>(minimumCodeSize));
    // Each block has a length byte, so it holds at most 255 bytes: 600 bytes become blocks of 255,
    // 255 and 90. The zero after the loop ends the list.
    for (std::size_t pos = 0; pos < bytes.size(); pos += 255) {
        const std::size_t length = std::min<std::size_t>(255, bytes.size() - pos);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                   bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    }
    out.push_back(0);
}

// The rows of an interlaced image in stream order.
std::vector<std::uint8_t> InterlaceRows(const GifFrameSpec& frame)
{
    std::vector<std::uint8_t> stream;
    constexpr int kStart[4] = {0, 4, 2, 1};
    constexpr int kStep[4] = {8, 8, 4, 2};
    // With 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9. The pixels must hold
    // width x height entries, since rows are taken by offset.
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = kStart[pass]; row < frame.height; row += kStep[pass]) {
            const auto begin = frame.pixels.begin() + static_cast<std::ptrdiff_t>(row) * frame.width;
            stream.insert(stream.end(), begin, begin + frame.width);
        }
    }
    return stream;
}

} // namespace

GifBuilder::GifBuilder(int width, int height, std::vector<std::uint32_t> globalColours, std::string signature)
    : m_width(width), m_height(height), m_globalColours(std::move(globalColours)), m_signature(std::move(signature))
{
}

GifBuilder& GifBuilder::Frame(GifFrameSpec frame)
{
    m_frames.push_back(std::move(frame));
    return *this;
}

GifBuilder& GifBuilder::BackgroundIndex(int index)
{
    m_background = index;
    return *this;
}

std::vector<std::uint8_t> GifBuilder::Build() const
{
    std::vector<std::uint8_t> out(m_signature.begin(), m_signature.end());
    PutWord(out, m_width);
    PutWord(out, m_height);
    const bool global = !m_globalColours.empty();
    // The low three bits hold the exponent minus one, so a table may have at most 256 colours
    // (exponent 8, stored as 7).
    out.push_back(static_cast<std::uint8_t>(global ? 0x80 | (TableExponent(m_globalColours.size()) - 1) : 0));
    out.push_back(static_cast<std::uint8_t>(m_background));
    out.push_back(0);
    if (global) {
        PutTable(out, m_globalColours);
    }
    for (const GifFrameSpec& frame : m_frames) {
        // Without a delay no extension is written, so the frame's disposal and transparent index
        // have no effect.
        if (frame.delay) {
            out.insert(out.end(), {0x21, 0xF9, 4});
            const int packed = (frame.disposal << 2) | (frame.transparentIndex ? 1 : 0);
            out.push_back(static_cast<std::uint8_t>(packed));
            PutWord(out, *frame.delay);
            out.push_back(static_cast<std::uint8_t>(frame.transparentIndex.value_or(0)));
            out.push_back(0);
        }
        out.push_back(0x2C);
        PutWord(out, frame.left);
        PutWord(out, frame.top);
        PutWord(out, frame.width);
        PutWord(out, frame.height);
        const bool local = !frame.localColours.empty();
        int packed = frame.interlaced ? 0x40 : 0;
        if (local) {
            packed |= 0x80 | (TableExponent(frame.localColours.size()) - 1);
        }
        out.push_back(static_cast<std::uint8_t>(packed));
        if (local) {
            PutTable(out, frame.localColours);
        }
        // The code size follows the table the frame really uses. GIF allows no minimum below 2, so
        // 2 colours still give 2, while 5 colours give 3.
        const std::size_t colours = local ? frame.localColours.size() : m_globalColours.size();
        PutImageData(out, frame.interlaced ? InterlaceRows(frame) : frame.pixels,
                     std::max(2, TableExponent(std::max<std::size_t>(colours, 2))));
    }
    out.push_back(0x3B);
    return out;
}

GifFrameSpec SolidFrame(int left, int top, int width, int height, std::uint8_t index)
{
    GifFrameSpec frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), index);
    return frame;
}

} // namespace pxr9::ui::testing
