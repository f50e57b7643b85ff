/*
 * Keeps a changeable copy of the function help records and answers lookups in it. The constructor
 * copies the defaults, and Refresh lays the current language's texts over them, using the same
 * walk over the text ids that LanguageTextIds reports. For a help tip, HelpWordAt cuts the word
 * out of the formula, FindFunction finds its record and FunctionTipText lays out the title.
 */
#include "formulaui/FunctionHelpTable.h"

#include "ui/LangPublic.h"

#include <algorithm>
#include <string_view>

namespace pxr9::formulaui {

namespace {

constexpr UINT kFirstTextId = 4182;
constexpr int kTimeRecord = 32;
constexpr UINT kTimeTitleText = 18276;
constexpr UINT kTimeHelpText = 18280;
constexpr int kLineThickRecord = 209;
constexpr UINT kLineThickTitleText = 26460;
constexpr UINT kLineThickHelpText = 26464;
constexpr int kPartLineRecord = 210;
constexpr int kRgbRecord = 211;

// A language text cut to the record's field; the current text when the language has none.
void Take(CString& field, UINT textId)
{
    CString text = LoadLangText(textId);
    if (!text.IsEmpty()) {
        field = text.Left(FunctionHelpTable::kMaxTextLength);
    }
}

} // namespace

FunctionHelpTable& FunctionHelpTable::Instance()
{
    static FunctionHelpTable table;
    return table;
}

FunctionHelpTable::FunctionHelpTable()
{
    m_records.reserve(kFunctionHelpDefaults.size());
    for (const FunctionHelpDefault& record : kFunctionHelpDefaults) {
        m_records.push_back({record.title, record.header, record.help});
    }
}

void FunctionHelpTable::ForEachLanguageText(const std::function<void(int index, bool help, UINT textId)>& visit)
{
    // Ids are handed out in table order, one for a title and one more for the help of a function
    // that has any. If record 0 is a header and record 1 a function with help, they take 4182,
    // then 4183 and 4184, and record 2 goes on with 4185. Inserting a record, or giving one its
    // first help text, therefore shifts the ids of the records after it.
    UINT textId = kFirstTextId;
    for (int index = 0; index < kRecordCount; ++index) {
        // The default record is tested, not the refreshed one, so the numbering is the same in
        // every language.
        const FunctionHelpDefault& record = kFunctionHelpDefaults[static_cast<std::size_t>(index)];
        // Records with ids of their own leave textId alone, so the next ordinary record carries on
        // without a gap. The PARTLINE and RGB records are not visited at all and keep their
        // default texts.
        if (index == kTimeRecord) {
            visit(index, false, kTimeTitleText);
            visit(index, true, kTimeHelpText);
        } else if (index == kLineThickRecord) {
            visit(index, false, kLineThickTitleText);
            visit(index, true, kLineThickHelpText);
        } else if (index != kPartLineRecord && index != kRgbRecord) {
            visit(index, false, textId++);
            if (!record.header && *record.help != L'\0') {
                visit(index, true, textId++);
            }
        }
    }
}

std::vector<UINT> FunctionHelpTable::LanguageTextIds()
{
    std::vector<UINT> ids;
    ForEachLanguageText([&ids](int, bool, UINT textId) { ids.push_back(textId); });
    return ids;
}

void FunctionHelpTable::Refresh()
{
    ForEachLanguageText([this](int index, bool help, UINT textId) {
        Record& record = m_records[static_cast<std::size_t>(index)];
        Take(help ? record.help : record.title, textId);
    });
}

int FunctionHelpTable::FindFunction(const CString& word) const
{
    if (word.IsEmpty()) {
        return -1;
    }
    for (int index = 0; index < kShownRecords; ++index) {
        const Record& record = m_records[static_cast<std::size_t>(index)];
        const std::wstring& title = record.title.Str();
        // The title must be longer than the word so that a character follows the match. That
        // character keeps "MA" from matching a title that starts with "MACD", while "MA(" or "MA-"
        // is accepted.
        if (!record.header && title.size() > word.Str().size() && title.starts_with(word.Str())) {
            const wchar_t next = title[word.Str().size()];
            if (next == L'-' || next == L'(') {
                return index;
            }
        }
    }
    return -1;
}

CString FunctionInsertText(const CString& title)
{
    const int hyphens = title.Find(L"--");
    // Without the separator there is no call form to insert, which is the case for a title that is
    // only a heading.
    if (hyphens < 0) {
        return CString();
    }
    CString call = title.Left(hyphens);
    if (call == L"LINETHICK" || call == L"LINETHICKX") {
        return L",LINETHICK2";
    }
    if (call == L"PARTLINE") {
        return L"PARTLINE(PRICE,COND1,COLOR1,COND2,COLOR2...)";
    }
    if (call == L"RGB") {
        return L"RGB(r , g, b)";
    }
    return call;
}

CString HelpWordAt(const CString& text, int index)
{
    const std::wstring& all = text.Str();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return CString();
    }
    const auto isWordChar = [](wchar_t ch) {
        return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9');
    };
    // The index may also stand just behind a word: in "MA(CLOSE)" index 2 is the bracket, start
    // moves back to 0 and end stays at 2, giving "MA". With no letter or digit on either side the
    // word is empty.
    auto start = static_cast<std::size_t>(index);
    auto end = start;
    while (start > 0 && isWordChar(all[start - 1])) {
        --start;
    }
    while (end < all.size() && isWordChar(all[end])) {
        ++end;
    }
    std::wstring word = all.substr(start, end - start);
    for (wchar_t& ch : word) {
        ch = static_cast<wchar_t>(ch >= L'a' && ch <= L'z' ? ch - L'a' + L'A' : ch);
    }
    static constexpr std::wstring_view kPerArgument[] = {L"FINANCE",  L"DYNAINFO", L"ASKVOL",
                                                         L"ASKPRICE", L"BIDVOL",   L"BIDPRICE"};
    // The arguments are needed to tell the records of one function apart: "finance( 1 )+2" becomes
    // "FINANCE(1)". If no ")" follows, the bare name is returned.
    if (!word.empty() && std::find(std::begin(kPerArgument), std::end(kPerArgument), word) != std::end(kPerArgument)) {
        const std::size_t close = all.find(L')', end);
        if (close != std::wstring::npos) {
            for (std::size_t at = end; at <= close; ++at) {
                if (all[at] != L' ' && all[at] != L'\t') {
                    word += all[at];
                }
            }
        }
    }
    return CString(std::move(word));
}

CString FunctionTipText(const CString& title)
{
    const int dashes = title.Find(L"---");
    if (dashes < 0) {
        return title + L"\n";
    }
    // "ABS(X)---absolute value" becomes "ABS(X)" and "absolute value" on two lines; the 3 skips
    // the dashes.
    return title.Left(dashes) + L"\n" + title.Mid(dashes + 3) + L"\n";
}

} // namespace pxr9::formulaui
