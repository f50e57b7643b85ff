#pragma once
// What the message centre shows, apart from its window: the list of push messages with their
// "new" marks and the read marks behind them, the placeholder entries, and the pages of the body
// pane. The window (CWebPageDlg1) puts the markup built here into its page.
//
// Every text that comes from the broker (titles, type texts, times, links) is escaped before it
// enters the page. A message's body keeps its markup, but only inside the body frame, which is
// sandboxed: it runs no script, sends no form and cannot move the page around it.
//
// UI thread only; plain logic (no Qt).

#include "platform/core/CString.h"
#include "web/MessageService.h"
#include "web/WebMsgItem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::web {

// Placeholder entries of the list.
enum MessageListLabel : int
{
    kLabelLoading = -1,   // the list is being fetched
    kLabelNoMessages = 0, // the list came back empty
    kLabelCleared = 6,    // the list was emptied
};

// Which set of labels the list uses: the interface language's.
enum class MessageScript
{
    Simplified,  // "zh"
    Traditional, // "tw"
    English,
};

// The labels' set for a language type (0 simplified Chinese, 1 traditional Chinese, 2 English).
[[nodiscard]] MessageScript MessageScriptOf(int languageType);

inline constexpr int kDefaultTitleMax = 18;
// Entries 1 to 120 react to clicks; later entries are listed only.
inline constexpr int kClickableEntries = 120;
// A list longer than this keeps its first messages only (a hostile reply cannot make the page
// unbounded).
inline constexpr std::size_t kMaxListedMessages = 500;

// The addresses the centre's page uses for its links and clicks (never fetched: the window cancels
// every navigation to them and acts on it).
inline constexpr const wchar_t* kCentreSentinel = L"https://pxr9.invalid/";
inline constexpr const wchar_t* kCentreCloseAddress = L"https://pxr9.invalid/close";
inline constexpr const wchar_t* kCentreBrowserAddress = L"https://pxr9.invalid/browser";
inline constexpr const wchar_t* kCentreCategoryPrefix = L"https://pxr9.invalid/category/";
inline constexpr const wchar_t* kCentreClickPrefix = L"https://pxr9.invalid/click/";

// The files of the message centre. White names the light theme's variants; the placeholder pages
// of the body also come in one file per interface language, named by the language's suffix
// ("_tr", "_en"; none for simplified Chinese) before the theme's.
struct MessageCentreFiles
{
    CString programFolder; // ends with '/'
    CString companyFolder; // ends with '/'
    bool white = false;
    CString languageSuffix;

    [[nodiscard]] CString ThemePage() const;     // company webdlg/WebPageDlg1.htm (_white.htm)
    [[nodiscard]] CString BodyTemplate() const;  // program webdlg/right_template.html (_white)
    [[nodiscard]] CString NoMessagePage() const; // company webdlg/right_noNews<language>.html (_white)
    [[nodiscard]] CString LoadingPage() const;   // company htmlpage/busy<language>.html (_white)
    [[nodiscard]] CString NewMark() const;       // company webdlg/images/new.png
    [[nodiscard]] CString ShownPage() const;     // program webdlg/WebPageDlg1.shown.html: the page on show
};

[[nodiscard]] CString MessageLabel(int code, MessageScript script);
// "【type】title", cut to titleMax characters and "..." when longer (not escaped).
[[nodiscard]] CString MessageListText(const WebMsgItem& message, int titleMax);
// The picture of the "new" mark, inline; empty when the picture is missing.
[[nodiscard]] CString NewMarkHtml(const MessageCentreFiles& files);

// The body template with the message's title and time (escaped) and its source in place of the
// markers: the content's markup, or the link (escaped) as a link when the message has one.
[[nodiscard]] CString FillBodyTemplate(const CString& bodyTemplate, const WebMsgItem& message);
// The body pane's frame showing the page text: sandboxed, the text inline.
[[nodiscard]] CString BodyFrameHtml(const CString& pageText);
// The page with the list and the body in place of its markers ("<!--QK_LIST-->", "<!--QK_BODY-->").
[[nodiscard]] CString ComposeCentrePage(const CString& themePage, const CString& listHtml, const CString& bodyHtml);
// Scripts that change the page on show in place, as a new page with the change would show it: the
// body pane's markup (BodyFrameHtml's), and entry n (1-based) of the list without its "new" mark.
[[nodiscard]] CString BodyChangeScript(const CString& bodyHtml);
[[nodiscard]] CString MarkGoneScript(int n);
// The page the centre shows when the theme page is missing.
[[nodiscard]] CString BuiltInCentrePage();

// A UTF-8 page file as text; nothing when it is missing, unreadable or larger than a page can be.
[[nodiscard]] std::optional<CString> ReadPageFile(const CString& path);

// The list of the message centre and its read marks.
class CMessageCentreList final
{
public:
    explicit CMessageCentreList(CMessageReadMarks marks) : m_marks(std::move(marks)) {}

    // The account's read marks, once (a later call with marks loaded keeps them).
    void LoadReadMarks(const CString& account);
    void SetTitleMax(int titleMax) { m_titleMax = titleMax >= 0 ? titleMax : kDefaultTitleMax; }
    [[nodiscard]] int TitleMax() const { return m_titleMax; }

    // The message to open when the next list arrives (0: the first); the list shows "loading".
    void Select(int id);
    // Drops the messages; the list shows the "cleared" entry.
    void Clear();
    // A list arrived. New messages get the "new" mark and their ids are written to the read marks
    // at once. The id text of the message to open (the selected one when listed, else the first);
    // nothing for an empty list, which shows the "no messages" entry.
    std::optional<std::string> TakeList(std::vector<WebMsgItem> messages);

    struct Click
    {
        bool handled = false; // entries past kClickableEntries do nothing
        std::string detailId; // the message whose detail to fetch; empty: show the no-message page
    };
    // Entry n (1-based) was clicked: its "new" mark goes.
    [[nodiscard]] Click OnClick(int n);

    // "<ul>...</ul>" for the list container; `now` is the time the placeholder entries show.
    [[nodiscard]] CString ListHtml(const CString& newMarkHtml, const CString& now, MessageScript script) const;

    [[nodiscard]] const std::vector<WebMsgItem>& Messages() const { return m_messages; }
    [[nodiscard]] const CString& ReadMarks() const { return m_readMarks; }

private:
    enum class State
    {
        Loading,
        NoMessages,
        Cleared,
        Listed,
    };

    CMessageReadMarks m_marks;
    CString m_account;
    bool m_marksLoaded = false;
    CString m_readMarks;
    int m_titleMax = kDefaultTitleMax;
    int m_selectedId = 0;
    State m_state = State::Cleared;
    std::vector<WebMsgItem> m_messages;
};

} // namespace pxr9::web
