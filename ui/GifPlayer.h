#pragma once
// CGifPlayer: plays an animated GIF into rectangles of ordinary windows (its targets). Frames are
// timed by a one-shot timer on the UI thread with each frame's own delay; a GIF87a file advances
// once, a file with one image shows it still, and any longer file loops until Stop, showing the
// frames its first pass decoded. The owner's
// painting draws the current picture with DrawTarget. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "ui/GifDecode.h"
#include "ui/GifFrameSequence.h"
#include "ui/OneShotTimer.h"

#include <cstdint>
#include <vector>

class CDC;

struct GifTarget
{
    HWND hWnd = nullptr;
    CRect rect; // in the window's client coordinates
};

class CGifPlayer
{
public:
    // The first frame shows this long after Play.
    static constexpr unsigned kFirstTickMs = 100;

    CGifPlayer();
    virtual ~CGifPlayer();
    CGifPlayer(const CGifPlayer&) = delete;
    CGifPlayer& operator=(const CGifPlayer&) = delete;

    // Stops and reads the file; a file that cannot be read or is not a GIF leaves the player empty
    // (logged once per load).
    void Load(const CString& path);
    void Play();
    void Stop();
    void RedrawTargets();
    // Draws the current picture into the DC for every target of the window.
    void DrawTarget(HWND hWnd, CDC* pDC);
    void SetTargetRect(HWND hWnd, const RECT& rect);
    [[nodiscard]] CSize GetImageSize() const;
    // One frame step; the timer calls it.
    void OnTimerTick();

    [[nodiscard]] bool IsActive() const { return m_active; }
    [[nodiscard]] bool IsTimerPending() const { return m_timer.IsPending(); }
    // Images decoded since the last Load; a looping animation decodes each one once.
    [[nodiscard]] int DecodedFrames() const { return m_frames.DecodedFrames(); }

    // Set by the owner.
    bool m_bTransparent = false;
    bool m_bStretch = false;
    std::vector<GifTarget> m_targets;

private:
    [[nodiscard]] bool IsOpen() const { return m_frames.State().open; }
    void ArmTimer(unsigned periodMs);

    GifFrameSequence m_frames;
    pxr9::ui::OneShotTimer m_timer;
    bool m_active = true;
    bool m_firstPass = true;
    int m_firstPassFrames = 0;
};

// Draws the decoder's picture: transparent (unwritten pixels leave the DC as it was) at its own
// size at (left, top); otherwise opaque, stretched into the rectangle or at its own size.
void GifDraw(const GifDecodeState& state, CDC* pDC, bool transparent, bool stretch, int left, int top, int right,
             int bottom);
