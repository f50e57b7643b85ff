/*
 * Builds a tip's markup from its description, keeps that markup by window and hands the window a
 * translated copy. BuildHtml resets and fills m_style, composes the text and ends in RegisterTool,
 * which reads m_style.hideAfterMs, so the style has to be set by then. The translation for display
 * is a chain of text replacements whose order matters. GetToolHtml returns the markup as it was
 * before translation.
 */
#include "ui/XSuperTooltip.h"

#include "platform/core/Paths.h"

#include <regex>
#include <string>

namespace {

constexpr int kDarkenNumerator = 195;
constexpr int kDarkenDenominator = 255;

CString Darkened(COLORREF colour)
{
    // Integer scaling that rounds down: RGB(212, 212, 224) gives 162, 162 and 171, which Darkened
    // writes as "A2A2AB".
    const auto darken = [](int part) { return part * kDarkenNumerator / kDarkenDenominator; };
    CString text;
    text.Format(L"%02X%02X%02X", darken(GetRValue(colour)), darken(GetGValue(colour)), darken(GetBValue(colour)));
    return text;
}

// The colour survives only in the stored markup; SuperTooltipDisplayHtml replaces the rule with a
// plain one and drops the line break before it.
CString Separator(COLORREF colour)
{
    return CString(L"<br><hr color=#") + Darkened(colour) + L">";
}

// A caller's "\r\n" becomes a space and "\n", which the "\r\n" step of SuperTooltipDisplayHtml
// does not match. Only the line ends the builder adds itself turn into "<br>".
CString WithoutReturns(CString text)
{
    text.Replace(L'\r', L' ');
    return text;
}

} // namespace

void CXSuperTooltip::InitStyle()
{
    m_style = SuperTooltipStyle{};
}

void CXSuperTooltip::RemoveAllTools()
{
    // The map holds plain window pointers and each one is called here, so a registered window has
    // to outlive its entry.
    for (const auto& [window, html] : m_tools) {
        window->SetHoverTip(CString());
    }
    m_tools.clear();
}

CString CXSuperTooltip::GetToolHtml(const CWnd* toolWindow) const
{
    const auto it = m_tools.find(toolWindow);
    return it == m_tools.end() ? CString() : it->second;
}

void CXSuperTooltip::RegisterTool(CWnd* toolWindow, const CString& html)
{
    // Registering a window again replaces its earlier markup.
    m_tools[toolWindow] = html;
    toolWindow->SetHoverTip(SuperTooltipDisplayHtml(html), m_style.hideAfterMs);
}

CString CXSuperTooltip::FormatBody(const SuperTooltipInfo& info) const
{
    const bool indented = !info.header.IsEmpty() && !info.bodyPicture;
    CString formatted;
    int start = 0;
    bool first = true;
    const CString body = WithoutReturns(info.body);
    // The comparison includes the length so that the text after the last "\n" is handled even when
    // it is empty. "a\n" has length 2: the first pass takes "a" and moves start to 2, the second
    // adds an empty line and moves start to 3, which ends the loop. An empty body likewise gives
    // one empty line.
    while (start <= body.GetLength()) {
        int end = body.Find(L'\n', start);
        if (end < 0) {
            end = body.GetLength();
        }
        CString line = body.Mid(start, end - start);
        line.Trim();
        if (!first) {
            formatted += indented ? L"<br>" : L"<br><br>";
        }
        if (indented) {
            // With a rule under the header, the first line becomes a bold heading and the lines
            // after it are indented; without the rule every line is indented.
            formatted += first && info.separatorAfterHeader ? CString(L"<b>") + line + L"</b>"
                                                            : CString(L"<indent>\r\n") + line + L"</indent>";
        } else {
            formatted += line;
        }
        first = false;
        start = end + 1;
    }
    return formatted;
}

CString CXSuperTooltip::BuildHtml(const SuperTooltipInfo& info)
{
    // Starts from the defaults each time, so nothing a plain tip changed carries over into the
    // next super tip.
    InitStyle();
    m_style.width = info.width == 0 ? kDefaultWidth : info.width;
    // The null test comes first because the window is asked for its handle. This return and the
    // two for missing text register nothing.
    if (info.toolWindow == nullptr || !IsWindow(info.toolWindow->GetSafeHwnd())) {
        return {};
    }
    if (m_nMode == kPlainMode) {
        if (info.header.IsEmpty()) {
            return {};
        }
        m_style.plainText = true;
        m_style.background = GetSysColor(COLOR_INFOBK);
        m_style.marginX = 4;
        m_style.marginY = 2;
        m_style.cornerX = m_style.cornerY = 0;
        m_style.shadowOffset = 0;
        m_style.shadowDepth = 7;
        m_style.shadowDarkness = 50;
        m_style.border = RGB(0, 0, 0);
        const CString header = WithoutReturns(info.header);
        RegisterTool(info.toolWindow, header);
        return header;
    }
    if (info.body.IsEmpty()) {
        return {};
    }
    CString fontTag;
    fontTag.Format(L"<font color=#%02X%02X%02X>", info.textRed, info.textGreen, info.textBlue);
    CString html = fontTag;
    if (!info.header.IsEmpty()) {
        html += CString(L"<b>") + WithoutReturns(info.header) + L"</b>";
        html += info.separatorAfterHeader ? Separator(info.backgroundStart) : CString(L"\r\n");
    }
    if (info.bodyPicture) {
        // The picture widens the tip: the default 212 becomes 312.
        m_style.width += kPictureWidth;
        CString table;
        table.Format(L"<table bgcolor=#ffffff ><tr><td width=100><bmp file=%s.bmp></td><td width=220 align=\"center\" "
                     L"style=\"font-size:13\">%s</font></td></tr></table>",
                     m_strBodyBitmap.GetString(), WithoutReturns(info.body).GetString());
        html += table;
    } else {
        // The body lines go into the tip (they used to be formatted and then left out).
        html += FormatBody(info);
    }
    html += L"</font>";
    if (!info.footer.IsEmpty()) {
        html += info.separatorBeforeFooter ? Separator(info.backgroundEnd) : CString(L"\r\n");
        const CString footer = WithoutReturns(info.footer);
        if (info.footerIconId != 0) {
            CString icon;
            icon.Format(L"<td width=20><ilst idres=%u mask cx=16 cy=16 width=100%% height=100%%></td><br>\r\n",
                        info.footerIconId);
            html += CString(L"\r\n<table>\r\n<tr>\r\n") + icon + L"<td><b>" + fontTag + footer + L"</b></td></font>" +
                    L"</tr></table>";
        } else {
            html += CString(L"\r\n<b>") + footer + L"</b>\r\n";
        }
    } else if (info.bodyPicture) {
        html += L"\r\n";
    }
    RegisterTool(info.toolWindow, html);
    return html;
}

namespace {

// The file a "<bmp file=NAME>" names: a picture the program leaves beside itself (the
// account-binding picture) when one of that name is there, else the shipped picture of img/. A
// name that is more than one plain path component names nothing.
CString BitmapFile(const CString& name)
{
    if (!pxr9::core::IsSafePathComponent(name))
        return CString();
    const CString beside = GetAppDir() + name;
    return pxr9::core::FileExists(beside) ? beside : GetAppDir() + L"img/" + name;
}

std::wstring WithBitmapFiles(const std::wstring& text)
{
    static const std::wregex bitmap(L"<bmp file=([^>\\s]+)>");
    std::wstring result;
    auto rest = text.cbegin();
    // Each name needs a lookup on disk, which a replacement pattern cannot do, so the text is
    // rebuilt by hand: the part between matches is copied, the image tag is added, and rest moves
    // past the match. The tail after the last match is appended once the loop ends.
    for (std::wsregex_iterator match(text.cbegin(), text.cend(), bitmap), end; match != end; ++match) {
        result.append(rest, (*match)[0].first);
        result += L"<img src=\"" + BitmapFile(CString((*match)[1].str())).Str() + L"\">";
        rest = (*match)[0].second;
    }
    result.append(rest, text.cend());
    return result;
}

} // namespace

CString SuperTooltipDisplayHtml(const CString& html)
{
    std::wstring text = WithBitmapFiles(html.Str());
    // The folder goes into replacement patterns, where "$" starts a group reference.
    const std::wstring imageFolder = std::regex_replace((GetAppDir() + L"img/").Str(), std::wregex(L"\\$"), L"$$$$");
    // The digits of the id name the image: "idres=105" becomes "png/105.png" in the image folder.
    // The tag's other attributes are dropped.
    text = std::regex_replace(text, std::wregex(L"<ilst idres=(\\d+)[^>]*>"),
                              L"<img src=\"" + imageFolder + L"png/$1.png\" width=16 height=16>");
    // Takes the "\r\n" after the tag with it. This has to come before the "\r\n" replacement
    // below, or each indented line would open with an extra line break.
    text = std::regex_replace(text, std::wregex(L"<indent>(\r\n)?"), L"<div style=\"margin-left:12px\">");
    text = std::regex_replace(text, std::wregex(L"</indent>"), L"</div>");
    // A rule is a block of its own: the line break the markup puts before it would add a blank line.
    text = std::regex_replace(text, std::wregex(L"(<br>)?<hr color=#[0-9A-Fa-f]+>"), L"<hr>");
    // The kit breaks lines at a closing "</br>" too, as the toolbar's built-in text relies on.
    text = std::regex_replace(text, std::wregex(L"</br>"), L"<br>");
    text = std::regex_replace(text, std::wregex(L"\r\n"), L"<br>");
    // The kit's tips are light cards with black text whatever the theme of the display's tips.
    return CString(L"<table width=\"100%\" bgcolor=\"#FFFFFF\" cellspacing=\"0\" cellpadding=\"4\"><tr><td>"
                   L"<font color=\"#000000\">" +
                   text + L"</font></td></tr></table>");
}
