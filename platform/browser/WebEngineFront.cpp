#include "platform/browser/WebEngineFront.h"

namespace pxr9::browser::detail {

CString ToCString(const QUrl& url)
{
    return CString(url.toString().toStdWString().c_str());
}

QUrl ToUrl(const CString& pathOrUrl)
{
    const QString text = QString::fromWCharArray(pathOrUrl.GetString(), pathOrUrl.GetLength());
    if (text.startsWith(QLatin1Char('/'))) {
        return QUrl::fromLocalFile(text);
    }
    return QUrl(text);
}

} // namespace pxr9::browser::detail
