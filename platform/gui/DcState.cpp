/*
 * Holds the drawing state behind a CDC: which device it draws on, the QPainter open there, the
 * clip, the transform and the selected bitmap. Drawing code asks Painter() or FillPainter(), which
 * open a painter lazily, claim the device in ActivePainters and apply transform and clip.
 * Switching device or bitmap first ends the painter, and the next request opens a new one. The two
 * static registries tie the states together: one ends another DC's painter on the same device, the
 * other lets a dying device be dropped from the states that point at it. Printing adds an order:
 * BeginDocument, then BeginPage and EndPage pairs, then EndDocument.
 */
#include "platform/gui/DcState.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Surface.h"

#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace pxr9::gui::detail {
namespace {

// Which DC has a painter open on a device: a device takes one painter at a time, so another DC
// that wants to draw there ends it first (it begins again lazily).
std::unordered_map<const QPaintDevice*, DcState*>& ActivePainters()
{
    static std::unordered_map<const QPaintDevice*, DcState*> painters;
    return painters;
}

// What SelectObject answers for a memory DC's own 1 x 1 bitmap; selecting it back deselects the
// caller's bitmap.
CBitmap& DefaultBitmapPlaceholder()
{
    // One object shared by the memory DCs and recognised by its address alone; the pixels drawn on
    // are those of each state's own m_defaultBitmap.
    static CBitmap placeholder;
    return placeholder;
}

std::set<DcState*>& LiveStates()
{
    static std::set<DcState*> states;
    return states;
}

} // namespace

BitmapData::~BitmapData()
{
    // The painters must end while the image still exists. ForgetDevice moves the DC back to its
    // default bitmap, and BitmapGone then clears the selection itself.
    ForgetDevice(&image);
    if (selectedInto != nullptr) {
        selectedInto->State().BitmapGone(this);
    }
}

void ForgetDevice(const QPaintDevice* device)
{
    StopShowingImage(device);
    for (DcState* state : std::vector<DcState*>(LiveStates().begin(), LiveStates().end())) {
        if (state->DeviceAddress() == device) {
            state->DropDevice();
        }
    }
}

void EndPainterOn(const QPaintDevice* device)
{
    if (const auto found = ActivePainters().find(device); found != ActivePainters().end()) {
        // EndPainter erases this map entry, so the iterator must not be used after the call.
        found->second->EndPainter();
    }
}

// Starts with GDI's defaults: black pen, white brush and system font. Both the stock objects and
// the drawing values taken from them are set, so the DC can draw before anything is selected.
DcState::DcState(CDC& owner) : m_owner(owner)
{
    LiveStates().insert(this);
    attributes.penObject = CPen::FromHandle(static_cast<HPEN>(static_cast<void*>(GetStockObject(BLACK_PEN))));
    attributes.brushObject = CBrush::FromHandle(static_cast<HBRUSH>(static_cast<void*>(GetStockObject(WHITE_BRUSH))));
    const auto font = static_cast<HFONT>(static_cast<void*>(GetStockObject(SYSTEM_FONT)));
    attributes.fontObject = CFont::FromHandle(font);
    attributes.pen = PenDataOf(*attributes.penObject)->pen;
    attributes.brush = BrushDataOf(*attributes.brushObject)->brush;
    attributes.font = FontDataOf(font)->font;
    attributes.logFont = FontDataOf(font)->logFont;
}

DcState::~DcState()
{
    EndPainter();
    if (m_selectedData != nullptr) {
        // The bitmap can outlive this DC; a mark left behind would make its destructor call into a
        // destroyed CDC and would bar it from other DCs.
        m_selectedData->selectedInto = nullptr;
    }
    LiveStates().erase(this);
}

QPaintDevice* DcState::Device() const
{
    if (m_printer != nullptr) {
        return m_printer;
    }
    return Image();
}

// Gives the address without asking the owner to hold its picture, as Image() does; ForgetDevice
// needs it only for comparison.
const QPaintDevice* DcState::DeviceAddress() const
{
    if (m_printer != nullptr) {
        return m_printer;
    }
    return m_image;
}

QImage* DcState::Image() const
{
    if (m_pictureOwner != nullptr) {
        m_pictureOwner->HoldPicture();
    }
    return m_image;
}

bool DcState::PictureDue() const
{
    return m_pictureOwner != nullptr && m_pictureOwner->IsPictureDue();
}

void DcState::UsePicture(QImage* picture, Surface* owner)
{
    EndPainter();
    m_target = picture != nullptr ? DcTarget::Picture : DcTarget::None;
    m_image = picture;
    m_pictureOwner = picture != nullptr ? owner : nullptr;
}

void DcState::UseMemory()
{
    EndPainter();
    m_pictureOwner = nullptr;
    m_target = DcTarget::Memory;
    m_defaultBitmap = std::make_unique<BitmapData>();
    m_defaultBitmap->image = QImage(1, 1, QImage::Format_RGB32);
    m_defaultBitmap->image.fill(Qt::black);
    m_image = &m_defaultBitmap->image;
}

void DcState::UsePrinter(QPagedPaintDevice* printer)
{
    EndPainter();
    m_target = printer != nullptr ? DcTarget::Printer : DcTarget::None;
    m_printer = printer;
    m_image = nullptr;
    m_pictureOwner = nullptr;
}

void DcState::DropDevice()
{
    EndPainter();
    m_pictureOwner = nullptr;
    // A memory DC stays one and falls back to its own 1 x 1 bitmap; other kinds are left without a
    // device and draw nothing.
    if (m_target == DcTarget::Memory && m_defaultBitmap != nullptr) {
        m_image = &m_defaultBitmap->image;
        return;
    }
    m_image = nullptr;
    m_printer = nullptr;
    m_target = DcTarget::None;
}

void DcState::ClaimDevice(QPaintDevice* device)
{
    auto& painters = ActivePainters();
    if (const auto found = painters.find(device); found != painters.end() && found->second != this) {
        // The other state removes its own entry while ending, so the claim below is written afresh
        // and the iterator is not touched again.
        found->second->EndPainter();
    }
    painters[device] = this;
}

QPainter* DcState::Painter()
{
    QPaintDevice* device = Device();
    if (device == nullptr) {
        return nullptr;
    }
    if (m_painter == nullptr || !m_painter->isActive()) {
        if (m_target == DcTarget::Printer && !m_documentStarted) {
            return nullptr; // printer pages are painted between StartDoc and EndDoc only
        }
        ClaimDevice(device);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(device)) {
            m_painter.reset();
            // Withdraws the claim just made, so the map does not name a state that has no painter
            // on the device.
            ActivePainters().erase(device);
            return nullptr;
        }
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        ApplyTransformAndClip();
    }
    return m_painter.get();
}

QPainter* DcState::FillPainter()
{
    QPainter* painter = Painter();
    if (painter != nullptr) {
        // The painter is shared by successive drawing calls, so a mix mode, smoothing or pen left
        // by an earlier one is reset here.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
    }
    return painter;
}

bool DcState::BeginDocument()
{
    if (m_target != DcTarget::Printer || m_documentStarted) {
        return false;
    }
    // Set before Painter() is called, because Painter() refuses a printer without a started
    // document; undone if the painter cannot begin.
    m_documentStarted = true;
    m_pageOpen = false;
    m_pagesEnded = 0;
    if (Painter() == nullptr) { // the printer cannot start (no such printer, a file it cannot write)
        m_documentStarted = false;
        return false;
    }
    return true;
}

bool DcState::BeginPage()
{
    if (!m_documentStarted || m_pageOpen) {
        return false;
    }
    // Beginning the painter already opens the first page, so newPage() is called only from the
    // second on: three pages take two calls. Feeding here and not in EndPage avoids a blank last
    // page.
    if (m_pagesEnded > 0 && !m_printer->newPage()) {
        return false;
    }
    m_pageOpen = true;
    return true;
}

bool DcState::EndPage()
{
    if (!m_pageOpen) {
        return false;
    }
    m_pageOpen = false;
    ++m_pagesEnded;
    return true;
}

void DcState::EndDocument()
{
    EndPainter();
    m_documentStarted = false;
    m_pageOpen = false;
}

void DcState::AbortDocument()
{
    // Abort has to come before EndDocument, since ending the painter completes the job. A paged
    // device that is not a QPrinter is simply ended.
    if (auto* printer = dynamic_cast<QPrinter*>(m_printer); printer != nullptr && m_documentStarted) {
        printer->abort();
    }
    EndDocument();
}

void DcState::EndPainter()
{
    if (m_painter == nullptr) {
        return;
    }
    if (m_painter->isActive()) {
        // Read before end(), after which the painter no longer knows its device and the claim
        // could not be found.
        const QPaintDevice* device = m_painter->device();
        m_painter->end();
        if (const auto found = ActivePainters().find(device);
            found != ActivePainters().end() && found->second == this) {
            ActivePainters().erase(found);
        }
    }
    m_painter.reset();
}

void DcState::ApplyTransformAndClip()
{
    if (m_painter == nullptr || !m_painter->isActive()) {
        return;
    }
    // Clip regions are in device coordinates, but QPainter maps them through the current
    // transform. Under a viewport origin of 10, a clip edge at 5 would land at 15, so the clip is
    // set under the identity first.
    m_painter->setWorldTransform(QTransform());
    if (const std::optional<QRegion>& clip = EffectiveClip(); clip.has_value()) {
        m_painter->setClipRegion(*clip);
    } else {
        // Dropped, not switched off: Qt's raster painter keeps a switched-off clip and reuses it,
        // still switched off, for the next clip region, so everything drawn then went unclipped.
        m_painter->setClipRegion(QRegion(), Qt::NoClip);
    }
    m_painter->setWorldTransform(Transform());
}

QTransform DcState::Transform() const
{
    double scaleX = 1.0;
    double scaleY = 1.0;
    const DcAttributes& a = attributes;
    // Zero window extents keep a scale of 1, which avoids a division by zero. With window extent
    // 100, viewport extent 200, window origin 10 and viewport origin 5, the scale is 2 and the
    // offset -15, so logical 30 maps to device 45.
    if ((a.mapMode == MM_ANISOTROPIC || a.mapMode == MM_ISOTROPIC) && a.windowExtent.width() != 0 &&
        a.windowExtent.height() != 0) {
        scaleX = static_cast<double>(a.viewportExtent.width()) / a.windowExtent.width();
        scaleY = static_cast<double>(a.viewportExtent.height()) / a.windowExtent.height();
        if (a.mapMode == MM_ISOTROPIC) {
            // The smaller magnitude serves both axes while each keeps its sign: scales of 2 and -3
            // become 2 and -2.
            const double scale = std::min(std::abs(scaleX), std::abs(scaleY));
            scaleX = scaleX < 0 ? -scale : scale;
            scaleY = scaleY < 0 ? -scale : scale;
        }
    }
    return QTransform(scaleX, 0, 0, scaleY, a.viewportOrigin.x() - a.windowOrigin.x() * scaleX,
                      a.viewportOrigin.y() - a.windowOrigin.y() * scaleY);
}

const std::optional<QRegion>& DcState::EffectiveClip() const
{
    if (!m_baseClip || !attributes.clip) {
        return m_baseClip ? m_baseClip : attributes.clip;
    }
    // The intersection is cached with the two regions it was made from and rebuilt when either
    // differs, so code that changes a clip need not reset it. The returned reference may point
    // into this cache.
    if (!m_intersection || m_intersection->base != *m_baseClip || m_intersection->selected != *attributes.clip) {
        m_intersection = ClipIntersection{*m_baseClip, *attributes.clip, m_baseClip->intersected(*attributes.clip)};
    }
    return m_intersection->both;
}

void DcState::SetBaseClip(std::optional<QRegion> clip)
{
    m_baseClip = std::move(clip);
    ApplyTransformAndClip();
}

CBitmap* DcState::SelectBitmap(CBitmap* bitmap)
{
    if (m_target != DcTarget::Memory || bitmap == nullptr) {
        return nullptr;
    }
    CBitmap* previous = m_selectedBitmap != nullptr ? m_selectedBitmap : &DefaultBitmapPlaceholder();
    if (bitmap == &DefaultBitmapPlaceholder()) {
        // Does nothing when no bitmap is selected, as m_selectedData is then null.
        BitmapGone(m_selectedData);
        return previous;
    }
    BitmapData* data = BitmapDataOf(*bitmap);
    if (data == nullptr || (data->selectedInto != nullptr && data->selectedInto != &m_owner)) {
        return nullptr;
    }
    if (m_selectedData != nullptr) {
        // Cleared before the new mark is set, so selecting the same bitmap again still leaves it
        // marked as selected here.
        m_selectedData->selectedInto = nullptr;
    }
    // The open painter still draws on the old image, so it must end before m_image changes.
    EndPainter();
    data->selectedInto = &m_owner;
    m_selectedData = data;
    m_selectedBitmap = bitmap;
    m_image = &data->image;
    return previous;
}

void DcState::BitmapGone(BitmapData* data)
{
    // A call for a bitmap that is not the selected one is ignored, so the current selection
    // survives.
    if (data != m_selectedData || data == nullptr) {
        return;
    }
    EndPainter();
    data->selectedInto = nullptr;
    m_selectedData = nullptr;
    m_selectedBitmap = nullptr;
    m_image = m_defaultBitmap != nullptr ? &m_defaultBitmap->image : nullptr;
}

} // namespace pxr9::gui::detail
