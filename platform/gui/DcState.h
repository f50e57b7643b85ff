#pragma once
// The state behind a CDC: its device, its lazily begun QPainter, and the GDI attributes that
// SaveDC and RestoreDC keep. UI thread only.

#include "platform/gui/GdiData.h"

#include <QPainter>
#include <QPointer>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class CBitmap;
class CBrush;
class CDC;
class CFont;
class CPen;
class QPagedPaintDevice;

namespace pxr9::gui::detail {

class Surface;

enum class DcTarget
{
    None,    // draws nothing
    Picture, // a window's off-screen picture
    Memory,  // the bitmap selected into a memory DC
    Printer, // printer pages
};

struct DcAttributes
{
    CPen* penObject = nullptr;
    CBrush* brushObject = nullptr;
    CFont* fontObject = nullptr;
    QPen pen;
    QBrush brush;
    QFont font;
    LOGFONT logFont{};
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    int mixMode = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    QPoint position;
    int mapMode = MM_TEXT;
    QPoint windowOrigin;
    QPoint viewportOrigin;
    QSize windowExtent{1, 1};
    QSize viewportExtent{1, 1};
    std::optional<QRegion> clip; // device coordinates
};

class DcState final
{
public:
    explicit DcState(CDC& owner);
    ~DcState();
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

    // Devices.
    // A window's picture; with its surface, the picture's pixels are asked for (a window may have
    // let them go) only when the DC draws or reads.
    void UsePicture(QImage* picture, Surface* owner = nullptr);
    void UseMemory();
    void UsePrinter(QPagedPaintDevice* printer);
    [[nodiscard]] DcTarget Target() const { return m_target; }
    // The image drawn on, its pixels held.
    [[nodiscard]] QImage* Image() const;
    // The device drawn on, its pixels held.
    [[nodiscard]] QPaintDevice* Device() const;
    // The device drawn on, as it stands.
    [[nodiscard]] const QPaintDevice* DeviceAddress() const;
    // Whether the DC is over a window picture whose white pixels are not made yet.
    [[nodiscard]] bool PictureDue() const;
    // Called when the device is going away or changing.
    void DropDevice();

    // The painter on the device with the DC's transform and clip; null without a device.
    QPainter* Painter();
    // The painter set up for solid fills (plain source-over, no antialiasing, no outline); null
    // without a device.
    QPainter* FillPainter();
    void EndPainter();
    void ApplyTransformAndClip();

    [[nodiscard]] QTransform Transform() const;
    // The base clip and the selected clip together. Valid until either changes.
    [[nodiscard]] const std::optional<QRegion>& EffectiveClip() const;
    // The paint region of a CPaintDC: drawing never leaves it.
    void SetBaseClip(std::optional<QRegion> clip);
    [[nodiscard]] const std::optional<QRegion>& BaseClip() const { return m_baseClip; }

    // Memory DCs.
    CBitmap* SelectBitmap(CBitmap* bitmap);
    [[nodiscard]] CBitmap* SelectedBitmap() const { return m_selectedBitmap; }
    void BitmapGone(BitmapData* data);

    // Printing: the painter of a printer runs from the start of the document to its end, and
    // each page after the first begins on a new sheet.
    [[nodiscard]] QPagedPaintDevice* Printer() const { return m_printer; }
    [[nodiscard]] bool DocumentStarted() const { return m_documentStarted; }
    bool BeginDocument();
    bool BeginPage();
    bool EndPage();
    void EndDocument();
    void AbortDocument();

    DcAttributes attributes;
    std::vector<DcAttributes> saved;

private:
    void ClaimDevice(QPaintDevice* device);

    CDC& m_owner;
    DcTarget m_target = DcTarget::None;
    QImage* m_image = nullptr;
    Surface* m_pictureOwner = nullptr; // the window surface of a picture target
    QPagedPaintDevice* m_printer = nullptr;
    std::unique_ptr<QPainter> m_painter;
    std::optional<QRegion> m_baseClip;
    // The last intersection of the two clips, with the clips it was made of (sharing their data,
    // so a check for the same clips is a comparison of pointers). Drawing asks for the clip at
    // every fill and line.
    struct ClipIntersection
    {
        QRegion base;
        QRegion selected;
        std::optional<QRegion> both;
    };
    mutable std::optional<ClipIntersection> m_intersection;
    std::unique_ptr<BitmapData> m_defaultBitmap; // the 1 x 1 bitmap of a fresh memory DC
    CBitmap* m_selectedBitmap = nullptr;
    BitmapData* m_selectedData = nullptr;
    bool m_documentStarted = false;
    bool m_pageOpen = false;
    int m_pagesEnded = 0;
};

} // namespace pxr9::gui::detail
