/*
 * Turns a text into the lines to draw, each with its width, as the DT_ flags in m_format ask.
 * LayOut cuts the text at its line breaks, lets BreakParagraph wrap each paragraph under
 * DT_WORDBREAK, then passes each line through Elide and measures the outcome. Measure and Elide
 * share DrawFlags, so wrapping, shortening and the reported widths count alike.
 */
#include "platform/gui/TextLayout.h"

#include "platform/core/LineBreak.h"
#include "platform/gui/GdiTypes.h"

#include <QRegularExpression>

#include <algorithm>

namespace pxr9::gui::detail {
namespace {

// Words, runs of spaces and single CJK characters, in order.
std::vector<QString> Tokens(const QString& text)
{
    std::vector<QString> tokens;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty()) {
            tokens.push_back(current);
            current.clear();
        }
    };
    for (const QChar ch : text) {
        // Such a character stands as a token of its own, so BreakParagraph can wrap on either side
        // of it without a space.
        if (pxr9::core::BreaksAnywhere(ch.unicode())) {
            flush();
            tokens.emplace_back(ch);
        } else if (!current.isEmpty() && current.back().isSpace() != ch.isSpace()) {
            flush();
            current += ch;
        } else {
            current += ch;
        }
    }
    flush();
    return tokens;
}

QString TrimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) {
        --end;
    }
    return text.left(end);
}

QString WithoutPrefixes(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an & is taken literally: "&File" gives "File", "a&&b" gives "a&b". A
        // single & at the very end is dropped.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        if (text[i] != u'&' || (i > 0 && text[i - 1] == u'&')) {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

int TextLayout::DrawFlags() const
{
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if ((m_format & DT_NOPREFIX) == 0) {
        // A prefix & then adds no width: "&File" measures like "File".
        flags |= Qt::TextShowMnemonic;
    }
    if ((m_format & DT_EXPANDTABS) != 0) {
        flags |= Qt::TextExpandTabs;
    }
    return flags;
}

int TextLayout::LineHeight() const
{
    // A font may report negative leading, which must not pull the lines together.
    return m_metrics.height() + ((m_format & DT_EXTERNALLEADING) != 0 ? std::max(m_metrics.leading(), 0) : 0);
}

int TextLayout::Measure(const QString& line) const
{
    return line.isEmpty() ? 0 : m_metrics.size(DrawFlags(), line).width();
}

std::vector<QString> TextLayout::BreakParagraph(const QString& paragraph, int width) const
{
    std::vector<QString> lines;
    QString line;
    for (const QString& token : Tokens(paragraph)) {
        const QString candidate = line + token;
        // Trailing spaces do not count towards the width. If 7 equal characters fit, "one two
        // three" gives "one two" and "three". A first token is taken however wide it is, so no
        // empty line comes before it.
        if (line.isEmpty() || Measure(TrimmedRight(candidate)) <= width) {
            // Spaces are dropped at the start of a wrapped line but kept as the indent of the
            // paragraph's first.
            line = line.isEmpty() && token.front().isSpace() && !lines.empty() ? QString() : candidate;
            continue;
        }
        lines.push_back(TrimmedRight(line));
        line = token.front().isSpace() ? QString() : token;
    }
    // An empty paragraph still yields one empty line, keeping blank lines in the text.
    if (!line.isEmpty() || lines.empty()) {
        lines.push_back(TrimmedRight(line));
    }
    if ((m_format & DT_EDITCONTROL) == 0) {
        return lines;
    }
    // An edit control breaks a word that is wider than the line by characters.
    std::vector<QString> broken;
    for (const QString& whole : lines) {
        QString rest = whole;
        while (Measure(rest) > width && rest.size() > 1) {
            // At least one character is taken each round, so the loop ends even when the width is
            // less than one character. With room for 4, "abcdefghij" gives "abcd", "efgh" and
            // "ij".
            qsizetype fit = 1;
            while (fit < rest.size() && Measure(rest.left(fit + 1)) <= width) {
                ++fit;
            }
            broken.push_back(rest.left(fit));
            rest = rest.mid(fit);
        }
        broken.push_back(rest);
    }
    return broken;
}

QString TextLayout::Elide(const QString& line, int width) const
{
    const bool end = (m_format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
    const bool path = (m_format & DT_PATH_ELLIPSIS) != 0;
    if ((!end && !path) || Measure(line) <= width) {
        return line;
    }
    // Prefixes are resolved before cutting, and each remaining & is doubled so that it draws as
    // itself: "&Fish && Chips" becomes "Fish && Chips". A shortened line therefore has no
    // underlined letter.
    QString plain = (m_format & DT_NOPREFIX) == 0 ? WithoutPrefixes(line) : line;
    if ((m_format & DT_NOPREFIX) == 0) {
        plain.replace(u'&', QStringLiteral("&&"));
    }
    // When both kinds of ellipsis are asked for, the path's middle one wins.
    return m_metrics.elidedText(plain, path ? Qt::ElideMiddle : Qt::ElideRight, width, DrawFlags());
}

std::vector<TextLine> TextLayout::LayOut(const QString& text, int width) const
{
    std::vector<QString> lines;
    if ((m_format & DT_SINGLELINE) != 0) {
        // Breaks are removed, not replaced by a space: "a\r\nb" becomes "ab".
        QString single = text;
        single.remove(u'\r');
        single.remove(u'\n');
        lines.push_back(single);
    } else {
        // The pair comes first in the pattern so that "\r\n" counts as one break, not two.
        static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
        for (const QString& paragraph : text.split(kLineBreak)) {
            if ((m_format & DT_WORDBREAK) != 0) {
                const std::vector<QString> broken = BreakParagraph(paragraph, width);
                lines.insert(lines.end(), broken.begin(), broken.end());
            } else {
                lines.push_back(paragraph);
            }
        }
    }
    std::vector<TextLine> laidOut;
    laidOut.reserve(lines.size());
    for (const QString& line : lines) {
        const QString shown = Elide(line, width);
        // The width is that of the shortened text, not of the line it came from.
        laidOut.push_back(TextLine{shown, Measure(shown)});
    }
    return laidOut;
}

} // namespace pxr9::gui::detail
