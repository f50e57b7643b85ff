#pragma once
// What the drawing handles point at: one object per pen, brush, font, bitmap or region, owned by
// the CGdiObject that created it (or by whoever holds the raw handle until DeleteObject).

#include "platform/gui/GdiTypes.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRegion>

class CDC;
class CGdiObject;

namespace pxr9::gui::detail {

enum class GdiKind
{
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
};

class GdiData
{
public:
    explicit GdiData(GdiKind kind) : m_kind(kind) {}
    virtual ~GdiData();
    GdiData(const GdiData&) = delete;
    GdiData& operator=(const GdiData&) = delete;

    [[nodiscard]] GdiKind Kind() const { return m_kind; }
    // The wrapper object whose handle this is (FromHandle answers it); null for a bare handle.
    CGdiObject* wrapper = nullptr;
    // Stock objects live for the whole process; DeleteObject leaves them alone.
    bool stock = false;

private:
    GdiKind m_kind;
};

class PenData final : public GdiData
{
public:
    PenData() : GdiData(GdiKind::Pen) {}
    LOGPEN logPen{};
    QPen pen; // cosmetic for widths up to 1, flat caps, so a line leaves out its last point
};

class BrushData final : public GdiData
{
public:
    BrushData() : GdiData(GdiKind::Brush) {}
    LOGBRUSH logBrush{};
    QBrush brush; // Qt::NoBrush for the null brush
};

class FontData final : public GdiData
{
public:
    FontData() : GdiData(GdiKind::Font) {}
    LOGFONT logFont{};
    QFont font;
};

class BitmapData final : public GdiData
{
public:
    BitmapData() : GdiData(GdiKind::Bitmap) {}
    ~BitmapData() override;
    // 32-bit pixels (Format_RGB32, or ARGB32_Premultiplied for pictures with transparency). The
    // image is never shared, so a DIB section's bit pointer stays valid.
    QImage image;
    // The memory DC the bitmap is selected into, if any.
    CDC* selectedInto = nullptr;
};

class RgnData final : public GdiData
{
public:
    RgnData() : GdiData(GdiKind::Region) {}
    QRegion region;
};

[[nodiscard]] GdiData* DataOf(HGDIOBJ handle);
[[nodiscard]] PenData* PenDataOf(HPEN handle);
[[nodiscard]] BrushData* BrushDataOf(HBRUSH handle);
[[nodiscard]] FontData* FontDataOf(HFONT handle);
[[nodiscard]] BitmapData* BitmapDataOf(HBITMAP handle);
[[nodiscard]] RgnData* RgnDataOf(HRGN handle);
[[nodiscard]] HGDIOBJ HandleOf(GdiData* data);
// A new bitmap holding the image (converted to 32 bits); the caller owns the handle.
[[nodiscard]] HBITMAP MakeBitmapHandle(QImage image);

// Ends every painter on the device and makes the device contexts that draw on it draw nothing
// (the device is about to change or go away).
void ForgetDevice(const QPaintDevice* device);
// Ends the painter open on the device, if any; its DC begins one again when it next draws.
void EndPainterOn(const QPaintDevice* device);

[[nodiscard]] QColor ToQColor(COLORREF colour);
// Inline: a row of pixels converts several at a step.
[[nodiscard]] inline COLORREF ToColorRef(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
// The colour as a style-sheet colour, "#rrggbb".
[[nodiscard]] QString CssColour(COLORREF colour);

// The pen, brush and font objects of a LOGPEN, a brush description and a LOGFONT.
[[nodiscard]] QPen MakePen(int style, int width, COLORREF colour);
[[nodiscard]] QFont MakeFont(const LOGFONT& logFont);

} // namespace pxr9::gui::detail
