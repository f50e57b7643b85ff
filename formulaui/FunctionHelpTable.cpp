#include "formulaui/FunctionHelpTable.h"

#include "ui/LangPublic.h"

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

void FunctionHelpTable::Refresh()
{
    UINT textId = kFirstTextId;
    for (int index = 0; index < kRecordCount; ++index) {
        Record& record = m_records[static_cast<std::size_t>(index)];
        if (index == kTimeRecord) {
            Take(record.title, kTimeTitleText);
            Take(record.help, kTimeHelpText);
        } else if (index == kLineThickRecord) {
            Take(record.title, kLineThickTitleText);
            Take(record.help, kLineThickHelpText);
        } else if (index != kPartLineRecord && index != kRgbRecord) {
            Take(record.title, textId++);
            if (!record.header && !record.help.IsEmpty()) {
                Take(record.help, textId++);
            }
        }
    }
}

int FunctionHelpTable::FindFunction(const CString& word) const
{
    if (word.IsEmpty()) {
        return -1;
    }
    for (int index = 0; index < kShownRecords; ++index) {
        const Record& record = m_records[static_cast<std::size_t>(index)];
        const std::wstring& title = record.title.Str();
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

CString FunctionTipText(const CString& title)
{
    const int dashes = title.Find(L"---");
    if (dashes < 0) {
        return title + L"\n";
    }
    return title.Left(dashes) + L"\n" + title.Mid(dashes + 3) + L"\n";
}

} // namespace pxr9::formulaui
