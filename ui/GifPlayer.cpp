/*
 * Plays a GIF into its target rectangles, one step per timer tick. Load opens the file, Play shows
 * the first image and starts the timer, and each tick takes the next canvas from m_frames, redraws
 * the targets and arms the timer again if there is more to show. Stop ends this and has the
 * targets repainted.
 */
#include "ui/GifPlayer.h"

#include "foundation/RunLog.h"
#include "platform/core/FileBytes.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

namespace {

constexpr unsigned kMillisecondsPerDelayUnit = 10;

} // namespace

CGifPlayer::CGifPlayer() = default;

CGifPlayer::~CGifPlayer()
{
    // Stop redraws the targets; with the list emptied first, it touches no window that may already
    // be gone.
    m_targets.clear();
    Stop();
}

void CGifPlayer::Load(const CString& path)
{
    Stop();
    m_frames.Close();
    const auto bytes = pxr9::core::ReadFileBytes(path);
    if (!bytes) {
        WriteRunLog(1, L"CGifPlayer::Load cannot read %s", path.GetString());
        return;
    }
    if (!m_frames.Open(std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) {
        WriteRunLog(1, L"CGifPlayer::Load not a GIF picture %s", path.GetString());
        return;
    }
    RedrawTargets();
}

void CGifPlayer::ArmTimer(unsigned periodMs)
{
    // The callback captures this, so the timer must be stopped before the player goes; the
    // destructor does that through Stop.
    m_timer.Start(periodMs, [this] { OnTimerTick(); });
}

void CGifPlayer::Play()
{
    ArmTimer(kFirstTickMs);
    if (!IsOpen()) {
        return;
    }
    m_frames.Rewind();
    // Puts the first image on the canvas at once, so the first tick already moves on to the
    // second.
    m_frames.Next();
    m_firstPass = true;
    m_firstPassFrames = 1;
    m_active = true;
    RedrawTargets();
}

void CGifPlayer::Stop()
{
    m_timer.Stop();
    m_active = false;
    RedrawTargets();
}

void CGifPlayer::OnTimerTick()
{
    if (!IsOpen()) {
        return;
    }
    int delay = m_frames.Next();
    if (delay < 0) {
        m_frames.Rewind();
        delay = m_frames.Next();
        // With one image, Play counts 1, the first tick gets -1 and still is true, so the timer
        // stays off. With two, the first tick raises the count to 2, and the second wraps to the
        // first image and goes on.
        const bool still = m_firstPass && m_firstPassFrames <= 1;
        m_firstPass = false;
        if (still || delay < 0) {
            // A single picture has nothing to animate: it shows at the targets' next paint.
            return;
        }
    } else if (m_firstPass) {
        ++m_firstPassFrames;
    }
    if (m_active) {
        RedrawTargets();
    }
    if (m_frames.State().version == 87) {
        return;
    }
    ArmTimer(static_cast<unsigned>(delay) * kMillisecondsPerDelayUnit);
}

void CGifPlayer::RedrawTargets()
{
    for (const GifTarget& target : m_targets) {
        CWnd* window = CWnd::FromHandle(target.hWnd);
        if (window == nullptr) {
            continue;
        }
        // A transparent picture needs the owner to paint what lies behind it, and a stopped player
        // has the background erased too. An active opaque picture is drawn directly.
        if (m_bTransparent || !m_active) {
            window->InvalidateRect(&target.rect, m_active ? FALSE : TRUE);
            continue;
        }
        CDC* dc = window->GetDC();
        GifDraw(m_frames.State(), dc, false, m_bStretch, target.rect.left, target.rect.top, target.rect.right,
                target.rect.bottom);
        window->ReleaseDC(dc);
    }
}

void CGifPlayer::DrawTarget(HWND hWnd, CDC* pDC)
{
    for (const GifTarget& target : m_targets) {
        if (target.hWnd == hWnd) {
            GifDraw(m_frames.State(), pDC, m_bTransparent, m_bStretch, target.rect.left, target.rect.top,
                    target.rect.right, target.rect.bottom);
        }
    }
}

void CGifPlayer::SetTargetRect(HWND hWnd, const RECT& rect)
{
    // One window may have several targets; all of them get this rectangle.
    for (GifTarget& target : m_targets) {
        if (target.hWnd == hWnd) {
            target.rect = rect;
        }
    }
}

CSize CGifPlayer::GetImageSize() const
{
    return IsOpen() ? CSize(m_frames.State().width, m_frames.State().height) : CSize();
}

void GifDraw(const GifDecodeState& state, CDC* pDC, bool transparent, bool stretch, int left, int top, int right,
             int bottom)
{
    if (pDC == nullptr || !state.open || state.canvas.empty()) {
        return;
    }
    const std::vector<std::uint32_t> pixels = GifComposePixels(state, transparent);
    CBitmap picture;
    if (!picture.CreateBitmap(state.width, state.height, 1, 32, pixels.data())) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* previous = memory.SelectObject(&picture);
    // AC_SRC_ALPHA expects premultiplied pixels, which GifComposePixels supplies; the constant 255
    // adds no fading. The stretch flag has no effect here.
    if (transparent) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        pDC->AlphaBlend(left, top, state.width, state.height, &memory, 0, 0, state.width, state.height, blend);
    } else if (stretch) {
        pDC->StretchBlt(left, top, right - left, bottom - top, &memory, 0, 0, state.width, state.height, SRCCOPY);
    } else {
        pDC->BitBlt(left, top, state.width, state.height, &memory, 0, 0, SRCCOPY);
    }
    // GDI cannot delete a bitmap while it is selected into a DC, so the previous one goes back
    // first.
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}
