#pragma once
// The line layout of DrawText: line breaks, word breaks (between words, and between Chinese
// characters), tab expansion, '&' prefixes and ellipses, measured with the DC's font.

#include "platform/core/WinTypes.h"

#include <QFontMetrics>
#include <QString>

#include <vector>

namespace pxr9::gui::detail {

struct TextLine
{
    QString text;  // as drawn; keeps '&' prefixes when prefix processing is on
    int width = 0; // in pixels, as drawn
};

class TextLayout final
{
public:
    TextLayout(const QFontMetrics& metrics, UINT format) : m_metrics(metrics), m_format(format) {}

    // The lines of the text for a rectangle `width` pixels wide.
    [[nodiscard]] std::vector<TextLine> LayOut(const QString& text, int width) const;
    // Qt text flags that draw a line as measured (mnemonics, tabs).
    [[nodiscard]] int DrawFlags() const;
    [[nodiscard]] int LineHeight() const;

private:
    [[nodiscard]] int Measure(const QString& line) const;
    [[nodiscard]] std::vector<QString> BreakParagraph(const QString& paragraph, int width) const;
    [[nodiscard]] QString Elide(const QString& line, int width) const;

    QFontMetrics m_metrics;
    UINT m_format;
};

} // namespace pxr9::gui::detail
