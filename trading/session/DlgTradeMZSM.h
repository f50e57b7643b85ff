#pragma once
// CDlgTradeMZSM: the statement of risk the trader accepts before a fast way of trading (one-click
// or double-click orders, the quick close) is switched on. Each caller builds it on its stack and
// runs it modally; IDOK means accepted, and then the "do not show again" box is kept as the
// risk-notice flag of the user's habits (written with the next configuration save). Callers other
// than the trade settings skip the dialog while that flag is set. UI thread.
//
// The statement is the installation's page "htmlpage/DisclaimerTrade[_tr|_en|_vi][_white].html" of
// the company folder, shown in the embedded browser over the theme's background picture. The
// browser is built apart from the trading session (only the program loads it), so the program hands
// the dialog a page maker at start; without one the dialog shows the statement's text instead.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <functional>
#include <memory>

// The page view of the statement.
class IStatementPage
{
public:
    virtual ~IStatementPage() = default;
    // Opens the local page at the full path.
    virtual void Navigate(const CString& path) = 0;
    // Places the view in the dialog's client area.
    virtual void Place(const CRect& rect) = 0;
    // The page opened last (empty before the first).
    [[nodiscard]] virtual CString Location() const = 0;
    // True while the page is loading.
    [[nodiscard]] virtual bool IsLoading() const = 0;
};

// Makes the page view as a child of the dialog with the control id.
using StatementPageMaker = std::function<std::unique_ptr<IStatementPage>(CWnd& dialog, UINT id)>;

class CDlgTradeMZSM final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 232;
    static constexpr UINT kNotAgainId = 1003;
    static constexpr UINT kPageId = 2010;
    static constexpr UINT kButtonId = 110001;
    // Posted by the agree and decline buttons to the dialog.
    static constexpr UINT WM_AGREE_CLICK = WM_USER + 501;
    static constexpr UINT WM_DECLINE_CLICK = WM_USER + 502;
    static constexpr CSize kSize{650, 550};

    CDlgTradeMZSM();
    ~CDlgTradeMZSM() override;
    CDlgTradeMZSM(const CDlgTradeMZSM&) = delete;
    CDlgTradeMZSM& operator=(const CDlgTradeMZSM&) = delete;

    // The program's page maker (empty: the statement shows as text).
    static void SetPageMaker(StatementPageMaker maker);
    // The full path of the page for the current language and theme.
    [[nodiscard]] static CString PagePath();

    [[nodiscard]] IStatementPage* Page() const { return m_page.get(); }
    [[nodiscard]] bool HasBackground() const { return m_background.GetSafeHandle() != nullptr; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnDestroy() override;

private:
    void LoadBackground();
    void LoadPage();
    void ApplySkin();
    void Layout(int width, int height);
    [[nodiscard]] CRect PageRect() const;

    std::unique_ptr<IStatementPage> m_page;
    CBitmap m_background;
    CPngButtonEx m_agree;
    CPngButtonEx m_decline;
    CButton m_notAgain;
    CFont m_font;
    CFont m_titleFont;
};

namespace pxr9::trading::session {

// Asks for the statement of risk unless the trader chose not to be asked again: true when fast
// trading may be switched on.
[[nodiscard]] bool ConfirmFastTrading();

} // namespace pxr9::trading::session
