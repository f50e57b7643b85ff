#include "platform/gui/Cursor.h"

#include "platform/gui/InputState.h"
#include "platform/gui/Wnd.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

namespace {

struct StandardCursor
{
    std::uintptr_t id;
    Qt::CursorShape shape;
};

constexpr std::array kStandardCursors{
    StandardCursor{32512, Qt::ArrowCursor},     StandardCursor{32513, Qt::IBeamCursor},
    StandardCursor{32514, Qt::WaitCursor},      StandardCursor{32515, Qt::CrossCursor},
    StandardCursor{32516, Qt::UpArrowCursor},   StandardCursor{32642, Qt::SizeFDiagCursor},
    StandardCursor{32643, Qt::SizeBDiagCursor}, StandardCursor{32644, Qt::SizeHorCursor},
    StandardCursor{32645, Qt::SizeVerCursor},   StandardCursor{32646, Qt::SizeAllCursor},
    StandardCursor{32648, Qt::ForbiddenCursor}, StandardCursor{32649, Qt::PointingHandCursor},
    StandardCursor{32650, Qt::BusyCursor},
};

// A cursor handle is its standard id.
HCURSOR g_current = nullptr;

// Frees a held pointer when another program takes the input (once connected, for the process).
void ReleaseClipWhenInactive()
{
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
    const auto id = reinterpret_cast<std::uintptr_t>(lpCursorName);
    for (const StandardCursor& cursor : kStandardCursors) {
        if (cursor.id == id) {
            return reinterpret_cast<HCURSOR>(id);
        }
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = std::exchange(g_current, hCursor);
    auto& input = pxr9::gui::detail::InputState::Get();
    HWND over = input.Capture();
    if (over == nullptr && QGuiApplication::instance() != nullptr) {
        const QPoint position = input.CursorPos();
        CWnd* window = CWnd::WindowFromPoint(POINT{position.x(), position.y()});
        over = window != nullptr ? window->m_hWnd : nullptr;
    }
    if (CWnd* window = CWnd::FromHandle(over); window != nullptr && window->GetWidget() != nullptr) {
        window->GetWidget()->setCursor(static_cast<Qt::CursorShape>(pxr9::gui::detail::QtCursorShapeOf(hCursor)));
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

int QtCursorShapeOf(HCURSOR cursor)
{
    const auto id = reinterpret_cast<std::uintptr_t>(cursor);
    for (const StandardCursor& standard : kStandardCursors) {
        if (standard.id == id) {
            return standard.shape;
        }
    }
    return Qt::ArrowCursor;
}

} // namespace pxr9::gui::detail
