#pragma once
// The process-wide skin of the trade dialogs (image strips, fonts, bitmaps), loaded when the
// trading module starts and released when it ends (and again at exit), and the drawing and
// set-up helpers the skinned dialogs share: the frame, the framed edit box with spin arrows,
// labels in three fonts and the price stepper.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <map>
#include <memory>

class CDC;
class CWnd;
class IBaseSkinDialog;

struct TradeSkinResources
{
    CBitmap closeImages; // three 16-pixel images (normal, hot, pressed), white transparent
    CBitmap upArrows;    // two 12 x 10 images (pressed or disabled, normal), black transparent
    CBitmap downArrows;
    CFont captionFont;
    CFont labelFont;
    CFont secondLabelFont;
    CFont numberFont;
    std::map<UINT, std::unique_ptr<CBitmap>> bitmaps; // for the derived dialogs, by resource id
};

void LoadTradeSkinResources();
void ReleaseTradeSkinResources();
// The loaded resources; null outside the trading module's life.
[[nodiscard]] TradeSkinResources* GetTradeSkinResources();

// One label of DrawSkinText.
struct SkinTextLabel
{
    static constexpr int kCaptionFont = 1;
    static constexpr int kSecondLabelFont = 2; // any other kind: the label font

    CString text;
    CRect rect;
    COLORREF colour = RGB(0, 0, 0);
    CDC* pDC = nullptr; // none: a client DC of the window
    int fontKind = 0;
    BOOL leftAligned = FALSE;
};

// The colours of the skinned frames in the current theme.
struct SkinFramePalette
{
    COLORREF body;
    COLORREF border;
    COLORREF captionBand;
    COLORREF captionText;
    COLORREF panel;
    COLORREF panelEdge;
    COLORREF editFill;
    COLORREF disabledEditFill;
    COLORREF editEdge;
};
[[nodiscard]] const SkinFramePalette& CurrentSkinFramePalette();

// The dialog's frame: body in `background`, border, caption band with the window text, close
// button, inner panel.
void DrawSkinFrame(IBaseSkinDialog* dialog, CDC* pDC, COLORREF background, BOOL innerPanel);
// The frame and spin arrows of one edit control, the arrows pressed when the dialog's hot item is
// `item` (up) or `item` + 1 (down); nothing for a missing or hidden control.
void DrawCtrlBorder(IBaseSkinDialog* dialog, CWnd* control, CDC* pDC, int item);
void DrawTradeSpinImage(CDC* pDC, int x, int y, BOOL up, int imageIndex);
void DrawSkinText(CWnd* window, const SkinTextLabel& label);
// The font DrawSkinText draws a label of the kind in; null outside the trading module's life.
[[nodiscard]] CFont* SkinTextFont(int fontKind);
// Steps the number in the edit up or down by `step` and writes it back with `digits` decimals.
void FormatTradePrice(CWnd* edit, BOOL up, int digits, double step);
