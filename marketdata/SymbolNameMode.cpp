/*
 * Picks which of a code's names to show from the name mode held in the configuration, looking the
 * code up in the dictionary on each CurrentSymbolName call.
 */
#include "marketdata/SymbolNameMode.h"

#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"

namespace pxr9::marketdata {

CString SymbolNameForMode(const CodeInfo& code, int nameMode)
{
    switch (nameMode) {
    case CConfig::kNamesTraditional:
        return code.strTraditionalName;
    case CConfig::kNamesEnglish:
        return code.strEnglishName;
    // Any mode value other than the two above ends here too.
    default:
        return code.strDisplayName;
    }
}

int CurrentNameMode()
{
    return CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
}

CString CurrentSymbolName(int codeId)
{
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, code))
        return {};
    return SymbolNameForMode(code, CurrentNameMode());
}

} // namespace pxr9::marketdata
