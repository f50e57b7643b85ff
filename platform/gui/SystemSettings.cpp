/*
 * Answers desktop settings from Qt, each function falling back to fixed values while there is no
 * QGuiApplication to ask.
 */
#include "platform/gui/SystemSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

namespace {

constexpr UINT kDefaultDoubleClickMs = 500;
constexpr UINT kDefaultWheelLines = 3;

bool HasGuiApplication()
{
    // The cast also fails for a plain QCoreApplication, so a console program gets the fallbacks.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

UINT GetDoubleClickTime()
{
    if (!HasGuiApplication()) {
        return kDefaultDoubleClickMs;
    }
    return static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

UINT GetWheelScrollLines()
{
    if (!HasGuiApplication()) {
        return kDefaultWheelLines;
    }
    return static_cast<UINT>(QGuiApplication::styleHints()->wheelScrollLines());
}

CRect GetWorkArea()
{
    const QScreen* screen = HasGuiApplication() ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr) {
        return CRect(0, 0, 1920, 1080);
    }
    const QRect area = screen->availableGeometry();
    // QRect::right() is left + width - 1, but this right edge is exclusive: left 0, width 1920
    // gives 1920.
    return CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}
