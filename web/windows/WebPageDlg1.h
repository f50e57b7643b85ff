#pragma once
// CWebPageDlg1: the message centre, where the user reads the broker's push messages: the list on
// the left, the body of the chosen message on the right. It lives hidden for the whole session and
// is shown by ShowMessageCenterDlg (NoticeDialogTable.h), which asks the push-message client for the
// list; the client posts the list and each asked-for detail back here.
//
// The page is the theme's page of the company folder (webdlg/WebPageDlg1.htm or _white.htm, built
// in when missing) with the list and the body put in at its markers; it is written to
// webdlg/WebPageDlg1.shown.html of the program folder and shown again after each change of the
// list; a click and an arriving body change the page on show in place. Clicks on
// the page's entries and links come back as navigations to the sentinel addresses of
// MessageCentre.h, which the window cancels and acts on. UI thread only.

#include "platform/browser/Explorer.h"
#include "platform/gui/Dialog.h"
#include "web/MessageCentre.h"

#include <functional>

namespace pxr9::web {

class CPushSystem;

class CWebPageDlg1 final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 584;
    static constexpr UINT kPageId = 2001;
    static constexpr UINT kCaptionText = 12533;
    // The change kinds of WM_DATA_NOTIFY the centre acts on.
    static constexpr WPARAM kNotifyRefetch = 40;

    // `showCentre` shows the centre again for no particular message (ShowMessageCenterDlg with 0).
    explicit CWebPageDlg1(std::function<void()> showCentre);
    ~CWebPageDlg1() override;

    // Creates the hidden window (modeless, no parent).
    BOOL CreateHidden();
    BOOL OnInitDialog() override;

    // The push-message client that fetches the details of the listed messages.
    void SetPushClient(CPushSystem* client) { m_push = client; }

    void LoadReadMarks();
    // The message to open once the list arrives; the list and the body show "loading".
    void SelectMessage(int id);
    void RefreshLanguage();
    // A centre hidden through a language change takes the current language before it shows again.
    void TakeCurrentLanguage();
    // The theme's page again (after a theme change).
    void SetLeftLoading();
    void ClearMessageList();
    // Entry n of the list (1-based) was clicked.
    void OnListItemClick(int n);
    // The body pane: a message (or none, then the no-message page when noMessage is set, else the
    // loading page).
    void ShowMessageBody(const WebMsgItem* message, bool noMessage);

    // A navigation of the page: true when it was one of the centre's own addresses or a web
    // address (then it is cancelled and acted on); false lets a local page load.
    bool HandlePageAddress(const CString& url);

    [[nodiscard]] const CMessageCentreList& List() const { return m_list; }
    [[nodiscard]] MessageScript Script() const { return m_script; }
    [[nodiscard]] const CString& ShownPage() const { return m_shownPage; }
    [[nodiscard]] CExplorer& Page() { return m_explorer; }

protected:
    void OnClose() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    class CentreExplorer final : public CExplorer
    {
    public:
        explicit CentreExplorer(CWebPageDlg1& owner) : m_owner(owner) {}

    protected:
        void OnBeforeNavigate2(LPCTSTR url, DWORD flags, LPCTSTR frame, BOOL* cancel) override;

    private:
        CWebPageDlg1& m_owner;
    };

    void OnListArrived(WPARAM count, LPARAM envelope);
    void OnDetailArrived(WPARAM read, LPARAM record);
    void OnDataNotify(WPARAM kind);
    void ReadTitleMax();
    [[nodiscard]] MessageCentreFiles Files() const;
    // The body pane's markup for a message (or none: the no-message page when noMessage is set,
    // else the loading page); false, and the body stays, when the message's template is missing.
    bool TakeBody(const WebMsgItem* message, bool noMessage);
    // Puts the list and the body into the theme's page and shows it: by loading it, or, when the
    // view shows that page already and `inPlace` names the change, by that script (so the list
    // keeps its scroll position and nothing flashes).
    void Render(const CString& inPlace = CString());

    std::function<void()> m_showCentre;
    CentreExplorer m_explorer{*this};
    CMessageCentreList m_list;
    MessageScript m_script = MessageScript::Simplified;
    CPushSystem* m_push = nullptr;
    CString m_bodyHtml;
    CString m_shownPage;
};

} // namespace pxr9::web
