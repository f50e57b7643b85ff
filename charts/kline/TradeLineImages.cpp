/*
 * Draws the label frame and the settings icon from one shared set of pictures. Both drawing
 * functions fetch the set through Images(), which builds it on the first call and keeps it for the
 * life of the program, so a paint costs no file access after that.
 */
#include "charts/kline/TradeLineImages.h"

#include "foundation/ConfigPaths.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Bitmap.h"
#include "ui/PngImage.h"

#include <memory>

namespace pxr9::kline {

namespace {

constexpr int kCommonImages = 0; // image folder kinds
constexpr int kWhiteImages = 1;
constexpr int kDarkImages = 2;

std::unique_ptr<CBitmap> LoadFrame(int folder, const wchar_t* name)
{
    std::unique_ptr<CBitmap> picture;
    LoadImageFromFile(GetImgDir(folder) + name, picture);
    return picture;
}

struct LabelImages
{
    LabelImages()
        : whiteFrame(LoadFrame(kWhiteImages, L"KLineOrderFrame.png")),
          darkFrame(LoadFrame(kDarkImages, L"KLineOrderFrame.png")),
          whiteDragFrame(LoadFrame(kWhiteImages, L"KLineOrderFrameMove.png")),
          darkDragFrame(LoadFrame(kDarkImages, L"KLineOrderFrameMove.png"))
    {
        // The picture holds two states stacked; their order must match the index passed in
        // DrawLabelSettingsIcon, 0 for normal and 1 for hovered.
        settings.SetImage(GetImgDir(kCommonImages) + L"KLineOrderSet.png", 2, CImageObj::kStacked, L"png");
    }

    // The frames are stretched to the label, so they are plain pictures; the icon has two states.
    std::unique_ptr<CBitmap> whiteFrame;
    std::unique_ptr<CBitmap> darkFrame;
    std::unique_ptr<CBitmap> whiteDragFrame;
    std::unique_ptr<CBitmap> darkDragFrame;
    CImageObj settings;
};

const LabelImages& Images()
{
    // Built when first asked for rather than at program start, so the image folders are not needed
    // before a label is drawn.
    static const LabelImages images;
    return images;
}

} // namespace

void DrawLabelFrame(CDC& dc, const RECT& rect, bool whiteStyle, bool dragCopy)
{
    const LabelImages& images = Images();
    // Bound by reference: the set keeps ownership and the picture is lent for the one draw call.
    const std::unique_ptr<CBitmap>& frame = dragCopy ? (whiteStyle ? images.whiteDragFrame : images.darkDragFrame)
                                                     : (whiteStyle ? images.whiteFrame : images.darkFrame);
    DrawPngImageRect(&dc, frame.get(), rect.left, rect.top, rect.right, rect.bottom);
}

void DrawLabelSettingsIcon(CDC& dc, const RECT& rect, bool hovered)
{
    Images().settings.DrawPng(&dc, rect, hovered ? 1 : 0);
}

} // namespace pxr9::kline
