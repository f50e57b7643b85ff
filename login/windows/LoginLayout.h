#pragma once
// The login window's layout: a table of 30 rectangles in client coordinates worked out from the
// client size, whose index is the region number of hit testing, and the two input frames. Plain
// arithmetic without Qt, so the window only reads it.

#include "platform/core/Geometry.h"

#include <array>

namespace pxr9::login::windows {

class LoginLayout
{
public:
    static constexpr int kRegionCount = 30;
    enum Region : int
    {
        kNone = -1,
        kMinimize = 0,
        kClose = 1,
        kLanguage = 2, // the language button that opens the language chooser
        kAccountLabel = 9,
        kPasswordLabel = 10,
        kAccountBox = 11,
        kPasswordEdit = 12,
        kRemember = 13,
        kLoginButton = 14,
        kStatus = 15,
        kRegisterDemo = 19,
        kRegisterReal = 20,
        kForgotPassword = 21,
        kBanner = 23,
        kPanelSwitch = 24,
        kQrTitle = 25,
        kQrPicture = 26,
        kQrDownloadIcon = 27,
        kQrDownloadText = 28,
        kQrOverlay = 29,
    };

    // Fills the table from the client width and height.
    void Layout(int width, int height);
    [[nodiscard]] const CRect& Rect(int region) const { return m_rects.at(static_cast<std::size_t>(region)); }
    [[nodiscard]] const CRect& AccountFrame() const { return m_accountFrame; }
    [[nodiscard]] const CRect& PasswordFrame() const { return m_passwordFrame; }
    // The first region, in table order, that holds the point (regions 4, 17 and 18 count as the
    // banner); kNone when none does.
    [[nodiscard]] int HitTest(const CPoint& point) const;

private:
    std::array<CRect, kRegionCount> m_rects{};
    CRect m_accountFrame{163, 143, 487, 185};
    CRect m_passwordFrame{165, 202, 485, 240};
};

} // namespace pxr9::login::windows
