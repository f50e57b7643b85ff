/*
 * Fetches language texts through one installable source shared by all callers.
 */
#include "formula/FormulaTexts.h"

#include <utility>

namespace pxr9::formula {
namespace {

LanguageTextSource& TextSource()
{
    static LanguageTextSource source;
    return source;
}

} // namespace

void SetLanguageTextSource(LanguageTextSource source)
{
    TextSource() = std::move(source);
}

CString LoadFormulaText(int textId)
{
    // An empty std::function tests false here; calling it would throw.
    if (const LanguageTextSource& source = TextSource()) {
        return source(textId);
    }
    CString text;
    text.Format(L"%d", textId);
    return text;
}

} // namespace pxr9::formula
