/*
 * Writes the update notes as one HTML page, once per folder. WriteUpdateInfoHtml returns an
 * existing page untouched; otherwise it fills in the default notes if needed, lets
 * BuildUpdateInfoPage put the whole text together in memory and hands it to the atomic writer in
 * one piece. The version and the notes are the only variable parts, and both pass through
 * EscapeHtml before they enter the markup.
 */
#include "updater/lib/UpdateInfoPage.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CString.h"

namespace pxr9::updater {

namespace {

// Each input byte is handled once, so the '&' of an entity just written is not escaped again:
// "a&b" becomes "a&amp;b". The bytes of multi-byte UTF-8 characters are all above 0x7F and match
// no case. Single quotes and line breaks pass unchanged.
std::string EscapeHtml(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string BuildUpdateInfoPage(const std::string& version, const std::string& comment)
{
    const char* crlf = "\r\n";
    std::string page;
    page += "<html xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
            "xmlns:w=\"urn:schemas-microsoft-com:office:word\" xmlns=\"http://www.w3.org/TR/REC-html40\">";
    page += crlf;
    page += "<head>";
    page += crlf;
    // The declared charset has to match the bytes: version and notes are inserted without
    // conversion, so they must arrive as UTF-8.
    page += "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">";
    page += crlf;
    page += "<meta name=ProgId content=Word.Document>";
    page += crlf;
    page += "<meta name=Generator content=\"Microsoft Word 11\">";
    page += crlf;
    page += "<meta name=Originator content=\"Microsoft Word 11\">";
    page += crlf;
    page += "<link rel=File-List href=\"readme_cn.files/filelist.xml\">";
    page += crlf;
    page += "<title>无标题文档</title>";
    page += crlf;
    page += "<style>";
    page += crlf;
    page += "body { scrollbar-face-color:#cfb35d; scrollbar-highlight-color:#cfb35d; scrollbar-shadow-color:#cfb35d; "
            "scrollbar-base-color:#cfb35d; scrollbar-3dlight-color:#e7cd7c; scrollbar-track-color:#e7cd7c; "
            "scrollbar-darkshadow-color:#e7cd7c; scrollbar-arrow-color:black; overflow:auto; "
            "font-family:\"宋体\"; font-size:12.0pt; user-select:none; }";
    page += crlf;
    page += "p { margin:3.75pt; font-size:9.0pt; font-family:\"宋体\"; color:#74581C; }";
    page += crlf;
    page += "@page Section1 { size:595.3pt 841.9pt; margin:72.0pt 90.0pt 72.0pt 90.0pt; }";
    page += crlf;
    page += "div.Section1 { page:Section1; }";
    page += crlf;
    page += "</style>";
    page += crlf;
    page += "</head>";
    page += crlf;
    page += "<body bgcolor=\"#FFF5D9\" lang=ZH-CN style='tab-interval:21.0pt' oncontextmenu=\"return false\">";
    page += crlf;
    page += "<div class=Section1>";
    page += crlf;
    page += "<p>：" + EscapeHtml(version) + "</p>";
    page += crlf;
    page += "<p><span lang=EN-US>" + std::string(49, '-') + "</span></p>";
    page += crlf;
    // HTML folds line breaks inside a paragraph into blanks, so notes of several lines show as one
    // flowing text.
    page += "<p>" + EscapeHtml(comment) + "</p>";
    page += crlf;
    page += "</div>";
    page += crlf;
    page += "</body>";
    page += crlf;
    page += "</html>";
    page += crlf;
    return page;
}

std::filesystem::path WriteUpdateInfoHtml(const std::filesystem::path& folder, const std::string& version,
                                          std::string comment)
{
    const std::filesystem::path page = folder / kUpdateInfoPageName;
    std::error_code error;
    // A page found here wins, even if it was written for another version; the arguments are then
    // not used. If the check itself fails, the page counts as missing and is written.
    if (std::filesystem::exists(page, error))
        return page;
    if (comment.empty())
        comment = kDefaultComment;
    core::WriteFileAtomically(CString(page.string()), BuildUpdateInfoPage(version, comment));
    return page;
}

} // namespace pxr9::updater
