/*
 * Shows the colour chooser through a replaceable presenter, with Qt's dialog as the default.
 * DoModal builds the request, calls the current presenter and takes over the colour on IDOK.
 */
#include "platform/gui/ColorDialog.h"

#include "platform/gui/DialogTypes.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Wnd.h"

#include <QColorDialog>

#include <memory>
#include <utility>

namespace pxr9::gui {
namespace {

int ShowQtChooser(const ColorDialogRequest& request, COLORREF& chosen)
{
    CWnd* owner = CWnd::FromHandle(request.owner);
    QWidget* parent = owner != nullptr ? owner->GetWidget() : nullptr;
    const QColor initial(GetRValue(request.initial), GetGValue(request.initial), GetBValue(request.initial));
    const auto dialog = std::make_unique<QColorDialog>(initial, parent);
    const pxr9::gui::detail::OwnedNestedLoop loop(request.owner, *dialog);
    // An accepted choice still counts as cancelled when the owner went away while the dialog's
    // loop ran.
    if (dialog->exec() != QDialog::Accepted || loop.OwnerGone()) {
        return IDCANCEL;
    }
    const QColor colour = dialog->selectedColor();
    chosen = RGB(colour.red(), colour.green(), colour.blue());
    return IDOK;
}

// Holds the one presenter for the process, returned by reference so the scoped class can swap it.
ColorDialogPresenter& CurrentPresenter()
{
    static ColorDialogPresenter presenter = ShowQtChooser;
    return presenter;
}

} // namespace

ScopedColorDialogPresenter::ScopedColorDialogPresenter(ColorDialogPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

ScopedColorDialogPresenter::~ScopedColorDialogPresenter()
{
    // Nested scopes must end in reverse order, or an outer presenter would be put back too early.
    CurrentPresenter() = std::move(m_previous);
}

} // namespace pxr9::gui

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_color((dwFlags & CC_RGBINIT) != 0 ? clrInit : RGB(0, 0, 0)), m_pParentWnd(pParentWnd)
{
}

INT_PTR CColorDialog::DoModal()
{
    const pxr9::gui::ColorDialogRequest request{m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr,
                                                m_color};
    // A separate copy, so whatever a presenter writes before answering IDCANCEL does not reach
    // m_color.
    COLORREF chosen = m_color;
    const int result = pxr9::gui::CurrentPresenter()(request, chosen);
    if (result == IDOK) {
        m_color = chosen;
    }
    return result;
}
