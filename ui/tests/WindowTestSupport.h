#pragma once
// Helpers of the window tests: a visible top-level window to put controls in, synthetic mouse
// messages, pixels of a grabbed picture and a temporary folder that removes itself.

#include "platform/core/CString.h"
#include "platform/gui/Wnd.h"

#include <QImage>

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

} // namespace pxr9::ui::testing
