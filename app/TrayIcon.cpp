/*
 * Wraps Qt's tray icon, with m_icon set exactly while an icon is added; Add, SetTip and Remove
 * test it first and return false when they do not apply.
 */
#include "app/TrayIcon.h"

#include "platform/core/Messages.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace pxr9::app {

namespace {
constexpr int kMaxTipLength = 127;
}

CTrayIcon::CTrayIcon() = default;

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::Add(HWND target, UINT callbackMessage, UINT id, const CString& tip, const CString& iconFile)
{
    if (m_icon)
        return false;
    m_icon = std::make_unique<QSystemTrayIcon>(QIcon(QString::fromStdString(iconFile.ToUtf8())));
    // SetTip needs m_icon, so it can only follow the line above.
    SetTip(tip);
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                     [target, callbackMessage, id](QSystemTrayIcon::ActivationReason reason) {
                         // Every reason except the context request counts as a left click, double
                         // and middle clicks included.
                         const LPARAM mouse = reason == QSystemTrayIcon::Context ? WM_RBUTTONUP : WM_LBUTTONUP;
                         ::PostMessage(target, callbackMessage, id, mouse);
                     });
    m_icon->show();
    return true;
}

bool CTrayIcon::SetTip(const CString& tip)
{
    if (!m_icon)
        return false;
    // The cut comes before the conversion, so it counts CString characters and not UTF-8 bytes.
    m_icon->setToolTip(QString::fromStdString(tip.Left(kMaxTipLength).ToUtf8()));
    return true;
}

CString CTrayIcon::GetTip() const
{
    return m_icon ? CString(m_icon->toolTip().toStdString()) : CString();
}

bool CTrayIcon::Remove()
{
    if (!m_icon)
        return false;
    m_icon->hide();
    m_icon.reset();
    return true;
}

} // namespace pxr9::app
