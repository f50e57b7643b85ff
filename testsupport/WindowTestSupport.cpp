/*
 * Feeds input to real windows and reads back what they show. Input takes two routes: window
 * messages sent straight to a window, and Qt mouse events sent to a list's viewport, followed by a
 * run of the message pump so that posted results arrive. Output comes back as pixels of a grabbed
 * window, turned into COLORREF for comparison with RGB values. Files and picture strips are
 * written into the temporary folder, so their paths hold only while that object lives.
 */
#include "testsupport/WindowTestSupport.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <fstream>
#include <random>

namespace pxr9::ui::testing {

BOOL TopLevelFrame::Create(const RECT& rect)
{
    return CreateEx(0, nullptr, L"test frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
}

LRESULT TopLevelFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded messages are answered with 0 and do not reach the base class; the lower ones take
    // the normal route.
    if (message >= WM_USER) {
        userMessages.emplace_back(message, wParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LPARAM MouseMessage(int x, int y)
{
    // The WORD casts keep the low 16 bits, so a negative coordinate does not spill into the other
    // half: x = -1 is stored as 0xFFFF, which a signed 16-bit read turns back into -1.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void Click(CWnd& window, int x, int y)
{
    window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(x, y));
    window.SendMessage(WM_LBUTTONUP, 0, MouseMessage(x, y));
}

void ClickList(CListBox& list, CPoint point)
{
    CPoint onScreen = point;
    list.ClientToScreen(&onScreen);
    SetCursorPos(onScreen.x, onScreen.y);
    // Qt item views take mouse events on their viewport, not on the list widget itself. The list
    // must already have its QListWidget.
    QWidget* viewport = qobject_cast<QListWidget*>(list.GetWidget())->viewport();
    const QPointF local(point.x, point.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, viewport->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The buttons argument is the state after the event, hence NoButton here although the left
    // button is the one released.
    QMouseEvent release(QEvent::MouseButtonRelease, local, viewport->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    pxr9::gui::MessagePump::ProcessPending();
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
    // The random number keeps test programs that run at the same time out of each other's folder.
    m_path = std::filesystem::temp_directory_path() / ("pxr9-ui-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // With an error_code a failed removal is ignored; the other overload would throw out of a
    // destructor.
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

COLORREF Shown(CWnd& window, int x, int y)
{
    // Painting is forced before the grab, so a state changed just before the call is in the
    // picture.
    window.Invalidate(FALSE);
    window.UpdateWindow();
    return PixelAt(pxr9::gui::GrabWindow(window), x, y);
}

CString WriteStateStrip(const TempFolder& folder, int count, CSize picture, StripLayout layout)
{
    const bool stacked = layout == StripLayout::Stacked;
    // Three 10 x 20 pictures make a 10 x 60 strip when stacked (state 2 starts at y = 40) and a 30
    // x 20 strip side by side (state 2 starts at x = 20).
    QImage strip(stacked ? picture.cx : picture.cx * count, stacked ? picture.cy * count : picture.cy,
                 QImage::Format_ARGB32);
    for (int state = 0; state < count; ++state) {
        const COLORREF c = kStateColours[state];
        const QColor colour(GetRValue(c), GetGValue(c), GetBValue(c));
        for (int y = 0; y < picture.cy; ++y) {
            for (int x = 0; x < picture.cx; ++x) {
                strip.setPixelColor(stacked ? x : x + picture.cx * state, stacked ? y + picture.cy * state : y, colour);
            }
        }
    }
    // The picture size is not part of the name: a second strip of the same count and layout
    // replaces the first in that folder.
    const std::string name = "strip" + std::to_string(count) + (stacked ? "-stacked" : "-side") + ".png";
    const std::string path = (folder.Path() / name).string();
    strip.save(QString::fromStdString(path));
    return CString(path);
}

} // namespace pxr9::ui::testing
