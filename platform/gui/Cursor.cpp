/*
 * Puts Win32 cursor calls on top of Qt: handles are turned into QCursor objects, and the pointer's
 * position and hold rectangle live in the shared InputState. SetCursor records the handle and
 * gives the matching Qt cursor to the widget that has the capture or the pointer. ClipCursor
 * stores a rectangle in InputState, and SetCursorPos asks InputState to hold a new position inside
 * it before moving the pointer.
 */
#include "platform/gui/Cursor.h"

#include "platform/gui/InputState.h"
#include "platform/gui/Wnd.h"

#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct StandardCursor
{
    std::uintptr_t id;
    Qt::CursorShape shape;
};

// The ids are those of the IDC_ constants in Cursor.h. LoadCursor and QtCursorOf both look here,
// so an id without a row cannot be loaded and shows as the arrow.
constexpr std::array kStandardCursors{
    StandardCursor{32512, Qt::ArrowCursor},     StandardCursor{32513, Qt::IBeamCursor},
    StandardCursor{32514, Qt::WaitCursor},      StandardCursor{32515, Qt::CrossCursor},
    StandardCursor{32516, Qt::UpArrowCursor},   StandardCursor{32642, Qt::SizeFDiagCursor},
    StandardCursor{32643, Qt::SizeBDiagCursor}, StandardCursor{32644, Qt::SizeHorCursor},
    StandardCursor{32645, Qt::SizeVerCursor},   StandardCursor{32646, Qt::SizeAllCursor},
    StandardCursor{32648, Qt::ForbiddenCursor}, StandardCursor{32649, Qt::PointingHandCursor},
    StandardCursor{32650, Qt::BusyCursor},
};

// A standard cursor's handle is its id; a file's cursor's handle is kFileCursorBase + its place in
// FileCursors().
HCURSOR g_current = nullptr;
// Ids made by MAKEINTRESOURCE fit in 16 bits, so handles from 0x10000 up cannot meet a standard
// one. The first file loaded gets 0x10000, the second 0x10001.
constexpr std::uintptr_t kFileCursorBase = 0x10000;

struct FileCursor
{
    CString path;
    QCursor cursor;
};

// Entries are appended and never removed or reordered, because a handle holds an index: erasing
// one would make later handles name other cursors.
std::vector<FileCursor>& FileCursors()
{
    static std::vector<FileCursor> cursors;
    return cursors;
}

// The hot spot of a .cur file's first picture: bytes 10..13 of its first directory entry.
std::optional<QPoint> HotSpotOf(const QByteArray& bytes)
{
    constexpr int kDirectorySize = 6;
    constexpr int kEntrySize = 16;
    // 22 bytes hold the header and one entry, so the reads below stay inside the data.
    if (bytes.size() < kDirectorySize + kEntrySize) {
        return std::nullopt;
    }
    // Joins two bytes, the low one first. The casts to unsigned char keep a byte above 127 from
    // turning negative: 0x20 then 0x01 gives 0x0120, which is 288.
    const auto word = [&bytes](int at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    constexpr int kCursorType = 2;
    if (word(0) != 0 || word(2) != kCursorType || word(4) < 1) {
        return std::nullopt;
    }
    return QPoint(word(kDirectorySize + 4), word(kDirectorySize + 6));
}

// Frees a held pointer when another program takes the input (once connected, for the process).
void ReleaseClipWhenInactive()
{
    // Without an application object the flag stays false, so a later ClipCursor tries again. Once
    // set, it keeps repeated calls from stacking up connections.
    static bool connected = false;
    if (connected || qGuiApp == nullptr) {
        return;
    }
    connected = true;
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            pxr9::gui::detail::InputState::Get().SetClip(std::nullopt);
        }
    });
}

} // namespace

HCURSOR LoadCursor(HINSTANCE /*hInstance*/, LPCTSTR lpCursorName)
{
    // The name is compared as a number and never read as text, so a pointer to a string finds no
    // row and gives null.
    const auto id = reinterpret_cast<std::uintptr_t>(lpCursorName);
    for (const StandardCursor& cursor : kStandardCursors) {
        if (cursor.id == id) {
            return reinterpret_cast<HCURSOR>(id);
        }
    }
    return nullptr;
}

HCURSOR LoadCursorFromFileW(LPCWSTR lpFileName)
{
    if (lpFileName == nullptr) {
        return nullptr;
    }
    const CString path(lpFileName);
    std::vector<FileCursor>& cursors = FileCursors();
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        if (cursors[i].path == path) {
            return reinterpret_cast<HCURSOR>(kFileCursorBase + i);
        }
    }
    QFile file(QString::fromStdString(path.ToUtf8()));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<QPoint> hotSpot = HotSpotOf(bytes);
    const QImage image = QImage::fromData(bytes, "CUR");
    // The hot spot comes from the raw bytes and the picture from Qt, and both are needed. Nothing
    // is stored on failure, so a later call with the same path reads the file again.
    if (!hotSpot.has_value() || image.isNull()) {
        return nullptr;
    }
    cursors.push_back({path, QCursor(QPixmap::fromImage(image), hotSpot->x(), hotSpot->y())});
    return reinterpret_cast<HCURSOR>(kFileCursorBase + cursors.size() - 1);
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = std::exchange(g_current, hCursor);
    auto& input = pxr9::gui::detail::InputState::Get();
    // The window with the capture comes first, then the pointer window already known. The search
    // by position runs only when none is known, and its answer is stored even when null, so a
    // pointer over no window is not searched for again.
    HWND over = input.Capture();
    if (over == nullptr && QGuiApplication::instance() != nullptr) {
        if (const std::optional<HWND> known = input.PointerWindow()) {
            over = *known;
        } else {
            const QPoint position = input.CursorPos();
            CWnd* window = CWnd::WindowFromPoint(POINT{position.x(), position.y()});
            over = window != nullptr ? window->m_hWnd : nullptr;
            input.SetPointerWindow(over);
        }
    }
    if (CWnd* window = CWnd::FromHandle(over); window != nullptr && window->GetWidget() != nullptr) {
        window->GetWidget()->setCursor(pxr9::gui::detail::QtCursorOf(hCursor));
    }
    return previous;
}

HCURSOR GetCursor()
{
    return g_current;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr) {
        return FALSE;
    }
    const QPoint position = pxr9::gui::detail::InputState::Get().CursorPos();
    *lpPoint = POINT{position.x(), position.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    auto& input = pxr9::gui::detail::InputState::Get();
    // Held first, so that the recorded position and the system pointer agree. The record is made
    // even without an application object.
    const QPoint position = input.HeldInside(QPoint(x, y));
    input.SetCursorPos(position);
    if (QGuiApplication::instance() != nullptr) {
        QCursor::setPos(position);
    }
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect)
{
    auto& input = pxr9::gui::detail::InputState::Get();
    if (lpRect == nullptr || lpRect->right <= lpRect->left || lpRect->bottom <= lpRect->top) {
        input.SetClip(std::nullopt);
        return TRUE;
    }
    // Both corners of a QRect lie inside it, while a RECT leaves out right and bottom: 0,0,100,50
    // is kept as 0..99 by 0..49, and GetClipCursor adds the 1 back.
    input.SetClip(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)));
    ReleaseClipWhenInactive();
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    const std::optional<QRect> clip = pxr9::gui::detail::InputState::Get().Clip();
    *lpRect = clip.has_value() ? RECT{clip->left(), clip->top(), clip->right() + 1, clip->bottom() + 1} : RECT{};
    return clip.has_value() ? TRUE : FALSE;
}

namespace pxr9::gui::detail {

QCursor QtCursorOf(HCURSOR cursor)
{
    const auto id = reinterpret_cast<std::uintptr_t>(cursor);
    // The index is checked against the list, so a handle past the last loaded file ends as the
    // arrow: with two files loaded, 0x10002 does.
    if (id >= kFileCursorBase && id - kFileCursorBase < FileCursors().size()) {
        return FileCursors()[id - kFileCursorBase].cursor;
    }
    for (const StandardCursor& standard : kStandardCursors) {
        if (standard.id == id) {
            return QCursor(standard.shape);
        }
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace pxr9::gui::detail
