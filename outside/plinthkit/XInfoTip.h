#pragma once
// CXInfoTip: a small pop-up tip that shows an icon and a line of text beside a point, above the
// other windows and without taking the focus. It is created hidden; Show places and shows it,
// Hide hides it. UI thread only.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CXInfoTip final : public CWnd
{
public:
    // Creates the hidden tip owned by the parent; FALSE when it cannot be made.
    BOOL Create(CWnd* pParentWnd);
    using CWnd::Create;
    // The icon drawn left of the text: the program's picture resource (img/res/<id>); a picture
    // that cannot be read leaves the tip without an icon.
    void SetIcon(UINT resourceId);
    // Shows the text with its top-left corner at the screen point.
    void Show(const CString& text, CPoint at);
    void Hide();

    [[nodiscard]] const CString& GetText() const { return m_text; }
    [[nodiscard]] bool HasIcon() const { return m_icon.GetSafeHandle() != nullptr; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    [[nodiscard]] CSize IconSize() const;

    CString m_text;
    CBitmap m_icon;
    CFont m_font;
};
