#pragma once
// The look of the shell dialogs' push buttons: the three-state button picture of the user's style
// (normal, hover, pressed), with the caption in the dialog's font and the theme's dialog text colour
// over the theme's dialog background. UI thread.

class CFont;
class CPngButtonEx;

namespace pxr9::app {

// The picture of the white style's buttons and of the dark style's.
inline constexpr unsigned kWhiteStyleButtonPicture = 640;
inline constexpr unsigned kDarkStyleButtonPicture = 645;
// The pictures of a question's second button (the exit question's cancel), white and dark style.
inline constexpr unsigned kWhiteStyleSecondButtonPicture = 641;
inline constexpr unsigned kDarkStyleSecondButtonPicture = 644;

void SkinDialogButton(CPngButtonEx& button, CFont* font, unsigned whitePicture = kWhiteStyleButtonPicture,
                      unsigned darkPicture = kDarkStyleButtonPicture);

} // namespace pxr9::app
