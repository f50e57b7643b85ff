/*
 * Turns drawing handles into the objects behind them, and GDI descriptions of colours, pens and
 * fonts into their Qt counterparts. A handle is simply the address of a GdiData, so the typed
 * lookups check its kind tag before casting down. Fonts take the longest path: the face name
 * becomes a list of installed families, the height becomes a pixel size by one of four rules, and
 * weight, style and quality are then set one by one.
 */
#include "platform/gui/GdiData.h"

#include "platform/gui/FontSubstitution.h"
#include "platform/core/Utf16Field.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace pxr9::gui::detail {

GdiData* DataOf(HGDIOBJ handle)
{
    return reinterpret_cast<GdiData*>(handle);
}

HGDIOBJ HandleOf(GdiData* data)
{
    // The pointer is converted to the GdiData base before it gets here, so DataOf can turn the
    // handle back without knowing the derived class.
    return reinterpret_cast<HGDIOBJ>(data);
}

namespace {

template <class T>
T* DataOfKind(void* handle, GdiKind kind)
{
    GdiData* data = DataOf(static_cast<HGDIOBJ>(handle));
    // The tag must match before the downcast: a brush handle passed to PenDataOf gives null, as a
    // null handle does. Kind() is read through the pointer, so the handle must still be alive.
    return data != nullptr && data->Kind() == kind ? static_cast<T*>(data) : nullptr;
}

} // namespace

PenData* PenDataOf(HPEN handle)
{
    return DataOfKind<PenData>(handle, GdiKind::Pen);
}

BrushData* BrushDataOf(HBRUSH handle)
{
    return DataOfKind<BrushData>(handle, GdiKind::Brush);
}

FontData* FontDataOf(HFONT handle)
{
    return DataOfKind<FontData>(handle, GdiKind::Font);
}

BitmapData* BitmapDataOf(HBITMAP handle)
{
    return DataOfKind<BitmapData>(handle, GdiKind::Bitmap);
}

RgnData* RgnDataOf(HRGN handle)
{
    return DataOfKind<RgnData>(handle, GdiKind::Region);
}

QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QString CssColour(COLORREF colour)
{
    return ToQColor(colour).name(QColor::HexRgb);
}

QPen MakePen(int style, int width, COLORREF colour)
{
    // The mask drops the end-cap and geometric bits: PS_GEOMETRIC | PS_DASH is 0x10001 and leaves
    // 1, PS_DASH.
    const int kind = style & PS_STYLE_MASK;
    if (kind == PS_NULL) {
        return QPen(Qt::NoPen);
    }
    QPen pen(ToQColor(colour));
    pen.setWidth(std::max(width, 0));
    pen.setCosmetic(width <= 1);
    pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (kind) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

QFont MakeFont(const LOGFONT& logFont)
{
    const CString windowsFace = pxr9::core::GetFaceName(logFont);
    QStringList families;
    const auto isInstalled = [](const CString& face) {
        return QFontDatabase::hasFamily(QString::fromWCharArray(face.GetString()));
    };
    for (const CString& face : InstalledFontFaces(windowsFace, isInstalled))
        families << QString::fromWCharArray(face.GetString());
    QFont font;
    font.setFamilies(families);
    font.setHintingPreference(QFont::PreferFullHinting);
    const LONG height = logFont.lfHeight;
    const std::optional<double> windowsCellPerEm = WindowsCellHeightPerEm(windowsFace);
    if (height < 0) {
        // Negated in 64 bits: INT_MIN has no positive int.
        font.setPixelSize(static_cast<int>(std::min<std::int64_t>(-std::int64_t{height}, INT_MAX)));
    } else if (height > 0 && windowsCellPerEm.has_value()) {
        // A cell height for a Windows face: the glyphs get the em size that face has in that cell,
        // whatever line box the installed face has.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(height / *windowsCellPerEm))));
    } else if (height > 0) {
        // A cell height for a face of our own: find the character size whose ascent plus descent
        // comes closest.
        font.setPixelSize(static_cast<int>(height));
        // Height 20 with a measured cell of 29 gives 20 * 20 / 29 = 13.8, so 14 pixels. It is one
        // proportional step, not a search.
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height) {
            const double scaled = static_cast<double>(height) * height / cell;
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(scaled))));
        }
    } else {
        font.setPixelSize(12);
    }
    // FW_DONTCARE is 0, outside the 1 to 1000 that QFont accepts, so it is replaced before the
    // clamp could turn it into the thinnest weight.
    const LONG weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logFont.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    font.setStyleStrategy(logFont.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
    return font;
}

} // namespace pxr9::gui::detail
