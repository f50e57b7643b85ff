#include "platform/gui/SystemSettings.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

constexpr UINT kDefaultDoubleClickMs = 500;
constexpr UINT kDefaultWheelLines = 3;

bool HasGuiApplication()
{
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
