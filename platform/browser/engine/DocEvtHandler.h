#pragma once
// SDocEvtHandler: the click sink of a browser page. The page's click script (in a script world the
// page cannot reach) calls onClick with the "href" of the link the user clicked, and onExternal with
// the name of a published method a page script called; the sink hands them to its view. Published to
// that script over the page's web channel. UI thread.

#include "platform/core/CString.h"

#include <QObject>

#include <functional>

class SDocEvtHandler final : public QObject
{
    Q_OBJECT

public:
    SDocEvtHandler(std::function<void(const CString& href)> clicked,
                   std::function<void(const CString& method)> externalCalled, QObject* parent)
        : QObject(parent), m_clicked(std::move(clicked)), m_externalCalled(std::move(externalCalled))
    {
    }

    // The user clicked a link whose address is `href` (as written in the page, not empty).
    Q_INVOKABLE void onClick(const QString& href);
    // A page script called the published method of the name (GetMoreNews or ClickItem).
    Q_INVOKABLE void onExternal(const QString& method);

private:
    std::function<void(const CString& href)> m_clicked;
    std::function<void(const CString& method)> m_externalCalled;
};
