#pragma once
// GifFrameSequence: the frames of one GIF file in order, decoded once. The first pass from the
// start decodes each image and keeps a copy of the canvas it leaves with its delay; once a pass
// has reached the end, every later pass shows the kept canvases and decodes nothing. A file whose
// frames would hold more than kMaxKeptBytes is decoded afresh on every pass instead.

#include "ui/GifDecode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GifFrameSequence
{
public:
    static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;

    GifFrameSequence();

    // Forgets the file and the kept frames; answers whether the bytes open as a GIF.
    bool Open(std::vector<std::uint8_t> bytes);
    void Close();
    // Back to the first image with a cleared canvas.
    void Rewind();
    // The next image onto the canvas: its delay in hundredths of a second, or -1 past the last.
    int Next();

    [[nodiscard]] const GifDecodeState& State() const { return *m_state; }
    // How many images have been decoded since the file was opened.
    [[nodiscard]] int DecodedFrames() const { return m_decoded; }

private:
    struct KeptFrame
    {
        std::vector<std::uint32_t> canvas;
        int delay = 0;
    };

    void Keep(int delay);

    std::unique_ptr<GifDecodeState> m_state;
    std::vector<std::uint8_t> m_data;
    std::vector<KeptFrame> m_frames;
    std::size_t m_keptBytes = 0;
    std::size_t m_nextKept = 0;
    bool m_keeping = true;   // this pass started at the first image and all its frames are kept
    bool m_tooLarge = false; // the frames outgrow kMaxKeptBytes: every pass decodes
    bool m_allKept = false;
    int m_decoded = 0;
};
