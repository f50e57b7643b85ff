#pragma once
// A push button of the wizard, painted by itself in the wizard's palette (face, frame and caption;
// a darker face while pressed, a grey caption while disabled) instead of the desktop's button look.

#include "updater/wizard/WizardPalette.h"

#include "platform/gui/Button.h"

namespace pxr9::updater {

class WizardButton final : public CButton
{
public:
    explicit WizardButton(const WizardPalette& palette) : m_palette(palette) {}

    // An owner-drawn child button with the caption and control id.
    BOOL CreateButton(const CString& caption, CWnd* parent, UINT id);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    const WizardPalette& m_palette;
};

} // namespace pxr9::updater
