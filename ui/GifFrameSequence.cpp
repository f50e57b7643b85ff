/*
 * Puts the images of one GIF onto the decoder's canvas in turn, so callers read the picture from
 * the same state whether it was decoded or copied. Open comes first; Next then advances until it
 * gives -1, and Rewind starts another pass. Copies are stored until the byte limit is passed.
 */
#include "ui/GifFrameSequence.h"

#include <algorithm>
#include <utility>

GifFrameSequence::GifFrameSequence() : m_state(GifCreateState()) {}

bool GifFrameSequence::Open(std::vector<std::uint8_t> bytes)
{
    Close();
    m_data = std::move(bytes);
    // The decoder reads through a span into m_data, so the bytes are moved there first and stay
    // until Close.
    if (!GifOpen(*m_state, m_data)) {
        Close();
        return false;
    }
    return true;
}

void GifFrameSequence::Close()
{
    GifResetState(*m_state);
    m_data.clear();
    m_frames.clear();
    m_keptBytes = 0;
    m_nextKept = 0;
    m_keeping = true;
    m_tooLarge = false;
    m_allKept = false;
    m_decoded = 0;
}

void GifFrameSequence::Rewind()
{
    if (!m_state->open) {
        return;
    }
    if (m_allKept) {
        std::fill(m_state->canvas.begin(), m_state->canvas.end(), 0u);
        m_nextKept = 0;
        return;
    }
    GifRewind(*m_state);
    m_frames.clear();
    m_keptBytes = 0;
    m_keeping = !m_tooLarge;
}

int GifFrameSequence::Next()
{
    if (m_allKept) {
        if (m_nextKept >= m_frames.size()) {
            return -1;
        }
        const KeptFrame& frame = m_frames[m_nextKept++];
        std::copy(frame.canvas.begin(), frame.canvas.end(), m_state->canvas.begin());
        return frame.delay;
    }
    const int delay = GifNextFrame(*m_state);
    if (delay < 0) {
        m_allKept = m_keeping && !m_frames.empty();
        // Points past the last copy, so further calls give -1 until Rewind.
        m_nextKept = m_frames.size();
        return delay;
    }
    ++m_decoded;
    Keep(delay);
    return delay;
}

void GifFrameSequence::Keep(int delay)
{
    if (!m_keeping) {
        return;
    }
    const std::size_t bytes = m_state->canvas.size() * sizeof(std::uint32_t);
    // A 1000x1000 canvas takes 4,000,000 bytes: eight fit in 33,554,432, and the ninth drops all
    // copies.
    if (m_keptBytes + bytes > kMaxKeptBytes) {
        m_keeping = false;
        m_tooLarge = true;
        m_frames.clear();
        m_frames.shrink_to_fit();
        return;
    }
    m_frames.push_back({m_state->canvas, delay});
    m_keptBytes += bytes;
}
