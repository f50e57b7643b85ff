// Packs the default formula library: reads the shipped definitions from their JSON source and
// writes them as the library file "DATA/Formular". Every formula must compile with its parameters;
// a formula that does not stops the build with its error.
//
//   pxr9_formula_pack <default-formulas.json> <output library file>

#include "formula/FormulaLibraryFile.h"
#include "formula/FormularComputeParent.h"
#include "formula/FormularContent.h"
#include "foundation/JsonParse.h"

#include <json/json.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using pxr9::formula::FormulaLibraryFile;

// A missing key reads as null in JsonCpp, and its asString gives an empty text, so a text may be
// left out of the JSON. An array or an object in its place throws.
CString Text(const Json::Value& value)
{
    return CString(value.asString());
}

// Takes at most three texts and ignores further ones. With two in the JSON, variants 0 and 1 are
// filled and variant 2 keeps what it had; the first variant also becomes the current text.
void ReadLanguages(const Json::Value& texts, CString& current, std::array<CString, 3>& variants)
{
    for (Json::ArrayIndex language = 0; language < variants.size() && language < texts.size(); ++language) {
        variants[language] = Text(texts[language]);
    }
    current = variants[0];
}

// Fills a definition from one JSON entry. The order matters at the end: the parameter count, the
// defaults and the text must be in place before the two calls that derive further data from them.
std::unique_ptr<CFormularContent> ReadDefinition(const Json::Value& entry)
{
    auto definition = CFormularContent::CreateObject();
    FormularFixedBlock& fixed = definition->m_fixed;
    definition->m_name = Text(entry["name"]);
    definition->m_text = Text(entry["text"]);
    definition->m_horizon = Text(entry["horizon"]);
    ReadLanguages(entry["category"], definition->m_category, definition->m_categoryLang);
    ReadLanguages(entry["description"], definition->m_description, definition->m_descriptionLang);
    fixed.mainChart = entry["mainChart"].asBool() ? 1 : 0;
    fixed.common = entry["common"].asBool() ? 1 : 0;
    const Json::Value& params = entry["params"];
    fixed.paramCount = static_cast<std::uint8_t>(params.size());
    for (Json::ArrayIndex index = 0; index < params.size() && index < CFormularContent::kMaxParams; ++index) {
        // Names are stored in lower case however the JSON spells them, and Compiles later declares
        // them in this form.
        definition->m_paramNames[index] = Text(params[index]["name"]).MakeLower();
        fixed.defaults[index] = params[index]["default"].asFloat();
        fixed.minimum[index] = params[index]["min"].asFloat();
        fixed.maximum[index] = params[index]["max"].asFloat();
    }
    const Json::Value& levels = entry["levels"];
    // Each of the seven levels gets a value: with two in the JSON, slots 0 and 1 take them and
    // slots 2 to 6 are marked as empty.
    for (int index = 0; index < 7; ++index) {
        if (static_cast<Json::ArrayIndex>(index) < levels.size()) {
            fixed.levels[index] = levels[index].asFloat();
        } else {
            // Copies the bit pattern itself. An assignment would convert the constant to a float
            // of that value, and the marker would be lost.
            std::memcpy(&fixed.levels[index], &CFormularContent::kEmptyLevelBits, sizeof(float));
        }
    }
    // Builds the per-period rows from the parameter count and the defaults read above, so a
    // default changed after this call would not reach them.
    definition->ResetPeriodParams();
    // Called for what it records in the fixed block, such as the distribution flag; the result is
    // not needed here.
    definition->CheckFormula();
    return definition;
}

// Compiles the formula with its parameters declared; false with a message when it does not.
bool Compiles(const CFormularContent& definition)
{
    // The formula is compiled but not run, so one zeroed bar is enough to construct the compiler.
    const KLineBar bar{};
    CFormularComputeParent compiler(&bar, definition.m_text);
    // The parameters have to be declared before Compile, or the formula text would use names that
    // the compiler does not know.
    for (int index = 0; index < definition.ParamCount(); ++index) {
        compiler.AddParam(definition.m_paramNames[static_cast<std::size_t>(index)], definition.m_fixed.defaults[index]);
    }
    compiler.Compile();
    // A position of -1 means that there was no error.
    if (compiler.GetErrorPosition() != -1) {
        std::fprintf(stderr, "formula %s: error %d at character %d\n", definition.m_name.ToUtf8().c_str(),
                     compiler.GetErrorTextId(), compiler.GetErrorPosition());
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong argument count, 1 when reading, parsing, compiling or writing fails, and 0
// on success. The output is written only after the last formula has compiled, so a bad formula
// leaves an existing library file untouched.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <default-formulas.json> <output library file>\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input) {
        std::fprintf(stderr, "%s: cannot be opened\n", argv[1]);
        return 1;
    }
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    Json::Value root;
    std::string errors;
    if (!pxr9::ParseJson(text, root, &errors)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], errors.c_str());
        return 1;
    }
    // This vector owns the definitions, while view only points to them in the same order. When the
    // vector grows it moves the owning pointers and not the objects, so the addresses in view stay
    // valid.
    std::vector<std::unique_ptr<CFormularContent>> definitions;
    std::vector<const CFormularContent*> view;
    for (const Json::Value& entry : root["formulas"]) {
        definitions.push_back(ReadDefinition(entry));
        if (!Compiles(*definitions.back())) {
            return 1;
        }
        view.push_back(definitions.back().get());
    }
    const std::string bytes = FormulaLibraryFile::WriteLibrary(0, view);
    if (!pxr9::formula::WriteFormulaFile(CString(std::string(argv[2])), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
