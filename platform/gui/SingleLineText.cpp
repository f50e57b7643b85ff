#include "platform/gui/SingleLineText.h"

#include "platform/gui/GdiTypes.h"
#include "platform/gui/PaintThreads.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace pxr9::gui::detail {
namespace {

constexpr UINT kGeneralLayoutOnly = DT_EXPANDTABS | DT_TABSTOP | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
// The Qt flags the general layout elides a line without prefixes with.
constexpr int kLineFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
// Lines kept in each of the two generations: a few pages of a large quote grid.
constexpr qsizetype kLinesPerGeneration = 4096;
// Fonts kept before the cache starts again.
constexpr qsizetype kMaxFonts = 256;

struct LineKey
{
    int font = 0;        // the font's number in the cache
    QString text;        // the whole text
    int elideWidth = -1; // the width it was elided to; -1 for the whole text
    friend bool operator==(const LineKey&, const LineKey&) = default;
};

size_t qHash(const LineKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text, key.elideWidth);
}

struct FontEntry
{
    int number = 0; // in the line keys
    int height = 0;
    int leading = 0;
};

QFontMetrics MetricsOf(const QFont& font, QPaintDevice* device)
{
    return device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
}

// Lays the text shown out once: its glyphs, its width as the general layout measures it (the
// natural width rounded up) and the glyphs' ink.
SingleLine LayOut(const QFont& font, QPaintDevice* device, const QString& shown)
{
    SingleLine line;
    if (shown.isEmpty()) {
        return line;
    }
    QTextLayout layout(shown, font, device);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine text = layout.createLine();
    layout.endLayout();
    if (!text.isValid()) {
        return line;
    }
    line.width = static_cast<int>(std::ceil(text.naturalTextWidth()));
    line.glyphs = layout.glyphRuns();
    QRectF ink;
    for (const QGlyphRun& run : line.glyphs) {
        ink = ink.united(run.boundingRect());
    }
    line.ink = ink.toAlignedRect();
    return line;
}

// Lines live in two generations: a line found in the older one moves to the newer one, and when
// the newer one is full the older one is dropped, so the lines of the pages on screen stay.
class LineCache final
{
public:
    // Each thread lays out and keeps its own lines: glyphs belong to the thread's font engines.
    static LineCache& Instance()
    {
        thread_local LineCache cache;
        return cache;
    }

    // The entry of a font on a device; remembered for the last few fonts asked for: a painting
    // grid asks for one font cell after cell, a quote tile for its few fonts in turn.
    const FontEntry& Font(const QFont& font, QPaintDevice* device)
    {
        const int dpi = device != nullptr ? device->logicalDpiY() : 0;
        for (const RecentFont& recent : m_recent) {
            if (recent.used && recent.dpi == dpi && recent.font == font) {
                return recent.entry;
            }
        }
        const QString key = font.key() + u'@' + QString::number(dpi);
        auto found = m_fonts.constFind(key);
        if (found == m_fonts.cend()) {
            if (m_fonts.size() >= kMaxFonts) {
                // The numbers start again, and so do the lines that use them.
                Clear();
            }
            const QFontMetrics metrics = MetricsOf(font, device);
            const FontEntry entry{static_cast<int>(m_fonts.size()), metrics.height(), std::max(metrics.leading(), 0)};
            found = m_fonts.insert(key, entry);
        }
        RecentFont& recent = m_recent[m_nextRecent];
        m_nextRecent = (m_nextRecent + 1) % m_recent.size();
        recent = RecentFont{true, font, dpi, found.value()};
        return recent.entry;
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

private:
    LineCache()
    {
        // Fonts and glyphs must go before the application's font database does (a worker's go
        // with the worker, which stops before).
        if (OnApplicationThread())
            qAddPostRoutine([] { Instance().Clear(); });
    }

    void Clear()
    {
        m_newer.clear();
        m_older.clear();
        m_fonts.clear();
        m_recent = {};
    }

    QHash<LineKey, SingleLine> m_newer;
    QHash<LineKey, SingleLine> m_older;
    QHash<QString, FontEntry> m_fonts; // by font key and resolution
    struct RecentFont
    {
        bool used = false;
        QFont font;
        int dpi = 0;
        FontEntry entry;
    };
    std::array<RecentFont, 4> m_recent; // the fonts asked for last, replaced in turn
    std::size_t m_nextRecent = 0;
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
    LineKey key{cache.Font(font, device).number, text};
    const SingleLine& whole = cache.Find(key, [&] { return LayOut(font, device, text); });
    if ((format & DT_END_ELLIPSIS) == 0 || whole.width <= available) {
        return whole;
    }
    // Finding the elided line may move the whole one: it is not used past here.
    key.elideWidth = available;
    return cache.Find(key, [&] {
        return LayOut(font, device, MetricsOf(font, device).elidedText(text, Qt::ElideRight, available, kLineFlags));
    });
}

int SingleLineCache::LineHeight(const QFont& font, QPaintDevice* device, UINT format)
{
    const FontEntry& entry = LineCache::Instance().Font(font, device);
    return entry.height + ((format & DT_EXTERNALLEADING) != 0 ? entry.leading : 0);
}

} // namespace pxr9::gui::detail
