#include "platform/gui/DesktopBrowser.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace pxr9::gui {

namespace {

QUrl ToUrl(const CString& url)
{
    return QUrl(QString::fromStdWString(url.Str()), QUrl::StrictMode);
}

WebAddressOpener& CurrentOpener()
{
    static WebAddressOpener opener = [](const CString& url) { return QDesktopServices::openUrl(ToUrl(url)); };
    return opener;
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
    return IsHttpAddress(url) && CurrentOpener()(url);
}

ScopedWebAddressOpener::ScopedWebAddressOpener(WebAddressOpener opener)
    : m_previous(std::exchange(CurrentOpener(), std::move(opener)))
{
}

ScopedWebAddressOpener::~ScopedWebAddressOpener()
{
    CurrentOpener() = std::move(m_previous);
}

} // namespace pxr9::gui
