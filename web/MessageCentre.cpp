/*
 * Keeps the message list and its read marks, and composes the page that shows them.
 * CMessageCentreList moves between loading, listed, empty and cleared states: Select or Clear sets
 * one, TakeList takes the fetched messages and names the one to open, and ListHtml renders
 * whichever state holds. The free functions fill the page templates by replacing markers, and
 * build small scripts that change a page already shown. The ButtonList numbers written by ListHtml
 * tie the page to OnClick and MarkGoneScript, so all three must count from 1.
 */
#include "web/MessageCentre.h"

#include "foundation/Base64.h"
#include "foundation/HtmlText.h"
#include "foundation/TextConvert.h"
#include "platform/core/FileBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>

namespace pxr9::web {
namespace {

constexpr std::uintmax_t kMaxPageBytes = 4 * 1024 * 1024;

CString Escaped(const CString& text)
{
    return CString(foundation::EscapeHtml(text.GetString()).c_str());
}

// Converts before escaping, since the escaping works on wide text.
CString EscapedUtf8(const std::string& text)
{
    return Escaped(::Utf8StringToCString(text));
}

CString Themed(const CString& folder, const CString& name, const wchar_t* extension, bool white)
{
    return folder + name + (white ? L"_white" : L"") + extension;
}

// Takes the text by value, so the caller's template stays unchanged and can be filled again.
CString ReplaceAll(CString text, const wchar_t* marker, const CString& value)
{
    text.Replace(marker, value);
    return text;
}

// A page or picture file's bytes; nothing when it is missing, unreadable or larger than one can be.
std::optional<std::string> ReadSmallFile(const CString& path)
{
    return core::ReadFileBytes(path, kMaxPageBytes);
}

// Text that does not start with a number gives 0, and a number too large is clamped to the 64-bit
// limit rather than wrapped.
std::int64_t IdOf(const std::string& idText)
{
    return std::strtoll(idText.c_str(), nullptr, 10);
}

// The text as a script's string literal: quoted, with every character that could end it or the
// line, or open a tag, written as an escape.
CString ScriptString(const CString& text)
{
    std::wstring literal = L"\"";
    for (const wchar_t c : std::wstring_view(text.GetString())) {
        // A backslash or quote needs only a backslash before it; left bare, the quote would end
        // the literal and the backslash would swallow the next character.
        if (c == L'\\' || c == L'"') {
            literal += L'\\';
            literal += c;
        } else if (c < 0x20 || c == L'<' || c == L'>' || c == 0x2028 || c == 0x2029) {
            wchar_t escape[8] = {};
            std::swprintf(escape, std::size(escape), L"\\u%04x", static_cast<unsigned>(c));
            literal += escape;
        } else {
            literal += c;
        }
    }
    literal += L'"';
    return CString(literal.c_str());
}

} // namespace

CString MessageCentreFiles::ThemePage() const
{
    return Themed(companyFolder, L"webdlg/WebPageDlg1", L".htm", white);
}

CString MessageCentreFiles::BodyTemplate() const
{
    // Taken from the program folder, unlike the theme page and the placeholder pages, which come
    // from the company folder.
    return Themed(programFolder, L"webdlg/right_template", L".html", white);
}

CString MessageCentreFiles::NoMessagePage() const
{
    return Themed(companyFolder, L"webdlg/right_noNews" + languageSuffix, L".html", white);
}

CString MessageCentreFiles::LoadingPage() const
{
    return Themed(companyFolder, L"htmlpage/busy" + languageSuffix, L".html", white);
}

CString MessageCentreFiles::NewMark() const
{
    return companyFolder + L"webdlg/images/new.png";
}

CString MessageCentreFiles::ShownPage() const
{
    // Has no "_white" form, so both themes share this one path.
    return programFolder + L"webdlg/WebPageDlg1.shown.html";
}

MessageScript MessageScriptOf(int languageType)
{
    switch (languageType) {
    case 0:
        return MessageScript::Simplified;
    case 1:
        return MessageScript::Traditional;
    default:
        return MessageScript::English;
    }
}

CString MessageLabel(int code, MessageScript script)
{
    struct Label
    {
        int code;
        const wchar_t* simplified;
        const wchar_t* traditional;
        const wchar_t* english;
    };
    static constexpr Label kLabels[] = {
        {kLabelLoading, L" \u6B63\u5728\u52A0\u8F7D\u6D88\u606F\uFF0C\u8BF7\u7A0D\u540E... ", // 正在加载消息，请稍后...
         L" \u6B63\u5728\u52A0\u8F7D\u6D88\u606F\uFF0C\u8BF7\u7A0D\u540E... ", L" Loading messages, please wait... "},
        {kLabelNoMessages,
         L"\u3010\u76EE\u524D\u6CA1\u6709\u516C\u544A\u6216\u6D88\u606F\u3011", // 【目前没有公告或消息】
         L"\u3010\u76EE\u524D\u6C92\u6709\u516C\u544A\u6216\u6D88\u606F\u3011", // 【目前沒有公告或消息】
         L"[No notices or messages]"},
        {kLabelCleared, L"\u3010\u4E92\u52A8\u63D0\u9192\u3011", // 【互动提醒】
         L"\u3010\u4E92\u52D5\u63D0\u9192\u3011",                // 【互動提醒】
         L"[Reminders]"},
    };
    for (const Label& label : kLabels) {
        if (label.code != code)
            continue;
        switch (script) {
        case MessageScript::Simplified:
            return label.simplified;
        case MessageScript::Traditional:
            return label.traditional;
        case MessageScript::English:
            return label.english;
        }
    }
    // An unknown code gives an empty label.
    return {};
}

CString MessageListText(const WebMsgItem& message, int titleMax)
{
    CString text =
        L"\u3010" + ::Utf8StringToCString(message.typeText) + L"\u3011" + ::Utf8StringToCString(message.title);
    // The limit counts the brackets and the type text too, but not the dots: with titleMax 10, a
    // text of 12 characters becomes 10 plus "...", 13 in all.
    if (text.GetLength() > titleMax)
        text = text.Left(titleMax) + L"...";
    return text;
}

CString NewMarkHtml(const MessageCentreFiles& files)
{
    // Inline: a local page reaches no other local file.
    const std::optional<std::string> picture = ReadSmallFile(files.NewMark());
    // Without a picture the mark is empty text; the entry is still rendered as unread, with
    // nothing inside its mark element.
    if (!picture || picture->empty())
        return {};
    const int length = static_cast<int>(picture->size());
    // Four characters for each started group of three bytes, plus a terminator: 10 bytes need 4 *
    // 4 + 1 = 17.
    std::wstring base64(4 * ((picture->size() + 2) / 3) + 1, L'\0');
    const int written = Base64Encode(reinterpret_cast<const unsigned char*>(picture->data()), length, base64.data());
    // Cuts off the terminator and unused space. A negative count is raised to 0 first, because as
    // an unsigned size it would ask for a huge string.
    base64.resize(static_cast<std::size_t>(std::max(written, 0)));
    return L"<img src=\"data:image/png;base64," + CString(base64.c_str()) + L"\" alt=\"\">";
}

CString FillBodyTemplate(const CString& bodyTemplate, const WebMsgItem& message)
{
    CString source;
    // A link takes precedence over the content. It is escaped because it lands both in an
    // attribute and in text, whereas the content is HTML itself and goes in as it stands.
    if (!message.link.empty()) {
        const CString link = EscapedUtf8(message.link);
        source = L"<a href=\"" + link + L"\">" + link + L"</a>";
    } else {
        source = ::Utf8StringToCString(message.content);
    }
    CString page = ReplaceAll(bodyTemplate, L"<!--QK_TITLE-->", EscapedUtf8(message.title));
    page = ReplaceAll(page, L"<!--QK_DATETIME-->", EscapedUtf8(message.timeText));
    // The content goes in last, so marker text inside it is not filled in by the earlier
    // replacements.
    return ReplaceAll(page, L"<!--QK_CONTENT-->", source);
}

// The page becomes the value of the srcdoc attribute, so it is escaped as a whole, including
// markup that was escaped before; the browser undoes this one layer and then parses the page.
CString BodyFrameHtml(const CString& pageText)
{
    // An empty sandbox list: no script, no form, no plug-in, no move of the page around it.
    return L"<iframe id=\"mainiframe\" name=\"mainiframe\" sandbox=\"\" width=\"100%\" height=\"540\" "
           L"frameborder=\"0\" marginheight=\"0\" marginwidth=\"0\" srcdoc=\"" +
           Escaped(pageText) + L"\"></iframe>";
}

CString ComposeCentrePage(const CString& themePage, const CString& listHtml, const CString& bodyHtml)
{
    // The list first: its texts are escaped, so it cannot hold the body's marker.
    return ReplaceAll(ReplaceAll(themePage, L"<!--QK_LIST-->", listHtml), L"<!--QK_BODY-->", bodyHtml);
}

// Swaps the body in place, so the list beside it keeps its scroll position. A page without a
// qk_right element is left alone.
CString BodyChangeScript(const CString& bodyHtml)
{
    return L"(function(){var b=document.getElementById('qk_right');if(b)b.innerHTML=" + ScriptString(bodyHtml) +
           L";})();";
}

// Here n is the entry's number in ListHtml: 3 finds ButtonList3 and removes its first <i>, the
// element holding the new mark. An entry that is absent or already without a mark changes nothing.
CString MarkGoneScript(int n)
{
    CString script;
    script.Format(L"(function(){var e=document.getElementById('ButtonList%d');var m=e?e.querySelector('i'):null;"
                  L"if(m)m.remove();})();",
                  n);
    return script;
}

// Holds what the other functions rely on: the list and body markers for ComposeCentrePage, and the
// qk_right element for BodyChangeScript. Its click handler finds the nearest element whose id
// starts with "Button" and navigates to an address ending in that id, such as ButtonList3.
CString BuiltInCentrePage()
{
    return L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
           L"body{margin:0;background:#1a1a1a;color:#d7d7d7;font:13px sans-serif;display:flex;height:100vh}"
           L"#content-i3{width:32%;overflow:auto}#qk_right{flex:1}ul{list-style:none;margin:0;padding:0}"
           L"li a{display:block;color:#d7d7d7;text-decoration:none;padding:8px;border-bottom:1px solid #333}"
           L".time{display:block;color:#888;font-size:12px}</style></head><body>"
           L"<div id=\"content-i3\"><!--QK_LIST--></div><div id=\"qk_right\"><!--QK_BODY--></div>"
           L"<script>document.addEventListener('click',function(e){var n=e.target.closest('[id^=Button]');"
           L"if(n){e.preventDefault();location.href='https://pxr9.invalid/click/'+n.id;}});"
           L"document.addEventListener('contextmenu',function(e){e.preventDefault();});</script>"
           L"</body></html>";
}

std::optional<CString> ReadPageFile(const CString& path)
{
    std::optional<std::string> bytes = ReadSmallFile(path);
    // A file that cannot be read gives no value, while an empty file gives empty text, so a caller
    // can tell the two apart.
    if (!bytes)
        return std::nullopt;
    return ::Utf8StringToCString(std::move(*bytes));
}

void CMessageCentreList::LoadReadMarks(const CString& account)
{
    // The marks are read once per account; later calls keep the copy in memory, which TakeList may
    // have extended.
    if (m_marksLoaded && account == m_account)
        return;
    m_account = account;
    m_readMarks = m_marks.GetLastReadIds(account);
    m_marksLoaded = true;
}

// The id is remembered for the next TakeList, which opens that message if the list has it. The
// messages already held stay until then.
void CMessageCentreList::Select(int id)
{
    m_selectedId = id;
    m_state = State::Loading;
}

void CMessageCentreList::Clear()
{
    // The selected id and the read marks survive, so a later TakeList still honours both.
    m_messages.clear();
    m_state = State::Cleared;
}

// Returns the id of the message to open: the selected one if listed, else the first. Messages are
// marked read as soon as they are listed, and the unread flag keeps the new mark visible for this
// showing. Take ids 7, 9, 7 with 9 already marked and 9 selected: the first 7 becomes unread, 9
// does not, the second 7 is a repeat and gets no flag, and the result moves from 7 to 9.
std::optional<std::string> CMessageCentreList::TakeList(std::vector<WebMsgItem> messages)
{
    if (messages.empty()) {
        // The earlier messages go too: a click on the placeholder shows the no-message page.
        m_messages.clear();
        m_state = State::NoMessages;
        return std::nullopt;
    }
    if (messages.size() > kMaxListedMessages)
        messages.resize(kMaxListedMessages);
    m_messages = std::move(messages);
    m_state = State::Listed;
    CString newMarks;
    std::optional<std::string> open;
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
        WebMsgItem& message = m_messages[i];
        // A message without an id stays in the list but is neither marked nor opened, so a first
        // entry like this leaves the result empty unless the selected id turns up.
        if (message.idText.empty())
            continue;
        const std::int64_t id = IdOf(message.idText);
        // Checking the marks gathered in this pass as well keeps a repeated id from being flagged
        // and added twice.
        if (!CMessageReadMarks::IsRead(m_readMarks, id) && !CMessageReadMarks::IsRead(newMarks, id)) {
            message.unread = 1;
            newMarks = CMessageReadMarks::MarkRead(newMarks, id);
        }
        // A selected id of 0 means no choice, so an id text that reads as 0 does not count as
        // selected.
        if (i == 0 || (m_selectedId != 0 && id == m_selectedId))
            open = message.idText;
    }
    if (!newMarks.IsEmpty()) {
        m_readMarks += newMarks;
        // Before LoadReadMarks there is no account to store under, so the new marks stay in
        // memory.
        if (m_marksLoaded)
            m_marks.SetLastReadIds(m_account, m_readMarks);
    }
    return open;
}

// The number counts from 1. Outside the clickable range the click is reported as not handled;
// inside it, it is handled even when no message has that number, and the detail id is then empty.
CMessageCentreList::Click CMessageCentreList::OnClick(int n)
{
    if (n < 1 || n > kClickableEntries)
        return {};
    Click click{.handled = true, .detailId = {}};
    if (static_cast<std::size_t>(n) > m_messages.size())
        return click;
    WebMsgItem& message = m_messages[static_cast<std::size_t>(n - 1)];
    // Only the flag for this showing changes; the stored read mark was dealt with by TakeList.
    message.unread = 0;
    click.detailId = message.idText;
    return click;
}

// Renders either the numbered messages or one placeholder entry. The order of m_messages sets the
// numbers, so OnClick can find a message by n - 1.
CString CMessageCentreList::ListHtml(const CString& newMarkHtml, const CString& now, MessageScript script) const
{
    CString entries;
    if (m_state == State::Listed) {
        int n = 0;
        for (const WebMsgItem& message : m_messages) {
            ++n;
            // Shortened before it is escaped, so the cut cannot fall inside an entity such as
            // &amp; and the limit counts visible characters.
            const CString text = Escaped(MessageListText(message, m_titleMax));
            const CString time = EscapedUtf8(message.timeText);
            CString entry;
            // The mark sits in an <i> element of its own, which MarkGoneScript can remove without
            // touching the title or the time.
            if (message.unread != 0)
                entry.Format(L"<li><a href=\"#\" style=\"padding-left:0\" class=\"clearfix\"><div class=\"n-con\"><p>"
                             L"<div id=ButtonList%d class=\"biaot\">%s<i>%s</i><span class=\"time\">%s</span></div>"
                             L"</p></div></a></li>",
                             n, text.GetString(), newMarkHtml.GetString(), time.GetString());
            else
                entry.Format(L"<li><a href=\"#\" style=\"padding-left:0\"><div class=\"n-con\"><p>"
                             L"<div id=ButtonList%d class=\"biaot\">%s<span class=\"time\">%s</span></div>"
                             L"</p></div></a></li>",
                             n, text.GetString(), time.GetString());
            entries += entry;
        }
    } else {
        const int label = m_state == State::Loading      ? kLabelLoading
                          : m_state == State::NoMessages ? kLabelNoMessages
                                                         : kLabelCleared;
        const wchar_t* align = m_state == State::Cleared ? L" align=\"left\"" : L"";
        // The placeholder is also numbered ButtonList1, so a click on it arrives at OnClick as 1;
        // with no messages held, that gives a handled click without an id.
        entries.Format(L"<li><a href=\"#\" ><div class=\"n-con\"><p%s><div id=ButtonList1 class=\"biaot\">%s"
                       L"<span class=\"time\">%s</span></div></p></div></a></li>",
                       align, Escaped(MessageLabel(label, script)).GetString(), Escaped(now).GetString());
    }
    return L"<ul>" + entries + L"</ul>";
}

} // namespace pxr9::web
