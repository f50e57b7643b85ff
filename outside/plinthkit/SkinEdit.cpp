#include "outside/plinthkit/SkinEdit.h"

#include <QWidget>

namespace {

QString CssColour(COLORREF colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(colour), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(colour), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(colour), 2, 16, QLatin1Char('0'));
}

} // namespace

void CSkinEdit::SetColors(COLORREF background, COLORREF text, COLORREF frame)
{
    m_crBk = background;
    m_crText = text;
    m_crFrame = frame;
    ApplyColors();
}

void CSkinEdit::ApplyColors()
{
    if (QWidget* widget = GetWidget()) {
        widget->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %3;")
                                  .arg(CssColour(m_crBk), CssColour(m_crText), CssColour(m_crFrame)));
    }
}
