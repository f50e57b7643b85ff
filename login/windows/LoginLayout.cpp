/*
 * Works out where each part of the window lies and then tells which part a point falls on. Layout
 * has to run first, and again whenever the client size changes, since HitTest reads only the
 * stored table. Rectangles built from the width or height move with it, while the others keep
 * fixed coordinates.
 */
#include "login/windows/LoginLayout.h"

namespace pxr9::login::windows {

void LoginLayout::Layout(int width, int height)
{
    // Slots not assigned below stay empty rectangles, which hold no point.
    m_rects.fill(CRect());
    m_rects[kMinimize] = CRect(width - 77, 8, width - 43, 42);
    m_rects[kClose] = CRect(width - 43, 8, width - 9, 42);
    m_rects[kLanguage] = CRect(width - 157, 13, width - 82, 37);
    m_rects[kAccountLabel] = CRect(130, 151, 150, 174);
    m_rects[kPasswordLabel] = CRect(130, 210, 150, 233);
    m_rects[kAccountBox] = CRect(166, 149, 484, 174);
    m_rects[kPasswordEdit] = CRect(170, 208, 470, 233);
    m_rects[kRemember] = CRect(166, 252, 256, 268);
    m_rects[kLoginButton] = CRect(165, 279, 485, 329);
    // Centres a strip 450 wide: a width of 654 gives 102, so it spans 102 to 552.
    const int statusLeft = (width - 450) / 2;
    m_rects[kStatus] = CRect(statusLeft, 336, statusLeft + 450, 360);
    m_rects[kRegisterDemo] = CRect(195, 366, 255, 386);
    m_rects[kRegisterReal] = CRect(390, 366, 450, 386);
    m_rects[kForgotPassword] = CRect(494, 212, 579, 242);
    m_rects[kBanner] = CRect(7, 60, 647, 120);
    m_rects[kPanelSwitch] = CRect(width - 81, height - 81, width - 7, height - 7);
    m_rects[kQrTitle] = CRect(260, 138, 400, 163);
    m_rects[kQrPicture] = CRect(250, 165, 385, 300);
    m_rects[kQrDownloadIcon] = CRect(237, 305, 273, 341);
    m_rects[kQrDownloadText] = CRect(216, 313, 346, 338);
    m_rects[kQrOverlay] = CRect(250, 165, 385, 300);
}

int LoginLayout::HitTest(const CPoint& point) const
{
    // Rectangles overlap, so the lowest index wins: (300, 155) lies in kAccountBox and kQrTitle
    // and gives kAccountBox.
    for (int region = 0; region < kRegionCount; ++region) {
        if (!m_rects[static_cast<std::size_t>(region)].PtInRect(point))
            continue;
        if (region == 4 || region == 17 || region == 18)
            return kBanner;
        return region;
    }
    return kNone;
}

} // namespace pxr9::login::windows
