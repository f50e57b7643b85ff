// The shown-indicators choice without windows: which formulas each list holds in each mode, the
// moves by list text, show all's limit, the search by name and the write-back of the one flag by
// name.

#include "formulaui/ShownIndicatorsModel.h"

#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pxr9::formulaui {
namespace {

// One row of test data, read in the order name, common, builtIn, shown. A row with three values
// leaves shown at 0, so {L"VOL", 1, 1} is common and built in but not shown.
struct Spec
{
    const wchar_t* name;
    int common;
    int builtIn;
    int shown = 0; // the own list's flag
};

// Owns the formulas a model is loaded from and must outlive the use of the pointers it hands out.
// Index i of operator[], entry i of List() and row i of the specs are the same formula.
class Formulas
{
public:
    explicit Formulas(std::initializer_list<Spec> specs)
    {
        for (const Spec& spec : specs) {
            auto formula = std::make_unique<CFormularContent>();
            formula->m_name = spec.name;
            // Category and description are the same for each formula, so the item text of MA is
            // "MA(trend)d", the form the tests below pass to SetChosen.
            formula->m_category = L"trend";
            formula->m_description = L"d";
            formula->m_fixed.common = spec.common;
            formula->m_fixed.builtIn = spec.builtIn;
            formula->m_fixed.shown = spec.shown;
            m_owned.push_back(std::move(formula));
        }
    }
    // The pointers don't own, and they are mutable even when Formulas is const: WriteBack changes
    // flags through them and the tests then read those flags through operator[].
    [[nodiscard]] std::vector<CFormularContent*> List() const
    {
        std::vector<CFormularContent*> list;
        for (const auto& formula : m_owned) {
            list.push_back(formula.get());
        }
        return list;
    }
    [[nodiscard]] CFormularContent& operator[](std::size_t index) const { return *m_owned[index]; }

private:
    std::vector<std::unique_ptr<CFormularContent>> m_owned;
};

// Cuts item texts down to names and keeps their order, so comparing the result checks the sorting
// as well as the contents.
std::vector<CString> Names(const std::vector<CString>& texts)
{
    std::vector<CString> names;
    for (const CString& text : texts) {
        names.push_back(ShownIndicatorsModel::NameOfItem(text));
    }
    return names;
}

TEST(ShownIndicatorsChoice, ListsSplitTheModesWorkingSetByTheFlag)
{
    // Not chosen sorted by text; chosen in list order; built-in ones left out of the own mode, which
    // goes by the shown flag and not by the common one.
    const Formulas formulas{{L"VOL", 1, 1},    {L"MY2", 1, 0, 0},  {L"KDJ", 0, 1},
                            {L"MY1", 0, 0, 1}, {L"BOLL", 0, 1, 1}, {L"ASI", 1, 0, 1}};
    struct Case
    {
        int mode;
        std::vector<CString> notChosen;
        std::vector<CString> chosen;
    };
    // In common mode KDJ, MY1 and BOLL have common 0 and come out sorted, while VOL, MY2 and ASI
    // keep their load order, with ASI last. In own mode BOLL stays out although its shown flag is
    // 1, and MY2 is not chosen although its common flag is 1.
    const Case cases[] = {
        {ShownIndicatorsModel::kCommonMode, {L"BOLL", L"KDJ", L"MY1"}, {L"VOL", L"MY2", L"ASI"}},
        {ShownIndicatorsModel::kOwnMode, {L"MY2"}, {L"MY1", L"ASI"}},
    };
    for (const Case& c : cases) {
        ShownIndicatorsModel model(c.mode);
        model.Load(formulas.List());
        EXPECT_EQ(Names(model.NotChosenTexts()), c.notChosen) << "mode " << c.mode;
        EXPECT_EQ(Names(model.ChosenTexts()), c.chosen) << "mode " << c.mode;
    }
}

TEST(ShownIndicatorsChoice, ItemTextsNameTheFormulaBeforeTheirFirstBracket)
{
    CFormularContent formula;
    formula.m_name = L"MACD";
    formula.m_category = L"趋势";
    // The description has brackets of its own, so cutting at the last opening bracket would give
    // "MACD(趋势)平滑异同" instead of the name.
    formula.m_description = L"平滑异同(均线)";
    EXPECT_EQ(ShownIndicatorsModel::ItemText(formula), CString(L"MACD(趋势)平滑异同(均线)"));
    EXPECT_EQ(ShownIndicatorsModel::NameOfItem(L"MACD(趋势)平滑异同(均线)"), CString(L"MACD"));
    EXPECT_EQ(ShownIndicatorsModel::NameOfItem(L"no bracket"), CString());
}

TEST(ShownIndicatorsChoice, MovesChangeOnlyCopiesUntilWrittenBackByName)
{
    const Formulas formulas{{L"MA", 0, 1}, {L"MACD", 1, 1}, {L"KDJ", 1, 1}};
    ShownIndicatorsModel model(ShownIndicatorsModel::kCommonMode);
    model.Load(formulas.List());

    EXPECT_EQ(model.SetChosen(L"MA(trend)d", true), CString(L"MA"));
    EXPECT_EQ(model.SetChosen(L"KDJ(trend)d", false), CString(L"KDJ"));
    EXPECT_EQ(model.SetChosen(L"nothing", true), CString()) << "a text without a bracket names nothing";
    EXPECT_EQ(model.SetChosen(L"RSI(x)", true), CString()) << "no copy of that name";
    EXPECT_EQ(formulas[0].m_fixed.common, 0) << "the store's formulas wait for OK";
    // MA comes first because the chosen list follows load order, not the order of the moves.
    EXPECT_EQ(Names(model.ChosenTexts()), (std::vector<CString>{L"MA", L"MACD"}));

    // A formula added since the dialog opened keeps its flag; the others take their copy's.
    Formulas later{{L"MA", 0, 1}, {L"MACD", 1, 1}, {L"KDJ", 1, 1}, {L"NEW", 1, 0}};
    model.WriteBack(later.List());
    EXPECT_EQ(later[0].m_fixed.common, 1);
    EXPECT_EQ(later[1].m_fixed.common, 1);
    EXPECT_EQ(later[2].m_fixed.common, 0);
    EXPECT_EQ(later[3].m_fixed.common, 1);
}

TEST(ShownIndicatorsChoice, TheOwnModeNeverWritesTheShippedFormulas)
{
    const Formulas formulas{{L"MA", 0, 1}, {L"MINE", 0, 0}};
    ShownIndicatorsModel model(ShownIndicatorsModel::kOwnMode);
    model.Load(formulas.List());
    EXPECT_EQ(model.SetChosen(L"MA(trend)d", true), CString()) << "shipped formulas are not in the own set";
    // Only MINE is there to be chosen, so the write-back sets its shown flag and leaves MA's at 0.
    model.ChooseAll();
    model.WriteBack(formulas.List());
    EXPECT_EQ(formulas[0].m_fixed.shown, 0);
    EXPECT_EQ(formulas[1].m_fixed.shown, 1);
    EXPECT_EQ(formulas[1].m_fixed.common, 0) << "the common flag is the other mode's";
}

TEST(ShownIndicatorsChoice, ShowAllIsRefusedFromThirtyOneNotChosen)
{
    // The two counts are neighbours, so a limit of 31 accepts the first and refuses the second.
    for (const int notChosen : {30, 31}) {
        std::vector<std::unique_ptr<CFormularContent>> owned;
        std::vector<CFormularContent*> list;
        for (int i = 0; i < notChosen; ++i) {
            auto formula = std::make_unique<CFormularContent>();
            // Only the name is set: the test relies on a new formula's common flag putting it
            // among the not chosen. The number keeps the names distinct, from F00 upwards.
            formula->m_name.Format(L"F%02d", i);
            list.push_back(formula.get());
            // Moving the unique_ptr doesn't move the formula, so the pointer stored in the list
            // stays valid.
            owned.push_back(std::move(formula));
        }
        ShownIndicatorsModel model(ShownIndicatorsModel::kCommonMode);
        model.Load(list);
        const bool accepted = model.ChooseAll();
        EXPECT_EQ(accepted, notChosen < ShownIndicatorsModel::kShowAllLimit) << notChosen;
        // A refusal is all or nothing: with 31 formulas none is chosen, rather than as many as the
        // limit allows.
        EXPECT_EQ(model.ChosenTexts().size(), accepted ? static_cast<std::size_t>(notChosen) : 0U) << notChosen;
        // After an accepted call this takes every formula back; after a refused one it has nothing
        // to undo. Both end with the full count not chosen.
        model.ClearAll();
        EXPECT_TRUE(model.ChosenTexts().empty());
        EXPECT_EQ(model.NotChosenTexts().size(), static_cast<std::size_t>(notChosen));
    }
}

TEST(ShownIndicatorsChoice, SearchIgnoresLetterCaseAndAnswersTheExactName)
{
    const Formulas formulas{{L"MACD", 0, 1}, {L"Mine", 0, 0}};
    ShownIndicatorsModel model(ShownIndicatorsModel::kOwnMode);
    model.Load(formulas.List());
    // MACD is built in and so in neither list of the own mode, yet it is found, and the answer has
    // the stored spelling rather than the typed one.
    EXPECT_EQ(model.FindName(L"macd"), CString(L"MACD")) << "the search covers every formula";
    EXPECT_EQ(model.FindName(L"MINE"), CString(L"Mine"));
    EXPECT_EQ(model.FindName(L"MAC"), CString()) << "the whole name, not its beginning";
}

TEST(ShownIndicatorsChoice, DefaultsComeFromTheAsLoadedFormulas)
{
    const Formulas loaded{{L"MA", 1, 1}, {L"KDJ", 0, 1}};
    const std::vector<CFormularContent*> loadedList = loaded.List();
    // A vector of pointers doesn't convert to a vector of const pointers, so the list is copied
    // element by element.
    const std::vector<const CFormularContent*> asLoaded(loadedList.begin(), loadedList.end());
    // MA and KDJ have the opposite flags here to those in loaded, so a flag left over from Load
    // would show up in the checks.
    const Formulas working{{L"MA", 0, 1}, {L"KDJ", 1, 1}, {L"NEW", 1, 0}};

    ShownIndicatorsModel common(ShownIndicatorsModel::kCommonMode);
    common.Load(working.List());
    // The defaults replace what Load took in: NEW is common in the working set but missing from
    // the as-loaded one, so it is no longer listed as chosen.
    common.LoadDefaults(asLoaded);
    EXPECT_EQ(Names(common.ChosenTexts()), (std::vector<CString>{L"MA"}));
    common.WriteBack(working.List());
    EXPECT_EQ(working[0].m_fixed.common, 1);
    EXPECT_EQ(working[1].m_fixed.common, 0);
    EXPECT_EQ(working[2].m_fixed.common, 1) << "a formula added since keeps its flag";

    ShownIndicatorsModel own(ShownIndicatorsModel::kOwnMode);
    // Works without a Load before it. Both as-loaded formulas are built in, which leaves the own
    // mode nothing to list.
    own.LoadDefaults(asLoaded);
    EXPECT_TRUE(own.ChosenTexts().empty());
    EXPECT_TRUE(own.NotChosenTexts().empty());
}

} // namespace
} // namespace pxr9::formulaui
