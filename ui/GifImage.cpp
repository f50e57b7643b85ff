/*
 * Decodes all frames of a GIF at load time and swaps them into m_picture one by one as WM_TIMER
 * messages arrive. LoadImage fills m_frames, Create starts the timer when there is more than one
 * frame, and each tick shows the next frame and sets the timer again. Release stops the timer
 * before it drops the frames.
 */
#include "ui/GifImage.h"

#include "foundation/RunLog.h"
#include "platform/core/FileBytes.h"
#include "platform/core/PictureLimits.h"
#include "platform/gui/Wnd.h"
#include "ui/GifDecode.h"
#include "ui/PictureWindow.h"

namespace {
constexpr UINT kMillisecondsPerDelayUnit = 10;
} // namespace

BOOL CGifImage::LoadImage(const CString& path)
{
    CSkinImage::LoadImage(path);
    m_frames.clear();
    m_nCurrentFrame = 0;
    const auto bytes = pxr9::core::ReadFileBytes(path);
    auto state = GifCreateState();
    if (!bytes || !GifOpen(*state, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()))) {
        WriteRunLog(1, L"CGifImage::LoadImage cannot read %s", path.GetString());
        // An unreadable file leaves no picture and no frames, yet the answer is still TRUE.
        m_picture.DeleteObject();
        return TRUE;
    }
    m_size = CSize(state->width, state->height);
    for (int delay = GifNextFrame(*state); delay > 0; delay = GifNextFrame(*state)) {
        // Every frame is kept whole: a hostile file of a few kilobytes could otherwise claim
        // gigabytes with many frames on a large screen.
        if (!pxr9::core::FitsPictureLimits(state->width, state->height,
                                           static_cast<std::int64_t>(m_frames.size()) + 1)) {
            WriteRunLog(1,
                        L"CGifImage::LoadImage refuses %s: %dx%d with more than %zu frames exceeds the picture limits",
                        path.GetString(), state->width, state->height, m_frames.size());
            m_frames.clear();
            m_picture.DeleteObject();
            return TRUE;
        }
        m_frames.push_back(Frame{GifComposePixels(*state, true), delay});
    }
    // ShowFrame indexes m_frames without a check, so a file without images must skip it.
    if (!m_frames.empty()) {
        ShowFrame(0);
    }
    return TRUE;
}

void CGifImage::ShowFrame(int index)
{
    m_nCurrentFrame = index;
    const Frame& frame = m_frames[static_cast<std::size_t>(index)];
    m_picture.DeleteObject();
    m_picture.CreateBitmap(m_size.cx, m_size.cy, 1, 32, frame.pixels.data());
}

void CGifImage::ArmTimer()
{
    const UINT period =
        static_cast<UINT>(m_frames[static_cast<std::size_t>(m_nCurrentFrame)].delay) * kMillisecondsPerDelayUnit;
    // Setting a timer under the same id replaces the running one, so each frame gets its own
    // delay: 5 hundredths give 50 ms.
    m_window->SetTimer(kFrameTimer, period, nullptr);
}

BOOL CGifImage::Create(HWND hParent, int x, int y, int width, int height)
{
    if (!CSkinImage::Create(hParent, x, y, width, height)) {
        return FALSE;
    }
    if (m_frames.size() > 1) {
        ArmTimer();
    }
    return TRUE;
}

BOOL CGifImage::Release()
{
    if (m_window != nullptr && m_window->GetSafeHwnd() != nullptr) {
        m_window->KillTimer(kFrameTimer);
    }
    m_frames.clear();
    m_nCurrentFrame = 0;
    return CSkinImage::Release();
}

BOOL CGifImage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // After Release m_frames is empty, so a tick still in the queue ends here, before the modulo
    // below would divide by zero.
    if (message != WM_TIMER || wParam != kFrameTimer || m_frames.empty()) {
        return FALSE;
    }
    // With three frames, index 2 is followed by (2 + 1) % 3 = 0.
    ShowFrame((m_nCurrentFrame + 1) % static_cast<int>(m_frames.size()));
    ArmTimer();
    m_window->Invalidate(FALSE);
    m_window->UpdateWindow();
    return TRUE;
}
