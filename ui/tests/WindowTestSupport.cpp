/*
 * Gives window tests a visible parent window, synthetic clicks, a way to drain queued work, pixel
 * reads as COLORREF and a scratch folder tied to an object's lifetime.
 */
#include "ui/tests/WindowTestSupport.h"

#include "platform/gui/MessagePump.h"

#include <fstream>
#include <random>

namespace pxr9::ui::testing {

BOOL TopLevelFrame::Create(const RECT& rect)
{
    return CreateEx(0, nullptr, L"test frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
}

LRESULT TopLevelFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages from WM_USER up are recorded and answered with 0 without reaching CWnd; lParam is
    // not kept.
    if (message >= WM_USER) {
        userMessages.emplace_back(message, wParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LPARAM MouseMessage(int x, int y)
{
    // Each coordinate keeps its low 16 bits, so a negative x cannot spill into y: (-1, 2) packs to
    // 0x0002FFFF.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void Click(CWnd& window, int x, int y)
{
    window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(x, y));
    window.SendMessage(WM_LBUTTONUP, 0, MouseMessage(x, y));
}

void Pump()
{
    pxr9::gui::MessagePump::ProcessPending();
}

COLORREF PixelAt(const QImage& picture, int x, int y)
{
    const QRgb rgb = picture.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TempFolder::TempFolder()
{
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() / ("pxr9-ui-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

CString TempFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path file = m_path / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return CString(file.string());
}

} // namespace pxr9::ui::testing
