#include "platform/browser/engine/DocEvtHandler.h"

namespace {

// A link address longer than any a page needs is not an address.
constexpr qsizetype kLongestAddress = 8192;

} // namespace

void SDocEvtHandler::onExternal(const QString& method)
{
    if (!m_externalCalled || (method != QLatin1String("GetMoreNews") && method != QLatin1String("ClickItem")))
        return;
    m_externalCalled(CString(method.toStdWString().c_str()));
}

void SDocEvtHandler::onClick(const QString& href)
{
    if (href.isEmpty() || href.size() > kLongestAddress || !m_clicked)
        return;
    m_clicked(CString(href.toStdWString().c_str()));
}
