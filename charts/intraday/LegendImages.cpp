/*
 * Holds the legend check box pictures for both styles and hands out references to them.
 */
#include "charts/intraday/LegendImages.h"

#include "foundation/ConfigPaths.h"
#include "outside/widgetry/ImageObj.h"

namespace pxr9::intraday {

namespace {

constexpr int kWhiteImages = 1; // image folder kinds
constexpr int kDarkImages = 2;

struct CheckBoxes
{
    CheckBoxes()
    {
        white.SetImage(GetImgDir(kWhiteImages) + L"ZhiBiaoCheckBok.png", 2, CImageObj::kStacked, L"png");
        dark.SetImage(GetImgDir(kDarkImages) + L"ZhiBiaoCheckBok.png", 2, CImageObj::kStacked, L"png");
    }
    CImageObj white;
    CImageObj dark;
};

} // namespace

const CImageObj& LegendCheckBox(bool whiteStyle)
{
    // Constructed on the first call, which loads both styles together, so switching style later
    // needs no reload and returned references stay valid between calls.
    static const CheckBoxes images;
    return whiteStyle ? images.white : images.dark;
}

} // namespace pxr9::intraday
