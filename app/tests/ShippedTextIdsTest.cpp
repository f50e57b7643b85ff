// Every text id the terminal's code names is in each of the three shipped language tables: a
// missing id shows as an empty text, silently. The ids are gathered from the source tree the way
// the code names them:
// - a number, a named constant, a choice "a ? b : c" of those, an element of a constant array, or
//   a loop variable over a braced list or a constant array (a field of it when the elements are
//   structs, "Label{1319, 7861, 16}"), handed to one of the text loaders (LoadLangText,
//   LoadStringW, LoadStringEx, LangText, Text, WithoutBlanks, ...);
// - every constant of a text-id header (a header named *Texts.h that declares ids);
// - the families the code makes by arithmetic, asked of the code that makes them.
#include "formulaui/FunctionHelpTable.h"
#include "marketdata/DayHelpers.h"
#include "outside/glossa/LanguageFiles.h"
#include "outside/glossa/TextTable.h"
#include "testsupport/SourceTree.h"
#include "trading/session/TradeTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pxr9::glossa::LanguageLibrary;
using pxr9::glossa::TextTable;
using pxr9::glossa::TextTablePath;

// Folders whose code is not the terminal's: its tests, the broker, benchmarks, the platform layer
// (which loads no text ids) and the updater (a program with texts of its own).
constexpr std::array kForeignFolders = {"testsupport", "sim", "bench", "platform", "updater", "build", "gallery"};

bool IsTerminalSource(const fs::path& relative)
{
    const std::string ext = relative.extension().string();
    if (ext != ".cpp" && ext != ".h")
        return false;
    const std::string first = relative.begin()->string();
    for (const char* foreign : kForeignFolders) {
        if (first == foreign)
            return false;
    }
    for (const fs::path& part : relative) {
        if (part == "tests" || part == "fuzz" || part.string().starts_with("."))
            return false;
    }
    return true;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The last name of a qualified name ("FormulaText::kSyntax" -> "kSyntax").
std::string LastName(const std::string& name)
{
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Splits at the top-level commas (or at the ternary's '?' and ':') of an argument text.
std::vector<std::string> SplitTopLevel(const std::string& text, bool ternary)
{
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        if (c == ')' || c == ']' || c == '}')
            --depth;
        const bool qualifier =
            c == ':' && ((i + 1 < text.size() && text[i + 1] == ':') || (i > 0 && text[i - 1] == ':'));
        const bool split = depth == 0 && (ternary ? ((c == '?' || c == ':') && !qualifier) : c == ',');
        if (split) {
            parts.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(Trim(current));
    return parts;
}

struct SourceFile
{
    std::string relative;
    std::string text;
    std::map<std::string, unsigned> constants;
    std::map<std::string, std::vector<std::string>> arrays;
    std::map<std::string, std::vector<std::string>> structFields;
    // A range-for's variable with what it runs over: a braced list's elements or an array's name.
    std::multimap<std::string, std::vector<std::string>> loopLists;
    std::multimap<std::string, std::string> loopArrays;
};

// The text between the brace at `open` and its partner; npos-terminated when it has none.
std::string BracedBody(const std::string& text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        if (text[i] == '}' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return {};
}

// The members of a struct element ("Label{1319, 7861, 16}" or "{1, k, 2}"); none for a plain one.
std::optional<std::vector<std::string>> StructMembers(const std::string& element)
{
    static const std::regex braced(R"((?:\w+\s*)?\{(.*)\})");
    std::smatch match;
    if (!std::regex_match(element, match, braced))
        return std::nullopt;
    return SplitTopLevel(match[1].str(), false);
}

// The ids of the source tree with, for each, one file that names it.
class TextIdScan
{
public:
    explicit TextIdScan(const fs::path& root)
    {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path relative = fs::relative(entry.path(), root);
            if (!entry.is_regular_file() || !IsTerminalSource(relative))
                continue;
            SourceFile file{relative.generic_string(), ReadAll(entry.path()), {}, {}, {}, {}, {}};
            ReadDefinitions(file);
            m_files.push_back(std::move(file));
        }
        for (const SourceFile& file : m_files)
            ReadUses(file);
    }

    [[nodiscard]] const std::map<unsigned, std::string>& Ids() const { return m_ids; }
    [[nodiscard]] std::size_t FileCount() const { return m_files.size(); }

private:
    void ReadDefinitions(SourceFile& file)
    {
        static const std::regex constant(
            R"((?:constexpr|const)\s+(?:UINT|int|unsigned|std::uint32_t|DWORD)\s+(\w+)\s*(?:=\s*|\{\s*)(\d+)\s*[;}])");
        static const std::regex array(R"((k\w+)\s*(?:\[\s*\w*\s*\])?\s*=?\s*\{)");
        std::istringstream lines(file.text);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (std::regex_search(line, match, constant)) {
                const unsigned value = static_cast<unsigned>(std::stoul(match[2].str()));
                file.constants[match[1].str()] = value;
                m_globals[match[1].str()].insert(value);
            }
        }
        for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), array); it != std::sregex_iterator();
             ++it) {
            std::string body = BracedBody(file.text, static_cast<std::size_t>(it->position(0) + it->length(0) - 1));
            // "{{ a, b }}": the array's own braces around an aggregate's list.
            if (const std::string inner = Trim(body);
                inner.starts_with('{') && BracedBody(inner, 0).size() + 2 == inner.size())
                body = BracedBody(inner, 0);
            auto elements = SplitTopLevel(body, false);
            file.arrays[(*it)[1].str()] = elements;
            m_globalArrays[(*it)[1].str()].push_back(elements);
        }
        ReadStructs(file);
        ReadLoops(file);
    }

    static void ReadStructs(SourceFile& file)
    {
        static const std::regex structure(R"(struct\s+(\w+)\s*\{([^{}]*)\}\s*;)");
        static const std::regex field(R"((\w+)\s*(?:=[^,]*|\{[^,]*\})?\s*$)");
        for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), structure);
             it != std::sregex_iterator(); ++it) {
            std::vector<std::string> fields;
            std::istringstream declarations((*it)[2].str());
            std::string declaration;
            while (std::getline(declarations, declaration, ';')) {
                std::istringstream lines(declaration);
                std::string code;
                std::string line;
                while (std::getline(lines, line))
                    code += line.substr(0, line.find("//")) + ' ';
                code = Trim(code);
                if (code.empty() || code.find('(') != std::string::npos)
                    continue;
                std::smatch match;
                if (std::regex_search(code, match, field))
                    fields.push_back(match[1].str());
            }
            file.structFields[(*it)[1].str()] = fields;
        }
    }

    static void ReadLoops(SourceFile& file)
    {
        static const std::regex loop(R"(for\s*\(\s*(?:const\s+)?[\w:<>]+\s*[&*]?\s*(\w+)\s*:\s*)");
        for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), loop); it != std::sregex_iterator();
             ++it) {
            const std::size_t after = static_cast<std::size_t>(it->position(0) + it->length(0));
            if (file.text[after] == '{') {
                file.loopLists.emplace((*it)[1].str(), SplitTopLevel(BracedBody(file.text, after), false));
                continue;
            }
            std::smatch range;
            static const std::regex named(R"(^((?:\w+::)*\w+)\s*\))");
            const std::string rest = file.text.substr(after, 200);
            if (std::regex_search(rest, range, named))
                file.loopArrays.emplace((*it)[1].str(), LastName(range[1].str()));
        }
        // "const Label& label = kLabels[i];": a name for the element an index loop is at.
        static const std::regex element(R"([\w:>]+\s*[&*]\s*(\w+)\s*=\s*&?((?:\w+::)*k\w+)\s*\[)");
        for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), element); it != std::sregex_iterator();
             ++it)
            file.loopArrays.emplace((*it)[1].str(), LastName((*it)[2].str()));
    }

    void ReadUses(const SourceFile& file)
    {
        const SourceFile* header = HeaderOf(file);
        if (file.relative.ends_with("Texts.h")) {
            for (const auto& [name, value] : file.constants)
                m_ids.emplace(value, file.relative);
        }
        static const std::regex loader(
            R"((?:(?:^|[^\w.>])(?:\w+::)*(?:LoadLangText|LoadStringW|LoadStringEx|LoadFormulaText|LoadText|LangText|Text|Load|UiText|TextOrEmpty|LabelText|ListText|BindText|LinkText|MenuText|WithoutBlanks|Label)|->(?:LoadStringW|LoadStringEx))\(([^()]*(?:\([^()]*\)[^()]*)*)\))");
        std::istringstream lines(file.text);
        std::string line;
        while (std::getline(lines, line)) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), loader); it != std::sregex_iterator(); ++it) {
                const std::vector<std::string> arguments = SplitTopLevel((*it)[1].str(), false);
                for (const std::string& choice : Choices(arguments.front())) {
                    for (const unsigned id : Resolve(choice, file, header))
                        m_ids.emplace(id, file.relative);
                }
            }
        }
    }

    // The operands of "c ? a : b" (nested choices too); the text itself when it is no choice.
    static std::vector<std::string> Choices(const std::string& argument)
    {
        std::vector<std::string> parts = SplitTopLevel(argument, true);
        if (parts.size() == 1)
            return parts;
        parts.erase(parts.begin()); // the condition
        return parts;
    }

    const SourceFile* HeaderOf(const SourceFile& file) const
    {
        const std::string stem = file.relative.substr(0, file.relative.rfind('.'));
        for (const SourceFile& other : m_files) {
            if (other.relative == stem + ".h")
                return &other;
        }
        return nullptr;
    }

    // The ids a loader argument names; none for a variable, a parameter or a computed value.
    std::vector<unsigned> Resolve(std::string argument, const SourceFile& file, const SourceFile* header) const
    {
        static const std::regex number(R"(\d+)");
        static const std::regex name(R"((?:\w+::)*\w+)");
        static const std::regex element(R"(((?:\w+::)*\w+)\s*\[.*\])");
        static const std::regex cast(R"(static_cast<\w+>\((.*)\))");
        std::smatch match;
        argument = Trim(argument);
        if (std::regex_match(argument, match, cast))
            argument = Trim(match[1].str());
        if (std::regex_match(argument, number))
            return {static_cast<unsigned>(std::stoul(argument))};
        if (std::regex_match(argument, match, element)) {
            const auto elements = ArrayOf(LastName(match[1].str()), file, header);
            std::vector<unsigned> ids;
            for (const std::string& item : elements.value_or(std::vector<std::string>{})) {
                for (const unsigned id : Resolve(item, file, header))
                    ids.push_back(id);
            }
            return ids;
        }
        if (std::regex_match(argument, name)) {
            if (const auto value = ConstantOf(LastName(argument), file, header))
                return {*value};
            return LoopIds(argument, {}, file, header);
        }
        static const std::regex member(R"((\w+)\s*(?:\.|->)\s*(\w+))");
        if (std::regex_match(argument, match, member))
            return LoopIds(match[1].str(), match[2].str(), file, header);
        static const std::regex elementMember(R"(((?:\w+::)*k\w+)\s*\[[^\]]*\]\s*\.\s*(\w+))");
        if (std::regex_match(argument, match, elementMember))
            return ArrayFieldIds(LastName(match[1].str()), match[2].str(), file, header);
        return {};
    }

    // The ids a loop variable (or one field of it) takes over the lists and arrays it runs over.
    std::vector<unsigned> LoopIds(const std::string& variable, const std::string& field, const SourceFile& file,
                                  const SourceFile* header) const
    {
        std::vector<std::vector<std::string>> lists;
        for (auto [it, end] = file.loopLists.equal_range(variable); it != end; ++it)
            lists.push_back(it->second);
        for (auto [it, end] = file.loopArrays.equal_range(variable); it != end; ++it) {
            if (auto elements = ArrayOf(it->second, file, header))
                lists.push_back(std::move(*elements));
        }
        return ElementIds(lists, field, file, header);
    }

    std::vector<unsigned> ArrayFieldIds(const std::string& array, const std::string& field, const SourceFile& file,
                                        const SourceFile* header) const
    {
        std::vector<std::vector<std::string>> lists;
        if (auto elements = ArrayOf(array, file, header))
            lists.push_back(std::move(*elements));
        return ElementIds(lists, field, file, header);
    }

    // The ids of the elements (or of one field of struct elements) of the lists.
    std::vector<unsigned> ElementIds(const std::vector<std::vector<std::string>>& lists, const std::string& field,
                                     const SourceFile& file, const SourceFile* header) const
    {
        std::vector<unsigned> ids;
        for (const std::vector<std::string>& elements : lists) {
            for (const std::string& element : elements) {
                const auto members = StructMembers(element);
                if (field.empty() != !members.has_value())
                    continue;
                const std::string item = field.empty() ? element : FieldOf(element, *members, field, file, header);
                for (const unsigned id : item.empty() ? std::vector<unsigned>{} : Resolve(item, file, header))
                    ids.push_back(id);
            }
        }
        return ids;
    }

    // The member of a struct element that initialises `field`, by the field's place in its struct.
    std::string FieldOf(const std::string& element, const std::vector<std::string>& members, const std::string& field,
                        const SourceFile& file, const SourceFile* header) const
    {
        for (const SourceFile* source : {&file, header}) {
            if (source == nullptr)
                continue;
            for (const auto& [name, fields] : source->structFields) {
                const auto place = std::find(fields.begin(), fields.end(), field);
                const bool named = element.starts_with(name) || !std::isalpha(static_cast<unsigned char>(element[0]));
                if (named && place != fields.end() && fields.size() >= members.size() &&
                    static_cast<std::size_t>(place - fields.begin()) < members.size())
                    return members[static_cast<std::size_t>(place - fields.begin())];
            }
        }
        return {};
    }

    std::optional<unsigned> ConstantOf(const std::string& name, const SourceFile& file, const SourceFile* header) const
    {
        for (const SourceFile* source : {&file, header}) {
            if (source != nullptr) {
                if (const auto found = source->constants.find(name); found != source->constants.end())
                    return found->second;
            }
        }
        const auto global = m_globals.find(name);
        if (global != m_globals.end() && global->second.size() == 1)
            return *global->second.begin();
        return std::nullopt;
    }

    std::optional<std::vector<std::string>> ArrayOf(const std::string& name, const SourceFile& file,
                                                    const SourceFile* header) const
    {
        for (const SourceFile* source : {&file, header}) {
            if (source != nullptr) {
                if (const auto found = source->arrays.find(name); found != source->arrays.end())
                    return found->second;
            }
        }
        const auto global = m_globalArrays.find(name);
        if (global != m_globalArrays.end() && global->second.size() == 1)
            return global->second.front();
        return std::nullopt;
    }

    std::vector<SourceFile> m_files;
    std::map<std::string, std::set<unsigned>> m_globals;
    std::map<std::string, std::vector<std::vector<std::string>>> m_globalArrays;
    std::map<unsigned, std::string> m_ids;
};

// The ids the code makes by arithmetic, with where they come from.
std::map<unsigned, std::string> ComputedIds()
{
    std::map<unsigned, std::string> ids;
    for (const UINT id : pxr9::formulaui::FunctionHelpTable::LanguageTextIds())
        ids.emplace(id, "the formula function help table");
    for (int weekday = 0; weekday < 7; ++weekday)
        ids.emplace(WeekdayNameTextId(weekday), "the weekday names");
    // The trade server's result codes: each code from 1 to 100, and the codes above that the
    // terminal names texts for (102, 105, 108, 109), has a title and, at the next id, a detail.
    for (int code = 0; code <= 110; ++code) {
        const std::optional<unsigned> id = pxr9::trading::session::ServerErrorTextId(code);
        if (code >= 1 && code <= 100) {
            EXPECT_TRUE(id.has_value()) << "result code " << code << " has no text";
        }
        if (id) {
            ids.emplace(*id, "the server result texts");
            ids.emplace(*id + 1, "the server result texts");
        }
    }
    return ids;
}

constexpr std::array kLibraries = {std::pair{LanguageLibrary::SimplifiedChinese, "simplified Chinese"},
                                   std::pair{LanguageLibrary::TraditionalChinese, "traditional Chinese"},
                                   std::pair{LanguageLibrary::English, "English"}};

void ExpectEveryTableHas(const std::map<unsigned, std::string>& ids)
{
    for (const auto& [library, language] : kLibraries) {
        const TextTable table = TextTable::Load(TextTablePath(library));
        for (const auto& [id, namedBy] : ids) {
            if (id == 0)
                continue; // "no text": the loaders answer an empty one
            EXPECT_FALSE(table.Find(id).IsEmpty())
                << "text " << id << " (" << namedBy << ") is missing in the " << language << " table";
        }
    }
}

TEST(ShippedTextIds, EveryIdTheCodeNamesIsInAllThreeTables)
{
    const TextIdScan scan(pxr9::testing::SourceDir());
    // The scan reads the terminal's sources, and the known ways of naming ids are in use.
    ASSERT_GT(scan.FileCount(), 500u);
    ASSERT_GT(scan.Ids().size(), 400u);
    // A choice, a header, constants, a loop over a braced list, a struct array's field, WithoutBlanks.
    for (const unsigned named : {13178u, 62050u, 20232u, 20328u, 9806u, 13571u, 21008u, 7861u, 11617u})
        EXPECT_EQ(scan.Ids().count(named), 1u) << named;
    ExpectEveryTableHas(scan.Ids());
}

TEST(ShippedTextIds, EveryIdTheCodeComputesIsInAllThreeTables)
{
    const std::map<unsigned, std::string> ids = ComputedIds();
    ASSERT_GT(ids.size(), 442u + 7u);
    ExpectEveryTableHas(ids);
}

} // namespace
