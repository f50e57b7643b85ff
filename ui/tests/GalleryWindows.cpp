/*
 * Paints the gallery's window, the backdrop behind its windowless controls and a sample order
 * dialog in the trade skin. The frame draws from the bottom up: window colour, section panels,
 * shared drawing, then the GIF if one is set. The dialog's work is split in two: OnInitDialog
 * creates the edits and buttons, and OnPaint draws the skin, the labels and the edits' borders, so
 * the coordinates in both have to agree.
 */
#include "ui/tests/GalleryWindows.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintDC.h"
#include "ui/GifPlayer.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PublicDraw.h"
#include "ui/TradeSkin.h"
#include "ui/tests/GalleryLayout.h"

namespace pxr9::ui::testing {

GalleryFrame::GalleryFrame(const GalleryPalette& palette) : m_palette(palette)
{
    m_titleFont.CreateFont(14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

void GalleryFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd reports the background as erased without drawing, so this fill is what clears
    // the window.
    dc.FillSolidRect(&client, m_palette.window);
    CFont* previous = dc.SelectObject(&m_titleFont);
    dc.SetBkMode(TRANSPARENT);
    for (const Section& section : kSections) {
        CRect panel = section.rect;
        dc.FillSolidRect(&panel, m_palette.panel);
        CBrush line(m_palette.line);
        // The frame follows the fill because the fill covers the whole rectangle, edges included.
        dc.FrameRect(&panel, &line);
        dc.FillSolidRect(panel.left + 1, panel.top + kTitleHeight, panel.Width() - 2, 1, m_palette.line);
        dc.SetTextColor(m_palette.dimText);
        CRect title(panel.left + 12, panel.top, panel.right - 12, panel.top + kTitleHeight);
        dc.DrawText(section.title, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // The title font leaves the DC before the shared drawing starts, so the member font is not
    // left selected when the DC is released.
    dc.SelectObject(previous);
    PaintShared(dc);
    if (gif != nullptr) {
        gif->DrawTarget(GetSafeHwnd(), &dc);
    }
}

void GalleryFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT record)
{
    // Set before the base class call, so that a menu measured there can replace the size; set
    // afterwards, it would overwrite the menu's answer.
    record->itemWidth = 150;
    record->itemHeight = 36;
    CWnd::OnMeasureItem(nIDCtl, record);
}

void GalleryFrame::PaintShared(CDC& dc)
{
    CDC strip;
    strip.CreateCompatibleDC(&dc);
    CBitmap* previous = strip.SelectObject(CPublicDraw::GetInstance()->GetIconStrip());
    const CRect icons = At(3, 330, 52, 128, 16);
    dc.TransparentBlt(icons.left, icons.top, 128, 16, &strip, 0, 0, 128, 16, RGB(255, 0, 255));
    // GDI lets a bitmap be selected into only one memory DC at a time, so the shared strip has to
    // be released here.
    strip.SelectObject(previous);
    // One row for each font kind, 24 apart and 22 high: kind 2 starts at 168. Even kinds take the
    // text colour, odd ones the accent.
    for (int kind = 0; kind < 6; ++kind) {
        PublicTextItem item;
        item.text = L"公共文字 Public text 2345.67";
        item.rect = At(3, 0, 120 + kind * 24, 420, 22);
        item.alignment = 1;
        item.fontKind = kind;
        DrawPublicText(item, kind % 2 == 0 ? m_palette.text : m_palette.accent, &dc);
    }
}

void Backdrop::OnPaint(int layerId, CDC* pDC)
{
    if (layerId == 0) {
        pDC->FillSolidRect(0, 0, size.cx, size.cy, colour);
    }
}

OrderDialog::OrderDialog() : IBaseSkinDialog(kTemplateId)
{
    DialogTemplate layout;
    layout.size = CSize(300, 250);
    layout.caption = L"下单 XAUUSD";
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
}

BOOL OrderDialog::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    const wchar_t* values[] = {L"1.00", L"2330.50", L"2368.00"};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 58, 92 and 126 and are 20 high. OnPaint repeats the formula for the
        // labels, so change both together.
        m_edits[i].Create(WS_CHILD | WS_VISIBLE, CRect(110, 58 + i * 34, 230, 78 + i * 34), this, 2000 + i);
        const SkinFramePalette& skin = CurrentSkinFramePalette();
        m_edits[i].SetColors(skin.editFill, IsLightTheme() ? RGB(30, 30, 30) : skin.captionText, skin.editFill);
        m_edits[i].SetWindowText(values[i]);
    }
    const wchar_t* captions[] = {L"买入 Buy", L"卖出 Sell"};
    const COLORREF fills[] = {RGB(214, 62, 62), RGB(38, 160, 90)};
    for (int i = 0; i < 2; ++i) {
        // The buttons span 24 to 144 and 156 to 276, which leaves 24 on either side of the 300
        // wide dialog.
        m_buttons[i].Create(captions[i], CRect(24 + i * 132, 196, 144 + i * 132, 228), this, 2010 + i, WM_USER + 1);
        m_buttons[i].m_crBk = fills[i];
        m_buttons[i].m_crText = RGB(255, 255, 255);
    }
    return TRUE;
}

void OrderDialog::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDC, so it is destroyed first, while the paint DC it was built on still
    // exists.
    CMemDCLy dc(&paintDC, client);
    const SkinFramePalette& skin = CurrentSkinFramePalette();
    DrawSkinFrame(this, &dc, skin.body, TRUE);
    const wchar_t* labels[] = {L"手数 Volume", L"止损 Stop loss", L"止盈 Take profit"};
    for (int i = 0; i < 3; ++i) {
        SkinTextLabel label;
        label.text = labels[i];
        label.rect = CRect(20, 58 + i * 34, 104, 78 + i * 34);
        label.colour = IsLightTheme() ? RGB(60, 66, 76) : skin.captionText;
        label.pDC = &dc;
        label.leftAligned = TRUE;
        DrawSkinText(this, label);
        // The last argument runs 1, 3, 5 for the three edits.
        DrawCtrlBorder(this, &m_edits[i], &dc, 1 + 2 * i);
    }
    SkinTextLabel price;
    price.text = L"XAUUSD  2345.67 / 2346.02";
    price.rect = CRect(20, 26, 280, 42);
    price.colour = IsLightTheme() ? RGB(50, 73, 165) : RGB(255, 196, 64);
    price.pDC = &dc;
    price.fontKind = SkinTextLabel::kCaptionFont;
    price.leftAligned = TRUE;
    DrawSkinText(this, price);
}

} // namespace pxr9::ui::testing
