#include "platform/core/CharacterLocale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace pxr9::core {
namespace {

bool CharacterTypeIsUtf8()
{
    const char* codeSet = nl_langinfo(CODESET);
    return codeSet != nullptr && (std::strcmp(codeSet, "UTF-8") == 0 || std::strcmp(codeSet, "utf8") == 0);
}

std::string CurrentCharacterType()
{
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name != nullptr ? name : std::string();
}

} // namespace

std::string UseUtf8CharacterType()
{
    // A locale the environment names but the machine lacks leaves the one in force.
    std::setlocale(LC_CTYPE, "");
    if (CharacterTypeIsUtf8())
        return CurrentCharacterType();
    // "zh_CN.GB18030" or "de_DE@euro": the language is what comes before the code set and variant.
    std::string language = CurrentCharacterType();
    language = language.substr(0, language.find_first_of(".@"));
    for (const std::string& candidate : {language + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")}) {
        if (std::setlocale(LC_CTYPE, candidate.c_str()) != nullptr && CharacterTypeIsUtf8())
            return CurrentCharacterType();
    }
    return CurrentCharacterType();
}

} // namespace pxr9::core
