#pragma once
// Helpers of the window tests: a visible top-level window to put controls in, synthetic mouse
// messages, pixels of a grabbed picture, a temporary folder that removes itself, picture strips
// of control states and a fixture that holds a frame and a folder.

#include "platform/core/CString.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Wnd.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pxr9::ui::testing {

// A plain visible pop-up window.
class TopLevelFrame : public CWnd
{
public:
    BOOL Create(const RECT& rect);
    using CWnd::Create;
    // Messages the frame received in its WM_USER range, in order: {message, wParam}.
    std::vector<std::pair<UINT, WPARAM>> userMessages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

[[nodiscard]] LPARAM MouseMessage(int x, int y);
// Sends a left press and release at the client point.
void Click(CWnd& window, int x, int y);
// A left click of the user at the list box's client point: the pointer goes there and the list takes
// the press and the release as mouse events; what they post is delivered.
void ClickList(CListBox& list, CPoint point);
// Delivers what is queued (posted messages, due timers, Qt events).
void Pump();
[[nodiscard]] COLORREF PixelAt(const QImage& picture, int x, int y);

class TempFolder final
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    // Writes the bytes to a file of the folder and answers its full path.
    CString Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path m_path;
};

// Repaints the window and answers the colour it shows at the client point.
[[nodiscard]] COLORREF Shown(CWnd& window, int x, int y);

// The colours of the pictures in a state strip, state by state.
inline constexpr COLORREF kStateColours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 0)};

enum class StripLayout
{
    Stacked,
    SideBySide,
};

// Writes a PNG of `count` (at most four) state pictures of the given size, each filled with its
// state colour, into the folder and answers its path.
CString WriteStateStrip(const TempFolder& folder, int count, CSize picture, StripLayout layout);

// A test with a shown top-level frame of the given rectangle and a temporary folder.
class FrameAndFolderTest : public ::testing::Test
{
protected:
    explicit FrameAndFolderTest(const CRect& frameRect) : m_frameRect(frameRect) {}
    void SetUp() override { ASSERT_TRUE(frame.Create(m_frameRect)); }

    TopLevelFrame frame;
    TempFolder folder;

private:
    CRect m_frameRect;
};

} // namespace pxr9::ui::testing
