#pragma once
// The function help table: one record per built-in function of the formula language (its call
// form and short description as "CALL---description", and a help text), under category headers.
// The insert-function dialog lists it and the formula box's help tip searches it. A refresh takes
// the texts of the current language; a text the language tables lack keeps the record's text.
// Process-wide; UI thread only.

#include "platform/core/CString.h"

#include <array>
#include <functional>
#include <vector>

namespace pxr9::formulaui {

struct FunctionHelpDefault
{
    const wchar_t* title;
    bool header;
    const wchar_t* help;
};

class FunctionHelpTable
{
public:
    static constexpr int kRecordCount = 230;
    static constexpr int kShownRecords = 227; // the distribution functions are listed nowhere
    static constexpr int kMaxTextLength = 511;

    struct Record
    {
        CString title;
        bool header = false;
        CString help;
    };

    static FunctionHelpTable& Instance();

    void Refresh();
    // The language text ids the refresh reads, titles and help texts, in the table's order.
    [[nodiscard]] static std::vector<UINT> LanguageTextIds();
    [[nodiscard]] const Record& At(int index) const { return m_records[static_cast<std::size_t>(index)]; }
    // The first shown function record whose title starts with the word followed by "-" or "(";
    // -1 when none.
    [[nodiscard]] int FindFunction(const CString& word) const;

private:
    FunctionHelpTable();
    // Every text a refresh reads: the record's index, whether it is the help text (else the
    // title) and the text id.
    static void ForEachLanguageText(const std::function<void(int index, bool help, UINT textId)>& visit);

    std::vector<Record> m_records;
};

extern const std::array<FunctionHelpDefault, FunctionHelpTable::kRecordCount> kFunctionHelpDefaults;

// What the editor inserts for a chosen title: the call form before the first "--", with the full
// call forms of LINETHICK, PARTLINE and RGB; empty when the title has no "--".
[[nodiscard]] CString FunctionInsertText(const CString& title);
// The word of a formula text at a character index that the help tip looks up: ASCII letters and
// digits around the index, upper-cased; the functions with one record per argument (FINANCE,
// DYNAINFO, ASKVOL, ASKPRICE, BIDVOL, BIDPRICE) take their argument list up to ")" with them,
// without blanks. Empty when the index is outside the text.
[[nodiscard]] CString HelpWordAt(const CString& text, int index);
// The help tip's two lines for a title: the call form and the description, each ended by "\n".
[[nodiscard]] CString FunctionTipText(const CString& title);

} // namespace pxr9::formulaui
