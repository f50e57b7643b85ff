#include "platform/gui/DesktopBrowser.h"

#include <QDesktopServices>
#include <QUrl>

namespace pxr9::gui {

namespace {

QUrl ToUrl(const CString& url)
{
    return QUrl(QString::fromStdWString(url.Str()), QUrl::StrictMode);
}

} // namespace

bool IsHttpAddress(const CString& url)
{
    const QUrl parsed = ToUrl(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool OpenWebAddress(const CString& url)
{
    return IsHttpAddress(url) && QDesktopServices::openUrl(ToUrl(url));
}

} // namespace pxr9::gui
