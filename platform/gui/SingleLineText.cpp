#include "platform/gui/SingleLineText.h"

#include "platform/gui/GdiTypes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>

#include <algorithm>

namespace pxr9::gui::detail {
namespace {

constexpr UINT kGeneralLayoutOnly = DT_EXPANDTABS | DT_TABSTOP | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
// The Qt flags the general layout measures a line without prefixes with.
constexpr int kLineFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
// Lines kept in each of the two generations: a few pages of a large quote grid.
constexpr qsizetype kLinesPerGeneration = 4096;
// Fonts whose line heights are kept before the table starts again.
constexpr qsizetype kMaxFonts = 256;

struct LineKey
{
    QString font;        // font key and resolution
    QString text;        // the whole text
    int elideWidth = -1; // the width it was elided to; -1 for the whole text
    friend bool operator==(const LineKey&, const LineKey&) = default;
};

size_t qHash(const LineKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text, key.elideWidth);
}

struct FontLineHeight
{
    int height = 0;
    int leading = 0;
};

QFontMetrics MetricsOf(const QFont& font, QPaintDevice* device)
{
    return device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
}

SingleLine LayOut(const QFontMetrics& metrics, const QString& shown)
{
    SingleLine line;
    line.glyphs.setTextFormat(Qt::PlainText);
    line.glyphs.setText(shown);
    if (!shown.isEmpty()) {
        line.width = metrics.size(kLineFlags, shown).width();
        line.ink = metrics.boundingRect(shown).translated(0, metrics.ascent());
    }
    return line;
}

// Lines live in two generations: a line found in the older one moves to the newer one, and when
// the newer one is full the older one is dropped, so the lines of the pages on screen stay.
class LineCache final
{
public:
    static LineCache& Instance()
    {
        static LineCache cache;
        return cache;
    }

    // The key of a font on a device; remembered for the last font asked for, which is the one
    // a painting grid asks for cell after cell.
    const QString& FontKey(const QFont& font, QPaintDevice* device)
    {
        const int dpi = device != nullptr ? device->logicalDpiY() : 0;
        if (m_lastFontKey.isEmpty() || dpi != m_lastDpi || font != m_lastFont) {
            m_lastFont = font;
            m_lastDpi = dpi;
            m_lastFontKey = font.key() + u'@' + QString::number(dpi);
        }
        return m_lastFontKey;
    }

    template <class Make>
    const SingleLine& Find(const LineKey& key, Make make)
    {
        if (const auto found = m_newer.constFind(key); found != m_newer.cend()) {
            return found.value();
        }
        if (m_newer.size() >= kLinesPerGeneration) {
            m_older = std::move(m_newer);
            m_newer = {};
        }
        if (const auto found = m_older.find(key); found != m_older.end()) {
            return m_newer.insert(key, std::move(found.value())).value();
        }
        return m_newer.insert(key, make()).value();
    }

    FontLineHeight& Height(const QString& fontKey, const QFont& font, QPaintDevice* device)
    {
        if (const auto found = m_heights.find(fontKey); found != m_heights.end()) {
            return found.value();
        }
        if (m_heights.size() >= kMaxFonts) {
            m_heights.clear();
        }
        const QFontMetrics metrics = MetricsOf(font, device);
        return m_heights.insert(fontKey, FontLineHeight{metrics.height(), std::max(metrics.leading(), 0)}).value();
    }

private:
    LineCache()
    {
        // Fonts and glyphs must go before the application's font database does.
        qAddPostRoutine([] { Instance().Clear(); });
    }

    void Clear()
    {
        m_newer.clear();
        m_older.clear();
        m_heights.clear();
        m_lastFont = QFont();
        m_lastFontKey.clear();
    }

    QHash<LineKey, SingleLine> m_newer;
    QHash<LineKey, SingleLine> m_older;
    QHash<QString, FontLineHeight> m_heights;
    QFont m_lastFont;
    int m_lastDpi = 0;
    QString m_lastFontKey;
};

} // namespace

bool IsPlainSingleLine(UINT format, const QString& text)
{
    return (format & DT_SINGLELINE) != 0 && (format & kGeneralLayoutOnly) == 0 &&
           ((format & DT_NOPREFIX) != 0 || !text.contains(u'&')) && !text.contains(u'\r') && !text.contains(u'\n');
}

const SingleLine& SingleLineCache::Line(const QFont& font, QPaintDevice* device, const QString& text, UINT format,
                                        int available)
{
    LineCache& cache = LineCache::Instance();
    LineKey key{cache.FontKey(font, device), text};
    const SingleLine& whole = cache.Find(key, [&] { return LayOut(MetricsOf(font, device), text); });
    if ((format & DT_END_ELLIPSIS) == 0 || whole.width <= available) {
        return whole;
    }
    // Finding the elided line may move the whole one: it is not used past here.
    key.elideWidth = available;
    return cache.Find(key, [&] {
        const QFontMetrics metrics = MetricsOf(font, device);
        return LayOut(metrics, metrics.elidedText(text, Qt::ElideRight, available, kLineFlags));
    });
}

int SingleLineCache::LineHeight(const QFont& font, QPaintDevice* device, UINT format)
{
    LineCache& cache = LineCache::Instance();
    const FontLineHeight& line = cache.Height(cache.FontKey(font, device), font, device);
    return line.height + ((format & DT_EXTERNALLEADING) != 0 ? line.leading : 0);
}

} // namespace pxr9::gui::detail
