#pragma once
// CGifImage: CSkinImage for animated GIF files: it steps through the frames with the delays stored
// in the file (hundredths of a second). A file of one frame shows still, without a timer.

#include "ui/SkinImage.h"

#include <cstdint>
#include <vector>

class CGifImage : public CSkinImage
{
public:
    static constexpr UINT_PTR kFrameTimer = 1;

    // Loads the picture and decodes its frames.
    BOOL LoadImage(const CString& path) override;
    BOOL Create(HWND hParent, int x, int y, int width, int height) override;
    BOOL Release() override;
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    [[nodiscard]] int GetCurrentFrame() const { return m_nCurrentFrame; }

protected:
    [[nodiscard]] int FrameCount() const override { return static_cast<int>(m_frames.size()); }

private:
    struct Frame
    {
        std::vector<std::uint32_t> pixels;
        int delay = 1; // hundredths of a second
    };
    void ShowFrame(int index);
    void ArmTimer();

    std::vector<Frame> m_frames;
    CSize m_size;
    int m_nCurrentFrame = 0;
};
