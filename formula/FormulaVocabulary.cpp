/*
 * Turns words of formula text into token ids, tells how many arguments a function takes and sorts
 * characters into classes for the tokeniser. The constant tables are entered once into a
 * Vocabulary held in a function-local static, and the free functions at the end forward to it.
 * After construction the buckets and argument counts stay as they are, so lookups from several
 * threads need no lock; what changes later is one atomic flag that makes the name "sin2" visible.
 * Character classes come from a separate table computed at compile time.
 */
#include "formula/FormulaVocabulary.h"

#include "formula/FormulaTokenId.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pxr9::formula {
namespace {

// The name must point at storage that outlives the vocabulary, because the buckets keep views of
// it and not copies; the string literals used here do.
struct Keyword
{
    const wchar_t* name;
    int id;
};

// Carries no id, because the id follows from the position in the table. Inserting or reordering
// rows would renumber the functions behind them and part them from fixed ids such as kPartLine,
// 8464 for index 64.
struct FunctionEntry
{
    const wchar_t* name;
    int arguments;
};

// Built-in functions with their ids and argument counts.
constexpr std::array<std::pair<Keyword, int>, 37> kBuiltinFunctions = {{
    {{L"max", 8001}, 2},      {{L"abs", 8002}, 1},      {{L"exp", 8003}, 1},     {{L"min", 8004}, 2},
    {{L"mod", 8005}, 2},      {{L"reverse", 8006}, 1},  {{L"if", 8007}, 3},      {{L"ln", 8008}, 1},
    {{L"not", 8009}, 1},      {{L"sgn", 8010}, 1},      {{L"log", 8011}, 1},     {{L"pow", 8012}, 2},
    {{L"sqrt", 8013}, 1},     {{L"avedev", 8030}, 2},   {{L"count", 8031}, 2},   {{L"cross", 8032}, 2},
    {{L"devsq", 8033}, 2},    {{L"ema", 8034}, 2},      {{L"hhv", 8035}, 2},     {{L"llv", 8036}, 2},
    {{L"sar", 8037}, 3},      {{L"sarturn", 8038}, 3},  {{L"ref", 8039}, 2},     {{L"ma", 8040}, 2},
    {{L"std", 8041}, 2},      {{L"stdp", 8042}, 2},     {{L"sum", 8043}, 2},     {{L"varp", 8044}, 2},
    {{L"var", 8045}, 2},      {{L"sma", 8046}, 3},      {{L"sumbars", 8047}, 2}, {{L"bidprice", 8048}, 1},
    {{L"bidvol", 8049}, 1},   {{L"askprice", 8050}, 1}, {{L"askvol", 8051}, 1},  {{L"finance", 8052}, 1},
    {{L"dynainfo", 8053}, 1},
}};

// Extended functions in table order: id = 8400 + index. "partline" takes an odd number of
// arguments up to 21; its count here is the largest.
constexpr std::array<FunctionEntry, 66> kExtFunctions = {{
    {L"beeline", 5},      {L"radial", 5},        {L"wirebar", 5},
    {L"backset", 2},      {L"barscount", 1},     {L"barslast", 1},
    {L"barssince", 1},    {L"dma", 2},           {L"hhvbars", 2},
    {L"llvbars", 2},      {L"zig2", 2},          {L"peak2", 3},
    {L"peakbars2", 3},    {L"trough2", 3},       {L"troughbars2", 3},
    {L"forcast", 2},      {L"slope", 2},         {L"upward", 2},
    {L"downward", 2},     {L"slowupcross", 3},   {L"slowdowncross", 3},
    {L"floatpercent", 1}, {L"floattype", 1},     {L"valueday", 3},
    {L"selfadd", 3},      {L"sin", 1},           {L"cos", 1},
    {L"tan", 1},          {L"asin", 1},          {L"acos", 1},
    {L"atan", 1},         {L"backset2", 2},      {L"towervalue", 1},
    {L"intpart", 1},      {L"floatcommerce", 3}, {L"reflast", 2},
    {L"refbegin", 2},     {L"valueaverage", 3},  {L"floatcommercetype", 3},
    {L"zig", 2},          {L"peak", 3},          {L"peakbars", 3},
    {L"trough", 3},       {L"troughbars", 3},    {L"winner", 1},
    {L"cost", 1},         {L"drawicon", 3},      {L"drawline", 5},
    {L"drawtext", 3},     {L"extdata", 1},       {L"deployref", 4},
    {L"deploysum", 2},    {L"deploywin", 4},     {L"polyline", 2},
    {L"stickline", 5},    {L"SetLineWidth", 3},  {L"polylinevalue", 3},
    {L"polylinetime", 3}, {L"between", 3},       {L"ceiling", 1},
    {L"filter", 2},       {L"floor", 1},         {L"longcross", 3},
    {L"range", 3},        {L"partline", 21},     {L"rgb", 3},
}};

// Kept apart from the table because the name is registered separately. Its id 8466 is the first
// one after the 66 rows (indexes 0 to 65), so a row appended to the table would take the same id.
constexpr int kSin2Arguments = 1;

// Operators, punctuation, style words and data variables.
constexpr Keyword kWords[] = {
    {L":", 1001},
    {L":=", 1002},
    {L"or", 2001},
    {L"and", 3001},
    {L">", 4001},
    {L"<", 4002},
    {L">=", 4005},
    {L"<=", 4006},
    {L"=", 4008},
    {L"!=", 4009},
    {L"<>", 4009},
    {L"><", 4009},
    {L"+", 5001},
    {L"-", 5002},
    {L"*", 6001},
    {L"/", 6002},
    {L"*-", 6003},
    {L"/-", 6004},
    {L"(", 9001},
    {L")", 9002},
    {L",", 9005},
    {L"volstick", 9010},
    {L"stick", 9011},
    {L"circledot", 9012},
    {L"pointdot", 9012},
    {L"linestick", 9013},
    {L"crossdot", 9014},
    {L"colorstick", 9015},
    {L"buycase", 9016},
    {L"sellcase", 9017},
    {L"colorred", 9100},
    {L"colorgreen", 9101},
    {L"colorblue", 9102},
    {L"coloryellow", 9103},
    {L"colororange", 9104},
    {L"colorpurple", 9105},
    {L"colorblack", 9106},
    {L"colorwhite", 9107},
    {L"colormagenta", 9108},
    {L"colorcyan", 9109},
    {L"linethick1", 9300},
    {L"linethick2", 9301},
    {L"linethick3", 9302},
    {L"linethick4", 9303},
    {L"linethick5", 9304},
    {L"linethick6", 9305},
    {L"linethick7", 9306},
    {L"linedot", 9350},
    {L"open", 9521},
    {L"o", 9521},
    {L"close", 9522},
    {L"c", 9522},
    {L"high", 9523},
    {L"h", 9523},
    {L"low", 9524},
    {L"l", 9524},
    {L"advance", 9525},
    {L"weekday", 9526},
    {L"day", 9527},
    {L"month", 9528},
    {L"year", 9529},
    {L"hour", 9530},
    {L"minute", 9531},
    {L"amount", 9532},
    {L"vol", 9533},
    {L"volume", 9533},
    {L"v", 9533},
    {L"isup", 9534},
    {L"isdown", 9535},
    {L"isequal", 9536},
    {L"decline", 9537},
    {L"capital", 9538},
    {L"indexo", 9541},
    {L"indexc", 9542},
    {L"indexh", 9543},
    {L"indexl", 9544},
    {L"indexv", 9545},
    {L"indexa", 9546},
    {L"indexdec", 9547},
    {L"indexadv", 9548},
    {L"buyvol", 9550},
    {L"sellvol", 9551},
    {L"isbuyorder", 9552},
    {L"activebuyvol", 9553},
    {L"activesellvol", 9554},
    {L"time", 9560},
    {L"date", 9561},
    {L"volunit", 9580},
    // A second name of the extended function with table index 14.
    {L"winnertype", 8414},
};

// The name table, bucketed by first letter so a lookup compares a few names of the same length
// without building a string.
class Vocabulary
{
public:
    // Enters words first, then built-in and extended functions. Find returns the first match in a
    // bucket, so a word added with the name of a function would hide that function.
    Vocabulary()
    {
        for (const Keyword& word : kWords) {
            Enter(word.name, word.id);
        }
        for (const auto& [keyword, arguments] : kBuiltinFunctions) {
            Enter(keyword.name, keyword.id);
            m_arguments.emplace(keyword.id, arguments);
        }
        for (std::size_t index = 0; index < kExtFunctions.size(); ++index) {
            // "beeline" at index 0 gets 8400 and "rgb" at index 65 gets 8465.
            const int id = FormulaTokenId::kFirstExtFunction + static_cast<int>(index);
            Enter(kExtFunctions[index].name, id);
            m_arguments.emplace(id, kExtFunctions[index].arguments);
        }
        // The count is entered even while the name is still hidden, so ArgumentCountOf(8466) gives
        // 1 before registration too.
        m_arguments.emplace(FormulaTokenId::kSin2, kSin2Arguments);
    }

    // Names are compared exactly, so callers pass lower-cased text. "ma" leads to bucket 12, where
    // "month", "minute", "max", "min" and "mod" drop out on their length before "ma" matches.
    [[nodiscard]] int Find(std::wstring_view name) const
    {
        // BucketOf needs a first character, which an empty view does not have.
        if (name.empty()) {
            return 0;
        }
        // Answered ahead of the buckets because this name is in none of them; until it is
        // registered, 0 makes it an unknown name like any other.
        if (name == L"sin2") {
            return m_sin2Registered.load(std::memory_order_acquire) ? FormulaTokenId::kSin2 : 0;
        }
        for (const auto& [entry, id] : m_buckets[BucketOf(name.front())]) {
            if (SameName(entry, name)) {
                return id;
            }
        }
        return 0;
    }

    // The answer is -1 also for ids that IsFunctionId accepts but no table lists, such as 8014 or
    // 8467, so callers have to allow for it.
    [[nodiscard]] int Arguments(int id) const
    {
        const auto found = m_arguments.find(id);
        return found == m_arguments.end() ? -1 : found->second;
    }

    // The flag goes from false to true and is not set back. The release store pairs with the
    // acquire load in Find.
    void RegisterSin2() { m_sin2Registered.store(true, std::memory_order_release); }

private:
    static constexpr std::size_t kBucketCount = 27; // "a" .. "z", then everything else

    // Names are a few characters long: a plain loop beats a call to the library's compare.
    static bool SameName(std::wstring_view a, std::wstring_view b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (a[index] != b[index]) {
                return false;
            }
        }
        return true;
    }

    // "c" gives 2, while ":" and ">" give 26, the last bucket, which the operators and punctuation
    // share.
    static std::size_t BucketOf(wchar_t first)
    {
        return (first >= L'a' && first <= L'z') ? static_cast<std::size_t>(first - L'a') : kBucketCount - 1;
    }
    void Enter(std::wstring_view name, int id) { m_buckets[BucketOf(name.front())].emplace_back(name, id); }

    std::array<std::vector<std::pair<std::wstring_view, int>>, kBucketCount> m_buckets;
    std::unordered_map<int, int> m_arguments;
    std::atomic<bool> m_sin2Registered{false};
};

// The first caller builds the table. C++ makes other threads wait until the constructor has
// finished, so none of them sees it half filled.
Vocabulary& TheVocabulary()
{
    static Vocabulary vocabulary;
    return vocabulary;
}

} // namespace

namespace {

// Characters without a case of their own, control characters among them, end up as Name. A sign is
// not part of a number: "-1.5" gives one Operator followed by three Number characters.
constexpr CharClass ClassOfAscii(char ch)
{
    switch (ch) {
    case '{':
    case '}':
        return CharClass::Brace;
    case ' ':
    case '\t':
    case '\r':
    case '\n':
        return CharClass::Separator;
    case '+':
    case '-':
    case '*':
    case '/':
    case '>':
    case '<':
    case '=':
    case '!':
    case ':':
    case '(':
    case ')':
    case ',':
        return CharClass::Operator;
    case '"':
        return CharClass::DoubleQuote;
    case '\'':
        return CharClass::SingleQuote;
    default:
        break;
    }
    return ((ch >= '0' && ch <= '9') || ch == '.') ? CharClass::Number : CharClass::Name;
}

// Runs ClassOfAscii over the 128 codes during compilation, which leaves a single array read for
// each lookup.
constexpr std::array<CharClass, 128> kAsciiClasses = [] {
    std::array<CharClass, 128> classes{};
    for (std::size_t ch = 0; ch < classes.size(); ++ch) {
        classes[ch] = ClassOfAscii(static_cast<char>(ch));
    }
    return classes;
}();

} // namespace

CharClass ClassOfCharacter(wchar_t ch)
{
    // The lower bound matters where wchar_t is signed, since a negative value would turn into a
    // huge index in the cast. Characters from 128 up, Chinese ones for example, count as parts of
    // names.
    return (ch >= 0 && ch < 128) ? kAsciiClasses[static_cast<std::size_t>(ch)] : CharClass::Name;
}

int FindKeyword(std::wstring_view name)
{
    return TheVocabulary().Find(name);
}

int ArgumentCountOf(int id)
{
    return TheVocabulary().Arguments(id);
}

// Tests the whole range 8400 to 8600, which is wider than the table, so a true result does not
// prove that the function exists.
bool IsExtFunctionId(int id)
{
    return id >= FormulaTokenId::kFirstExtFunction && id <= FormulaTokenId::kLastExtFunction;
}

// The two ranges lie apart: 8053 and 8400 pass, 8054 does not.
bool IsFunctionId(int id)
{
    return (id >= FormulaTokenId::kFirstBuiltin && id <= FormulaTokenId::kLastBuiltin) || IsExtFunctionId(id);
}

} // namespace pxr9::formula

// Builds the vocabulary if nothing has used it yet.
void RegisterExtFunctions()
{
    pxr9::formula::TheVocabulary().RegisterSin2();
}
