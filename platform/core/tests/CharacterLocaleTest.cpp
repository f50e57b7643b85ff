/*
 * Runs UseUtf8CharacterType under several combinations of locale variables and checks the locale
 * name it returns, the codeset then in force and what the C library really decodes. Environment
 * and character type belong to the whole process, so a scoped object sets them up for each case
 * and puts them back before the next one.
 */
#include "platform/core/CharacterLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <optional>
#include <string>

namespace pxr9::core {
namespace {

// Listed by precedence: LC_ALL overrides LC_CTYPE, which overrides LANG. The constructor's values
// and m_previous use the same indexes, so the orders must stay in step.
constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LANG"};

// Sets the locale variables of the environment for a case (unset where none is given) and puts
// them and the process's character type back afterwards.
class ScopedLocaleEnvironment final
{
public:
    // A null locale argument only queries. The name is copied into a string because a later
    // setlocale call may overwrite the returned one.
    ScopedLocaleEnvironment(const char* all, const char* characterType, const char* language)
        : m_characterType(std::setlocale(LC_CTYPE, nullptr))
    {
        const std::array<const char*, 3> values = {all, characterType, language};
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i) {
            // Copied before Set runs, since changing the variable can invalidate the pointer from
            // getenv. A variable that was not set stays nullopt and is unset again at the end.
            if (const char* previous = std::getenv(kLocaleVariables[i]))
                m_previous[i] = previous;
            Set(kLocaleVariables[i], values[i] != nullptr ? std::optional<std::string>(values[i]) : std::nullopt);
        }
        // Every case starts from ASCII, so UTF-8 seen afterwards must come from the call under
        // test.
        std::setlocale(LC_CTYPE, "C");
    }
    ~ScopedLocaleEnvironment()
    {
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i)
            Set(kLocaleVariables[i], m_previous[i]);
        std::setlocale(LC_CTYPE, m_characterType.c_str());
    }
    // A copy would restore the environment a second time, possibly over a later case.
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    static void Set(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string m_characterType;
    std::array<std::optional<std::string>, 3> m_previous;
};

// The characters the C library reads from UTF-8 bytes in the character type in force.
std::wstring DecodedByTheCLibrary(const char* bytes)
{
    // Each wide character uses up at least one byte, so the byte count plus a terminator is always
    // enough room.
    std::wstring text(std::strlen(bytes) + 1, L'\0');
    const std::size_t count = std::mbstowcs(text.data(), bytes, text.size());
    // mbstowcs reports undecodable bytes with this value; used as a length in resize it would ask
    // for an enormous string.
    if (count == static_cast<std::size_t>(-1))
        return L"(not a text of this character type)";
    text.resize(count);
    return text;
}

struct EnvironmentCase
{
    const char* name;
    const char* all;
    const char* characterType;
    const char* language;
    const char* chosen;
};

TEST(CharacterLocale, EveryEnvironmentGivesAUtf8CharacterTypeAndAUtf8OneIsKept)
{
    const EnvironmentCase cases[] = {
        {"no locale at all", nullptr, nullptr, nullptr, "C.UTF-8"},
        {"the C locale", "C", nullptr, nullptr, "C.UTF-8"},
        {"POSIX over a UTF-8 language", "POSIX", nullptr, "C.UTF-8", "C.UTF-8"},
        {"a locale the machine lacks", nullptr, "xx_YY.ISO-8859-1", nullptr, "C.UTF-8"},
        {"an ASCII character type over a UTF-8 language", nullptr, "C", "C.UTF-8", "C.UTF-8"},
        {"a UTF-8 language", nullptr, nullptr, "C.utf8", "C.utf8"},
        {"a UTF-8 character type", nullptr, "C.UTF-8", nullptr, "C.UTF-8"},
    };
    for (const EnvironmentCase& c : cases) {
        const ScopedLocaleEnvironment environment(c.all, c.characterType, c.language);
        // The six bytes are two characters of three bytes each. The assertion proves the case does
        // not begin in UTF-8 already.
        ASSERT_NE(DecodedByTheCLibrary("\xE6\x8F\x90\xE7\xA4\xBA"), L"\u63D0\u793A") << c.name << ": starts in ASCII";
        EXPECT_EQ(UseUtf8CharacterType(), c.chosen) << c.name;
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8") << c.name;
        EXPECT_EQ(DecodedByTheCLibrary("\xE6\x8F\x90\xE7\xA4\xBA"), L"\u63D0\u793A") << c.name;
    }
}

} // namespace
} // namespace pxr9::core
