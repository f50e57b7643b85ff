#include "platform/gui/TextStamps.h"

#include "platform/gui/DcState.h"
#include "platform/gui/DirectPixels.h"
#include "platform/gui/PaintThreads.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace pxr9::gui::detail {
namespace {

// Stamp pixels kept in each of the two generations: a few pages of a screen-sized list.
constexpr std::size_t kBytesPerGeneration = std::size_t{24} << 20;

// The table compares a key with every key its probe meets: the hash, worked out once, is compared
// before the text, so only the key looked for has its text compared.
struct StampKey
{
    StampKey(int fontNumber, const QString& lineText, QRgb textColour, int pixelRatio, int logicalDpi)
        : font(fontNumber), text(lineText), pen(textColour), ratio(pixelRatio), dpi(logicalDpi),
          hash(qHashMulti(0, font, text, pen, ratio, dpi))
    {
    }

    int font = 0;  // the font's number in the store
    QString text;  // the whole text
    QRgb pen = 0;  // the text colour
    int ratio = 1; // device pixels per logical pixel
    int dpi = 0;   // the picture's logical resolution, which the layout followed
    size_t hash = 0;

    friend bool operator==(const StampKey& a, const StampKey& b)
    {
        return a.hash == b.hash && a.font == b.font && a.pen == b.pen && a.ratio == b.ratio && a.dpi == b.dpi &&
               a.text == b.text;
    }
};

size_t qHash(const StampKey& key, size_t seed = 0)
{
    return key.hash ^ seed;
}

std::size_t BytesOf(const KeptText& kept)
{
    std::size_t bytes = 0;
    for (const TextStamp& stamp : kept.stamps) {
        bytes += stamp.pixels.size() * sizeof(QRgb);
    }
    return bytes;
}

// The box of the glyphs' outlines relative to the line's top left: a line's own ink box spans the
// font's whole height, which in a list of rows reaches the lines between them, so a stamp around
// it could not be put on a row next to a line.
QRect GlyphBox(const SingleLine& line)
{
    QRectF box;
    for (const QGlyphRun& run : line.glyphs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            box = box.united(font.boundingRect(glyphs[i]).translated(positions[i]));
        }
    }
    return box.toAlignedRect();
}

// Where the DC's text painter would draw: a stamp stands for plain source-over glyphs in the DC's
// font and (opaque) text colour, which is how the painter draws text (DrawText sets it up so), at
// full opacity and whole-pixel moves. A stamp is found and put without setting the painter up.
std::optional<StampTarget> TargetOf(DcState& state)
{
    QImage* image = state.Image();
    const std::optional<QPoint> move = WholePixelMove(state.Transform());
    const QPainter* painter = state.Painter();
    if (image == nullptr || painter == nullptr || painter->device() != image || !image->isDetached() ||
        painter->opacity() != 1.0 ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) || !move) {
        return std::nullopt;
    }
    const qreal ratio = image->devicePixelRatio();
    if (ratio < 1.0 || ratio != std::trunc(ratio)) {
        return std::nullopt; // a glyph would fall between device pixels
    }
    return StampTarget{image->bits(),           image->bytesPerLine(), image->rect(),
                       static_cast<int>(ratio), image->logicalDpiY(),  *move};
}

// Whether a stamp of `device` may be put or taken: inside the picture and the DC's clip.
bool Reachable(DcState& state, const StampTarget& target, const QRect& logical, const QRect& device)
{
    const std::optional<QRegion>& clip = state.EffectiveClip();
    return target.picture.contains(device) &&
           (!clip || (clip->rectCount() == 1 && clip->boundingRect().contains(logical)));
}

// Two generations: a text found in the older one moves to the newer one, and when the newer one
// holds its share of pixels the older one is dropped, so the texts of the pages on screen stay.
class StampStore final
{
public:
    // Each thread keeps its own stamps: a stamp depends only on its key, so whichever thread puts
    // a text the pixels are the same, and no store is shared.
    static StampStore& Instance()
    {
        thread_local StampStore store;
        return store;
    }

    KeptText* Find(const StampKey& key)
    {
        if (const auto found = m_newer.find(key); found != m_newer.end()) {
            return &found.value();
        }
        const auto found = m_older.find(key);
        if (found == m_older.end()) {
            return nullptr;
        }
        KeptText kept = std::move(found.value());
        m_older.erase(found);
        return &Keep(key, std::move(kept));
    }

    KeptText& Keep(const StampKey& key, KeptText kept)
    {
        const std::size_t bytes = BytesOf(kept);
        if (m_newerBytes + bytes > kBytesPerGeneration) {
            m_older = std::move(m_newer);
            m_newer = {};
            m_newerBytes = 0;
        }
        m_newerBytes += bytes;
        return m_newer.insert(key, std::move(kept)).value();
    }

    void AddStamp(const StampKey& key, const SingleLine& line, const QRect& glyphBox, TextStamp stamp)
    {
        if (KeptText* kept = Find(key); kept != nullptr) {
            m_newerBytes += stamp.pixels.size() * sizeof(QRgb);
            kept->stamps.push_back(std::move(stamp));
            return;
        }
        KeptText kept{line.width, line.ink, glyphBox, {}};
        kept.stamps.push_back(std::move(stamp));
        Keep(key, std::move(kept));
    }

    // The number of the font, remembered for the last few fonts asked for: a list asks cell after
    // cell, each cell switching between its time and value fonts, and a font's key is a long text.
    int FontNumber(const QFont& font)
    {
        const auto recent = std::find_if(m_recentFonts.begin(), m_recentFonts.end(),
                                         [&font](const RecentFont& known) { return known.font == font; });
        if (recent != m_recentFonts.end()) {
            return recent->number;
        }
        const QString key = font.key();
        auto found = m_fontNumbers.constFind(key);
        if (found == m_fontNumbers.cend()) {
            found = m_fontNumbers.insert(key, static_cast<int>(m_fontNumbers.size()));
        }
        if (m_recentFonts.size() == kRecentFonts) {
            m_recentFonts.pop_back();
        }
        m_recentFonts.insert(m_recentFonts.begin(), RecentFont{font, found.value()});
        return found.value();
    }

private:
    struct RecentFont
    {
        QFont font;
        int number = 0;
    };
    static constexpr std::size_t kRecentFonts = 4;

    StampStore()
    {
        // The remembered fonts must go before the application's font database does (a worker's
        // go with the worker, which stops before).
        if (!OnApplicationThread())
            return;
        qAddPostRoutine([] { Instance().m_recentFonts.clear(); });
    }

    QHash<StampKey, KeptText> m_newer;
    QHash<StampKey, KeptText> m_older;
    std::size_t m_newerBytes = 0;
    QHash<QString, int> m_fontNumbers;     // by font key
    std::vector<RecentFont> m_recentFonts; // the latest asked for first
};

StampKey KeyOf(const DcState& state, const StampTarget& target, const QString& text)
{
    return {StampStore::Instance().FontNumber(state.attributes.font), text,
            ToQColor(state.attributes.textColour).rgba(), target.ratio, target.dpi};
}

// The colour every pixel of `device` holds, when they all hold one and it is opaque. Each row is
// compared at once with a row of that colour.
std::optional<QRgb> PlainGround(const StampTarget& target, const QRect& device)
{
    const QRgb ground = target.Row(device.top())[device.left()];
    if (qAlpha(ground) != 255) {
        return std::nullopt;
    }
    thread_local std::vector<QRgb> plainRow;
    if (plainRow.size() < static_cast<std::size_t>(device.width()) || plainRow.front() != ground) {
        plainRow.assign(std::max(plainRow.size(), static_cast<std::size_t>(device.width())), ground);
    }
    const auto rowBytes = static_cast<std::size_t>(device.width()) * sizeof(QRgb);
    for (int y = device.top(); y <= device.bottom(); ++y) {
        if (std::memcmp(target.Row(y) + device.left(), plainRow.data(), rowBytes) != 0) {
            return std::nullopt;
        }
    }
    return ground;
}

// Whether the outermost pixels of `device` still hold the background: then the text drew inside.
bool FrameIsGround(const StampTarget& target, const QRect& device, QRgb ground)
{
    const auto plain = [ground](const QRgb* from, int count) {
        return std::all_of(from, from + count, [ground](QRgb pixel) { return pixel == ground; });
    };
    if (!plain(target.Row(device.top()) + device.left(), device.width()) ||
        !plain(target.Row(device.bottom()) + device.left(), device.width())) {
        return false;
    }
    for (int y = device.top(); y <= device.bottom(); ++y) {
        const QRgb* row = target.Row(y);
        if (row[device.left()] != ground || row[device.right()] != ground) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<FoundText> TextStamps::Find(DcState& state, const QString& text)
{
    const std::optional<StampTarget> target = TargetOf(state);
    if (!target) {
        return std::nullopt;
    }
    const KeptText* kept = StampStore::Instance().Find(KeyOf(state, *target, text));
    if (kept == nullptr) {
        return std::nullopt;
    }
    return FoundText{kept, *target};
}

bool TextStamps::Put(DcState& state, const FoundText& found, QPoint origin)
{
    const KeptText& kept = *found.kept;
    const StampTarget& target = found.target;
    const QRect device = target.Area(kept.glyphBox, origin);
    if (!Reachable(state, target, target.Logical(kept.glyphBox, origin), device)) {
        return false;
    }
    const std::optional<QRgb> ground = PlainGround(target, device);
    if (!ground) {
        return false;
    }
    const auto stamp = std::find_if(kept.stamps.begin(), kept.stamps.end(),
                                    [&ground](const TextStamp& s) { return s.ground == *ground; });
    if (stamp == kept.stamps.end()) {
        return false;
    }
    const QRgb* in = stamp->pixels.data();
    const auto rowBytes = static_cast<std::size_t>(device.width()) * sizeof(QRgb);
    for (int y = device.top(); y <= device.bottom(); ++y, in += device.width()) {
        std::memcpy(target.Row(y) + device.left(), in, rowBytes);
    }
    return true;
}

bool TextStamps::Draw(DcState& state, QPainter& painter, const SingleLine& line, const QString& text, QPoint origin)
{
    const std::optional<StampTarget> target = TargetOf(state);
    const QRect glyphBox = GlyphBox(line);
    if (glyphBox.isEmpty() || !target) {
        return false;
    }
    const QRect device = target->Area(glyphBox, origin);
    if (!Reachable(state, *target, target->Logical(glyphBox, origin), device)) {
        return false;
    }
    const std::optional<QRgb> ground = PlainGround(*target, device);
    if (!ground) {
        return false;
    }
    for (const QGlyphRun& run : line.glyphs) {
        painter.drawGlyphRun(QPointF(origin), run);
    }
    if (!FrameIsGround(*target, device, *ground)) {
        return true; // drawn, but past the stamp's frame: nothing kept
    }
    TextStamp stamp{*ground, std::vector<QRgb>(static_cast<std::size_t>(device.width() * device.height()))};
    QRgb* out = stamp.pixels.data();
    const auto rowBytes = static_cast<std::size_t>(device.width()) * sizeof(QRgb);
    for (int y = device.top(); y <= device.bottom(); ++y, out += device.width()) {
        std::memcpy(out, target->Row(y) + device.left(), rowBytes);
    }
    StampStore::Instance().AddStamp(KeyOf(state, *target, text), line, glyphBox, std::move(stamp));
    return true;
}

} // namespace pxr9::gui::detail
