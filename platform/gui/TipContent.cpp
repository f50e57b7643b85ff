/*
 * Lays out and paints a tip through one QTextDocument that lives as long as the object. Lay turns
 * title and text into HTML and fixes the wrap width; Size and Draw then read that layout, so Lay
 * has to come before them.
 */
#include "platform/gui/TipContent.h"

#include "platform/gui/GdiData.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace pxr9::gui::detail {
namespace {

QString BodyHtml(const QString& text)
{
    if (Qt::mightBeRichText(text)) {
        return text;
    }
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    // Runs after the "\r\n" pass, so a pair gives one break and not two.
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + escaped + QStringLiteral("</span>");
}

} // namespace

TipContent::TipContent() : m_document(std::make_unique<QTextDocument>())
{
    m_document->setDocumentMargin(0);
}

TipContent::~TipContent() = default;

void TipContent::Lay(const CString& title, const CString& text, int maxWidth, const QFont& font)
{
    QString html;
    if (!title.IsEmpty()) {
        html = QStringLiteral("<b>") + QString::fromWCharArray(title.GetString()).toHtmlEscaped() +
               QStringLiteral("</b><br/>");
    }
    html += BodyHtml(QString::fromWCharArray(text.GetString()));
    m_document->setDefaultFont(font);
    // Clears the width of an earlier Lay, so that idealWidth below measures the unwrapped lines.
    m_document->setTextWidth(-1);
    m_document->setHtml(html);
    if (maxWidth > 0 && m_document->idealWidth() > maxWidth) {
        m_document->setTextWidth(maxWidth);
    }
}

QSize TipContent::Size() const
{
    const QSizeF size = m_document->size();
    // A wrapped document's size spans the whole wrap width, so the width its lines really need is
    // taken instead.
    const double width = m_document->textWidth() > 0 ? m_document->idealWidth() : size.width();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(size.height()))};
}

void TipContent::Draw(QPainter& painter, const QPoint& origin, COLORREF textColour) const
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, ToQColor(textColour));
    painter.save();
    painter.translate(origin);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace pxr9::gui::detail
