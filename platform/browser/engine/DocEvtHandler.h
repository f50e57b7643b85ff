#pragma once
// SDocEvtHandler: the click sink of a browser page. The page's click script (in a script world the
// page cannot reach) calls onClick with the "href" of the link the user clicked; the sink hands it
// to its view. Published to that script over the page's web channel. UI thread.

#include "platform/core/CString.h"

#include <QObject>

#include <functional>

class SDocEvtHandler final : public QObject
{
    Q_OBJECT

public:
    SDocEvtHandler(std::function<void(const CString& href)> clicked, QObject* parent)
        : QObject(parent), m_clicked(std::move(clicked))
    {
    }

    // The user clicked a link whose address is `href` (as written in the page, not empty).
    Q_INVOKABLE void onClick(const QString& href);

private:
    std::function<void(const CString& href)> m_clicked;
};
