/*
 * Runs the font chooser through a replaceable presenter and turns the result back into a LOGFONT.
 * DoModal passes the current font and colour as the starting values and takes over the presenter's
 * answers only on IDOK, so a later run starts from the last accepted choice. The default presenter
 * shows Qt's font chooser, then the colour chooser if CF_EFFECTS is set.
 */
#include "platform/gui/FontDialog.h"

#include "platform/core/Utf16Field.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/Wnd.h"

#include <QFontDialog>

#include <cmath>
#include <utility>

namespace pxr9::gui {
namespace {

// The record of a chosen Qt font: the face, the character height in pixels (negative, as a
// chosen font is given), the weight and the effects; the rest of `base` stays.
LOGFONTW LogFontOf(const QFont& font, LOGFONTW base)
{
    // Qt reports a pixel size of -1 for a font set in points, so the size is then converted at 96
    // dpi: 9 pt gives 9 * 96 / 72 = 12 pixels.
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    base.lfHeight = -pixels;
    // Only two weights come back: a demi-bold choice is recorded as 400.
    base.lfWeight = font.weight() >= QFont::Bold ? 700 : 400;
    base.lfItalic = font.italic() ? 1 : 0;
    base.lfUnderline = font.underline() ? 1 : 0;
    base.lfStrikeOut = font.strikeOut() ? 1 : 0;
    pxr9::core::SetFaceName(base, detail::ToCString(font.family()));
    return base;
}

int ShowQtChooser(const FontDialogRequest& request, LOGFONTW& font, COLORREF& color)
{
    CWnd* owner = CWnd::FromHandle(request.owner);
    QWidget* parent = owner != nullptr ? owner->GetWidget() : nullptr;
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, detail::MakeFont(request.initialFont), parent);
    if (!accepted)
        return IDCANCEL;
    font = LogFontOf(chosen, request.initialFont);
    // The starting colour stands unless the second chooser is accepted; cancelling that one keeps
    // the chosen font and still answers IDOK.
    color = request.initialColor;
    if ((request.flags & CF_EFFECTS) != 0) {
        CColorDialog colour(request.initialColor, CC_RGBINIT, owner);
        if (colour.DoModal() == IDOK)
            color = colour.GetColor();
    }
    return IDOK;
}

FontDialogPresenter& CurrentPresenter()
{
    static FontDialogPresenter presenter = ShowQtChooser;
    return presenter;
}

} // namespace

// The exchange installs the new presenter and saves the old one in a single step for the
// destructor to restore.
ScopedFontDialogPresenter::ScopedFontDialogPresenter(FontDialogPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

ScopedFontDialogPresenter::~ScopedFontDialogPresenter()
{
    CurrentPresenter() = std::move(m_previous);
}

} // namespace pxr9::gui

CFontDialog::CFontDialog(const LOGFONTW* lplfInitial, DWORD dwFlags, CDC* /*pdcPrinter*/, CWnd* pParentWnd)
    : m_flags(dwFlags), m_pParentWnd(pParentWnd)
{
    if (lplfInitial != nullptr)
        m_font = *lplfInitial;
}

INT_PTR CFontDialog::DoModal()
{
    const pxr9::gui::FontDialogRequest request{m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr, m_font,
                                               m_color, m_flags};
    // The presenter writes to copies, so whatever it leaves in them on a cancel never reaches the
    // members.
    LOGFONTW font = m_font;
    COLORREF color = m_color;
    const int result = pxr9::gui::CurrentPresenter()(request, font, color);
    if (result == IDOK) {
        m_font = font;
        m_color = color;
    }
    return result;
}

// Before any IDOK this gives the constructor's font, or an all-zero record if none was passed.
void CFontDialog::GetCurrentFont(LOGFONTW* lplf) const
{
    if (lplf != nullptr)
        *lplf = m_font;
}
