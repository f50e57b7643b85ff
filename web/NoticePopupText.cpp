#include "web/NoticePopupText.h"

#include <algorithm>

namespace pxr9::web {
namespace {

constexpr int kLines = 3;
constexpr int kThirdLineLength = 20;
constexpr int kEarliestThirdLineCut = 11;

void RemoveAll(CString& text, const wchar_t* what)
{
    text.Replace(what, L"");
}

void RemoveImages(CString& text)
{
    for (int start = text.Find(L"<img"); start >= 0; start = text.Find(L"<img")) {
        const int end = text.Find(L"/>", start);
        if (end < 0)
            return;
        text.Delete(start, end + 2 - start);
    }
}

void UnwrapFirstLink(CString& text)
{
    const int start = text.Find(L"<a ");
    if (start < 0)
        return;
    const int end = text.Find(L'>', start);
    text.Delete(start, end < 0 ? text.GetLength() - start : end + 1 - start);
    RemoveAll(text, L"</a>");
}

// The text from `offset` with its leading carriage returns and then line feeds skipped.
int SkipLineBreaks(const CString& text, int offset)
{
    while (offset < text.GetLength() && text[offset] == L'\r')
        ++offset;
    while (offset < text.GetLength() && text[offset] == L'\n')
        ++offset;
    return offset;
}

constexpr int kFirstPiece = 256;

// The longest start of the text's first `limit` characters that fits: pieces of the text twice as
// long each time, until one does not fit whole.
int FitInPieces(const CString& text, int limit, const TextFitCount& fitCount)
{
    for (int piece = std::min(kFirstPiece, limit);; piece = std::min(piece * 2, limit)) {
        const int fit = std::clamp(fitCount(text.Left(piece)), 0, piece);
        if (fit < piece || piece == limit)
            return fit;
    }
}

struct LineCut
{
    int length;   // characters shown on the line
    int consumed; // characters the line takes from the text, with the space it breaks at
};

// The longest start of the text (up to its first line feed) that fits one line, at least one
// character so every line takes something. A line that cannot hold the rest breaks at its last
// space, so words stay whole; a line without a space breaks at the last character that fits.
LineCut FittingLine(const CString& text, const TextFitCount& fitCount)
{
    const int lineFeed = text.Find(L'\n');
    const int limit = lineFeed < 0 ? text.GetLength() : lineFeed;
    const int fit = std::max(1, FitInPieces(text, limit, fitCount));
    if (fit >= limit)
        return {fit, fit};
    const int space = text.Left(fit + 1).ReverseFind(L' ');
    if (space <= 0)
        return {fit, fit};
    return {space, space + 1};
}

CString ThirdLine(const CString& rest)
{
    CString line = rest.Left(kThirdLineLength);
    const int space = line.ReverseFind(L' ');
    if (space >= kEarliestThirdLineCut && space < kThirdLineLength)
        line = line.Left(space);
    return line + L"...";
}

} // namespace

CString NoticeContentText(const CString& content)
{
    CString text = content;
    text.Replace(L"<br/>", L"\n");
    RemoveAll(text, L"<p>");
    RemoveAll(text, L"</p>");
    text.Replace(L"&nbsp;", L" ");
    RemoveImages(text);
    UnwrapFirstLink(text);
    return text;
}

CString NoticeLinkLabel(int languageType)
{
    constexpr int kTraditionalChinese = 1;
    constexpr int kEnglish = 2;
    switch (languageType) {
    case kTraditionalChinese:
        return L"查看詳情";
    case kEnglish:
        return L"View details";
    default:
        return L"查看详情";
    }
}

CString NoticeDate(const CString& ctime)
{
    const int space = ctime.Find(L' ');
    return space < 0 ? ctime : ctime.Left(space);
}

std::vector<CString> NoticeBodyLines(const CString& body, const TextFitCount& fitCount)
{
    std::vector<CString> lines;
    int offset = 0;
    for (int line = 0; line < kLines; ++line) {
        offset = SkipLineBreaks(body, offset);
        const CString rest = body.Mid(offset);
        if (rest.IsEmpty())
            break;
        if (line == kLines - 1) {
            lines.push_back(ThirdLine(rest));
            break;
        }
        const LineCut cut = FittingLine(rest, fitCount);
        lines.push_back(rest.Left(cut.length));
        offset += cut.consumed;
    }
    return lines;
}

CString NoticeTitleStart(const CString& title, const TextFitCount& fitCount)
{
    CString shown = title;
    shown.TrimLeft(L"\r\n");
    return shown.Left(FitInPieces(shown, shown.GetLength(), fitCount));
}

} // namespace pxr9::web
