/*
 * Holds one set of images and fonts for the skinned dialogs and paints with it.
 * LoadTradeSkinResources fills the holder and ReleaseTradeSkinResources empties it; the drawing
 * functions fetch the set at each call and, without it, leave out the images and draw text in the
 * font the DC already has. Colours come separately from the palette of the current theme, so
 * frames are painted even when no set is loaded. Pointers from GetTradeSkinResources and
 * SkinTextFont die with the set, so fetch them anew for each use.
 */
#include "ui/TradeSkin.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "ui/BaseSkinDialog.h"
#include "ui/NumericText.h"

#include <memory>

namespace {

constexpr UINT kCloseImagesId = 33522;
constexpr UINT kUpArrowsId = 643;
constexpr UINT kDownArrowsId = 642;
constexpr UINT kDialogBitmapIds[] = {33523, 33527, 1660, 1661, 1659, 33528, 497};
constexpr int kCloseImageWidth = 16;
constexpr int kArrowWidth = 12;
constexpr int kCaptionBandBottom = 20;
constexpr int kPanelInset = 7;
constexpr int kPanelTop = 45;

// Dark: graphite body, a darker caption band and a near-black inner panel. Light: a pale body under
// the classic blue caption band, with a white inner panel.
constexpr SkinFramePalette kDarkFrame{RGB(36, 38, 43),    RGB(68, 72, 80), RGB(24, 26, 30),
                                      RGB(228, 230, 234), RGB(20, 21, 24), RGB(58, 62, 70),
                                      RGB(16, 17, 20),    RGB(44, 46, 52), RGB(66, 110, 176)};
constexpr SkinFramePalette kLightFrame{RGB(236, 239, 243), RGB(150, 160, 172), RGB(50, 73, 165),
                                       RGB(255, 255, 255), RGB(255, 255, 255), RGB(205, 211, 218),
                                       RGB(255, 255, 255), RGB(212, 208, 200), RGB(1, 65, 153)};

// The holder starts out empty at its first use, and a set it still owns at exit is destroyed with
// it.
std::unique_ptr<TradeSkinResources>& Resources()
{
    static std::unique_ptr<TradeSkinResources> resources;
    return resources;
}

void CreateSkinFont(CFont& font, int height, int weight, const wchar_t* face, BYTE charSet)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, FF_SWISS, face);
}

// Draws image `index` of a strip of equal-width images, leaving out the key colour.
void DrawStripImage(CDC& dc, CBitmap& strip, int imageWidth, int index, int x, int y, COLORREF key)
{
    // A strip whose bitmap was not loaded has a null handle and is left out.
    if (strip.GetSafeHandle() == nullptr) {
        return;
    }
    const int height = strip.GetSize().cy;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&strip);
    // The source x is index times width: image 2 of the 16-pixel strip starts at x = 32.
    dc.TransparentBlt(x, y, imageWidth, height, &memory, index * imageWidth, 0, imageWidth, height, key);
    // GDI lets a bitmap be selected into only one DC at a time, so the strip is taken out again
    // before the memory DC goes away.
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}

} // namespace

void LoadTradeSkinResources()
{
    auto resources = std::make_unique<TradeSkinResources>();
    resources->closeImages.LoadBitmap(kCloseImagesId);
    resources->upArrows.LoadBitmap(kUpArrowsId);
    resources->downArrows.LoadBitmap(kDownArrowsId);
    CreateSkinFont(resources->captionFont, 13, FW_BOLD, L"宋体", CHINESEBIG5_CHARSET);
    CreateSkinFont(resources->labelFont, 14, FW_NORMAL, L"宋体", CHINESEBIG5_CHARSET);
    CreateSkinFont(resources->secondLabelFont, 14, FW_NORMAL, L"宋体", CHINESEBIG5_CHARSET);
    CreateSkinFont(resources->numberFont, 16, FW_NORMAL, L"Arial", DEFAULT_CHARSET);
    for (const UINT id : kDialogBitmapIds) {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->LoadBitmap(id);
        resources->bitmaps[id] = std::move(bitmap);
    }
    // The new set is filled before it replaces the old one. Loading a second time destroys the
    // earlier set, along with the fonts and bitmaps others may still point to.
    Resources() = std::move(resources);
}

void ReleaseTradeSkinResources()
{
    Resources().reset();
}

TradeSkinResources* GetTradeSkinResources()
{
    return Resources().get();
}

const SkinFramePalette& CurrentSkinFramePalette()
{
    // A theme other than the light one gets the dark palette.
    return CColorManager::GetInstance()->GetTheme() == CColorManager::kLightTheme ? kLightFrame : kDarkFrame;
}

void DrawSkinFrame(IBaseSkinDialog* dialog, CDC* pDC, COLORREF background, BOOL innerPanel)
{
    if (dialog == nullptr || pDC == nullptr) {
        return;
    }
    const SkinFramePalette& palette = CurrentSkinFramePalette();
    CRect client;
    dialog->GetClientRect(&client);
    pDC->FillSolidRect(&client, background);
    CBrush border(palette.border);
    pDC->FrameRect(&client, &border);

    // For a client area 300 pixels wide at the origin the band is (1, 1, 299, 20), just inside the
    // border. Its own frame is in the background colour, which sets it off from that border.
    const CRect band(client.left + 1, client.top + 1, client.right - 1, client.top + kCaptionBandBottom);
    pDC->FillSolidRect(&band, palette.captionBand);
    CBrush bandFrame(background);
    pDC->FrameRect(&band, &bandFrame);

    TradeSkinResources* skin = GetTradeSkinResources();
    CString caption;
    dialog->GetWindowText(caption);
    CFont* previous = skin != nullptr ? pDC->SelectObject(&skin->captionFont) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(palette.captionText);
    CRect text = band;
    text.left += 10;
    // The caption ends 4 pixels before the close button, or at the band's edge when the close
    // rectangle is empty; a longer text is cut with an ellipsis.
    text.right = dialog->GetCloseRect().IsRectEmpty() ? band.right : dialog->GetCloseRect().left - 4;
    pDC->DrawText(caption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (previous != nullptr) {
        pDC->SelectObject(previous);
    }

    if (skin != nullptr) {
        int image = 0;
        // The pressed image needs the close button to be the hot item as well, so a press
        // elsewhere leaves the normal image.
        if (dialog->GetHotItem() == IBaseSkinDialog::kCloseItem) {
            image = dialog->IsPressed() ? 2 : 1;
        }
        const CRect& close = dialog->GetCloseRect();
        DrawStripImage(*pDC, skin->closeImages, kCloseImageWidth, image, close.left, close.top, RGB(255, 255, 255));
    }
    if (innerPanel) {
        // A client area of 300 by 200 at the origin gives the panel (7, 45, 293, 193).
        const CRect panel(client.left + kPanelInset, client.top + kPanelTop, client.right - kPanelInset,
                          client.bottom - kPanelInset);
        pDC->FillSolidRect(&panel, palette.panel);
        CBrush edge(palette.panelEdge);
        pDC->FrameRect(&panel, &edge);
    }
}

void DrawTradeSpinImage(CDC* pDC, int x, int y, BOOL up, int imageIndex)
{
    TradeSkinResources* skin = GetTradeSkinResources();
    if (skin == nullptr || pDC == nullptr) {
        return;
    }
    DrawStripImage(*pDC, up ? skin->upArrows : skin->downArrows, kArrowWidth, imageIndex, x, y, RGB(0, 0, 0));
}

void DrawCtrlBorder(IBaseSkinDialog* dialog, CWnd* control, CDC* pDC, int item)
{
    if (dialog == nullptr || control == nullptr || control->GetSafeHwnd() == nullptr || !control->IsWindowVisible()) {
        return;
    }
    CRect r;
    control->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    const bool enabled = control->IsWindowEnabled() != FALSE;
    const SkinFramePalette& palette = CurrentSkinFramePalette();
    // The frame leaves one pixel around the control and 13 on the right: 12 for the arrows and one
    // for the edge. A control at (50, 60, 110, 80) gets the frame (49, 59, 123, 81), with the up
    // arrow at (110, 61) and the down arrow at (110, 71).
    const CRect frame(r.left - 1, r.top - 1, r.right + 13, r.bottom + 1);
    pDC->FillSolidRect(&frame, enabled ? palette.editFill : palette.disabledEditFill);
    CBrush edge(palette.editEdge);
    pDC->FrameRect(&frame, &edge);
    const bool pressed = dialog->IsPressed();
    // A control takes two consecutive item numbers, so the next control's must start at item + 2
    // or later. A disabled control shows image 0 for both arrows, whatever the mouse does.
    const bool upDown = !enabled || (dialog->GetHotItem() == item && pressed);
    const bool downDown = !enabled || (dialog->GetHotItem() == item + 1 && pressed);
    // The arrows sit in the strip right of the control, which the real edit window never covers.
    DrawTradeSpinImage(pDC, r.right, r.top + 1, TRUE, upDown ? 0 : 1);
    DrawTradeSpinImage(pDC, r.right, r.top + 11, FALSE, downDown ? 0 : 1);
}

CFont* SkinTextFont(int fontKind)
{
    TradeSkinResources* skin = GetTradeSkinResources();
    if (skin == nullptr)
        return nullptr;
    return fontKind == SkinTextLabel::kCaptionFont       ? &skin->captionFont
           : fontKind == SkinTextLabel::kSecondLabelFont ? &skin->secondLabelFont
                                                         : &skin->labelFont;
}

void DrawSkinText(CWnd* window, const SkinTextLabel& label)
{
    std::unique_ptr<CClientDC> clientDC;
    CDC* dc = label.pDC;
    if (dc == nullptr) {
        if (window == nullptr) {
            return;
        }
        // A DC made here is released by clientDC when the function returns; one passed in the
        // label stays the caller's.
        clientDC = std::make_unique<CClientDC>(window);
        dc = clientDC.get();
    }
    CFont* font = SkinTextFont(label.fontKind);
    CFont* previous = font != nullptr ? dc->SelectObject(font) : nullptr;
    dc->SetTextColor(label.colour);
    dc->SetBkMode(TRANSPARENT);
    // DrawText wants a rectangle it may change, and the label is const, hence the copy.
    CRect rect = label.rect;
    dc->DrawText(label.text, &rect,
                 DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | (label.leftAligned ? DT_LEFT : DT_CENTER));
    // The skin's font must not stay selected in the caller's DC, because the set can be released
    // while that DC lives on. The text colour and the transparent mode are not put back.
    if (previous != nullptr) {
        dc->SelectObject(previous);
    }
}

void FormatTradePrice(CWnd* edit, BOOL up, int digits, double step)
{
    if (edit == nullptr) {
        return;
    }
    CString text;
    edit->GetWindowText(text);
    double value = 0;
    // An empty edit stays empty on a step down. On a step up it becomes zero, not the step: "0.00"
    // with 2 digits.
    if (text.IsEmpty()) {
        if (!up) {
            return;
        }
    } else {
        value = pxr9::ui::LeadingNumber(text);
        // With a step of 0.01, "1.25" goes to "1.26" or "1.24". From zero, a step up writes the
        // step itself and a step down clears the edit.
        if (value != 0) {
            value += up ? step : -step;
        } else if (!up) {
            edit->SetWindowText(L"");
            return;
        } else {
            value = step;
        }
    }
    CString format;
    // The format is built first, since the number of decimals varies: 2 digits give "%.2f", the
    // doubled percent sign leaving a single one.
    format.Format(L"%%.%df", digits);
    CString result;
    result.Format(format.GetString(), value);
    edit->SetWindowText(result);
}
