#pragma once
// CNewPopDlg: the notice pop-up, a small dark toast of 300 x 165 in the lower right corner of the
// work area that shows one pushed notice: its title, the first lines of its text (or its link) and
// a button that opens the details: the link in the desktop's browser, or else the notice page of
// the message centre. The button then closes the pop-up, which only hides it: the notice pop-ups
// (NoticePopups.h) keep it and show the next notice in it. Made and owned by NoticePopups; UI
// thread only.

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "trading/PushNotice.h"

#include <functional>
#include <optional>
#include <vector>

class CNewPopDlg final : public CDialog, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kTemplateId = 585;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 165;

    // `showNoticePage` shows the message centre's page of a notice id (a notice without a link).
    explicit CNewPopDlg(std::function<void(int noticeId)> showNoticePage);

    BOOL CreateHidden();
    BOOL OnInitDialog() override;

    // Shows the notice: text, top-most, in the bottom right corner of the work area. `languageType`
    // (the interface language) chooses the button's label.
    void SetNotice(const PushNotice& notice, const CString& caption, int languageType);

    [[nodiscard]] DWORD ShownTick() const { return m_dwShownTick; }
    [[nodiscard]] const CString& BodyText() const { return m_strBodyText; }
    [[nodiscard]] const CString& LinkLabel() const { return m_strLinkLabel; }
    [[nodiscard]] static CRect ButtonRect() { return {214, 110, 285, 132}; }
    // IPaintedTexts: the button's label, the pop-up's own text (the notice's title and body are
    // the broker's, in whatever language it wrote them).
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    // The texts as drawn, worked out once per notice (the pop-up's width never changes): the
    // start of the title its box can show and the body's lines.
    struct NoticeLayout
    {
        CString title;
        std::vector<CString> lines;
    };

    [[nodiscard]] NoticeLayout LayOut(CDC& dc);
    void OpenDetails();
    void PlaceInCorner();

    std::function<void(int)> m_showNoticePage;
    int m_nNoticeId = 0;
    CString m_strTitle;
    CString m_strBodyText;
    CString m_strDate;
    CString m_strLinkLabel;
    CString m_strLink;
    DWORD m_dwShownTick = 0;
    std::optional<NoticeLayout> m_layout;
    CFont m_titleFont;
    CFont m_textFont;
};
