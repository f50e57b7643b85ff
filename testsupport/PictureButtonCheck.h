#pragma once
// Which picture a picture button shows: its face compared with the face of a button of the same size,
// caption, font and colours made with that picture, painted the same way. A test so sees what the user sees,
// whichever way the button was given its picture.

#include "platform/gui/Screenshot.h"
#include "ui/PngButtonEx.h"

#include <QImage>

namespace pxr9::ui::testing {

// Whether the button (neither hovered nor pressed) shows the normal state picture of the PNG
// resource; false when the resource has no picture.
[[nodiscard]] inline bool ShowsPicture(CPngButtonEx& button, UINT resource)
{
    CRect client;
    button.GetClientRect(&client);
    CWnd host;
    host.CreateEx(0, nullptr, L"picture", WS_POPUP | WS_VISIBLE, client, nullptr, 0);
    CString caption;
    button.GetWindowText(caption);
    CPngButtonEx reference;
    reference.Create(caption, client, &host, 1, 0);
    reference.m_crBk = button.m_crBk;
    reference.m_crText = button.m_crText;
    reference.m_pFont = button.m_pFont;
    reference.SetImageResource(resource, 3);
    const bool hasPicture = reference.m_image.HasImage();
    button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    reference.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const QImage shown = pxr9::gui::GrabWindow(button).convertToFormat(QImage::Format_RGB32);
    const QImage expected = pxr9::gui::GrabWindow(reference).convertToFormat(QImage::Format_RGB32);
    reference.DestroyWindow();
    host.DestroyWindow();
    return hasPicture && !shown.isNull() && shown == expected;
}

} // namespace pxr9::ui::testing
