/*
 * Checks the formula compiler, from source text to error positions, postfix code, output names,
 * drawing attributes and editor token marks. Tests that need just the compiler use CompileOnly,
 * which compiles on construction; tests that need numbers call Evaluate with a few bars. Positions
 * are zero-based character indexes into the text, and -1 means that no error was found. Parameters
 * and token recording have to be set up between construction and Compile, so those tests create
 * the compiler themselves.
 */
#include "FormulaTestSupport.h"

#include "formula/FormulaTexts.h"
#include "formula/FormulaTokenId.h"
#include "formula/FormularComputeParent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

// Compiles a text on construction and keeps the compiler for inspection. A single zeroed bar is
// enough, since the prices are not looked at.
struct CompileOnly
{
    explicit CompileOnly(const CString& text) : compiler(&bar, text) { compiler.Compile(); }
    // Declared before compiler: members are initialised in declaration order, and the compiler is
    // handed this bar's address. A copy of the struct would hand on a compiler built with the
    // address of the original's bar.
    KLineBar bar{};
    CFormularComputeParent compiler;
};

struct ErrorCase
{
    // An owning string, since one case builds its 37-character name at run time.
    std::wstring formula;
    int textId;
    int position;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << CString(c.formula).ToUtf8();
}

class CompileErrors : public testing::TestWithParam<ErrorCase>
{};

TEST_P(CompileErrors, NameTheLanguageTextAndThePosition)
{
    CompileOnly run(GetParam().formula.c_str());
    EXPECT_EQ(run.compiler.GetErrorTextId(), GetParam().textId);
    EXPECT_EQ(run.compiler.GetErrorPosition(), GetParam().position);
    // The text has to be the one loaded for the same id, so message and id can't drift apart.
    EXPECT_EQ(run.compiler.GetErrorText(), LoadFormulaText(GetParam().textId));
}

// The position depends on the kind of error. Something missing is reported where the gap is
// noticed: in "x:ma(c+,5);" that is the comma at 7, and in "x:(c+)*2;" the closing bracket at 5.
// Something left open is reported at its start, such as the bracket at 2 in "x:(c;" or the quote
// at 2 in "x:'abc". A wrong argument count points to the first letter of the function name.
INSTANTIATE_TEST_SUITE_P(
    Table, CompileErrors,
    testing::Values(
        ErrorCase{L"a:1;;", FormulaText::kSyntax, 4}, ErrorCase{L";", FormulaText::kSyntax, 0},
        ErrorCase{L"{ x:c;", FormulaText::kSyntax, 0}, ErrorCase{L"x:c;}", FormulaText::kSyntax, 4},
        ErrorCase{L"x:'a{b';", FormulaText::kSyntax, 4}, ErrorCase{L"x:ma(c+,5);", FormulaText::kSyntax, 7},
        ErrorCase{L"x:max(,1);", FormulaText::kSyntax, 6}, ErrorCase{L"x:rgb(0,max(1,),2);", FormulaText::kSyntax, 15},
        ErrorCase{L"x:partline(o,c,+c>255,c<o,rgb(0,255,)0);", FormulaText::kSyntax, 36},
        ErrorCase{L"x:12345678901234567890;", FormulaText::kSyntax, 2},
        ErrorCase{std::wstring(37, L'a') + L":c;", FormulaText::kNameTooLong, 0},
        ErrorCase{L"x:", FormulaText::kColonAtEnd, 1}, ErrorCase{L"x:abcd;", FormulaText::kUnknownName, 2},
        ErrorCase{L"x:1;x:2;", FormulaText::kDeclaredTwice, 4}, ErrorCase{L"x:c>;", FormulaText::kOperatorAtEnd, 3},
        ErrorCase{L"x:c!1;", FormulaText::kOperatorAtEnd, 3},
        ErrorCase{L"x:c==1;", FormulaText::kInvalidOperatorPair, 3},
        ErrorCase{L"x:c<<1;", FormulaText::kInvalidOperatorPair, 3},
        ErrorCase{L"x:c=>1;", FormulaText::kInvalidOperatorPair, 3},
        ErrorCase{L"close:1;", FormulaText::kAssignToBuiltin, 5},
        ErrorCase{L":1;", FormulaText::kAssignWithoutTarget, 0}, ErrorCase{L"x:=;", FormulaText::kMissingOperand, 1},
        ErrorCase{L"x:\"abc;", FormulaText::kUnclosedReference, 2}, ErrorCase{L"x:'abc", FormulaText::kUnclosedText, 2},
        ErrorCase{L"x:c+;", FormulaText::kMissingOperand, 3}, ErrorCase{L"x:c c;", FormulaText::kMissingOperator, 4},
        ErrorCase{L"x:(c+)*2;", FormulaText::kBadBracketedPart, 5},
        ErrorCase{L"x:c);", FormulaText::kUnopenedBracket, 3}, ErrorCase{L"x:(c;", FormulaText::kUnclosedBracket, 2},
        ErrorCase{L"x:\"abc\";", FormulaText::kReferenceRefused, 2},
        ErrorCase{L"ma close;", FormulaText::kFunctionWithoutBracket, 0},
        ErrorCase{L"ma(close);", FormulaText::kWrongArgumentCount, 0},
        ErrorCase{L"x:partline(c,c>o,255,c<o);", FormulaText::kWrongArgumentCount, 2},
        ErrorCase{L"week:c;", FormulaText::kPeriodWordOutput, 0},
        ErrorCase{L"x:c; min5:o;", FormulaText::kPeriodWordOutput, 0}));

TEST(FormulaCompiler, TrailingBlanksAndNewlinesCompile)
{
    // The blank matters: "a:1; ;" compiles, while "a:1;;" is a syntax error at 4 in the table
    // above.
    for (const wchar_t* text : {L"a:1;", L"a:1; ", L"a:1;  ", L"a:1; ;", L"a:1;\n", L"a:1;\r\n", L"a:1;\n\n"}) {
        CompileOnly run(text);
        EXPECT_EQ(run.compiler.GetErrorPosition(), -1) << CString(text).ToUtf8();
    }
}

TEST(FormulaCompiler, AFinalStatementOfOneCharacterCompiles)
{
    // The last statement has neither a name nor a closing semicolon, so it is the single character
    // at the very end of the text and easily lost by an off-by-one.
    const Evaluation run = Evaluate(L"a:1;c", MakeCloses({5, 6}));
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.evaluator->GetOutputCount(), 2);
    EXPECT_EQ(run.Values(1), (std::vector<double>{5, 6}));
}

TEST(FormulaCompiler, CommentsAreBlanked)
{
    // The second comment follows the last semicolon, so what remains there must not count as
    // another statement.
    CompileOnly run(L"{a comment} x:c; {another}");
    EXPECT_EQ(run.compiler.GetErrorPosition(), -1);
}

TEST(FormulaCompiler, StatementsBecomeOutputLines)
{
    // The missing final semicolon is accepted, and a constant yields a value on each of the three
    // bars.
    const Evaluation run = Evaluate(L"a:1;b:2", MakeCloses({1, 2, 3}));
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.evaluator->GetOutputCount(), 2);
    EXPECT_EQ(run.evaluator->GetOutputName(0), L"a");
    EXPECT_EQ(run.evaluator->GetOutputName(1), L"b");
    EXPECT_EQ(run.Values(1), (std::vector<double>{2, 2, 2}));
}

TEST(FormulaCompiler, UnnamedStatementsTakeTheFormulasNameOrANumber)
{
    const Evaluation run = Evaluate(L"c;", MakeCloses({1, 2}));
    ASSERT_EQ(run.code, 0);
    // TEST is the name that Evaluate gives the formula; a lone unnamed statement takes it over.
    EXPECT_EQ(run.evaluator->GetOutputName(0), L"TEST");
    // The assignment with := makes a variable and no output, so numbering starts with the second
    // statement as l0.
    CompileOnly compileOnly(L"x:=c; c; o;");
    ASSERT_EQ(compileOnly.compiler.GetErrorPosition(), -1);
    EXPECT_EQ(compileOnly.compiler.GetOutputName(0), L"l0");
    EXPECT_EQ(compileOnly.compiler.GetOutputName(1), L"l1");
}

TEST(FormulaCompiler, SignsAfterOperatorsAreUnary)
{
    namespace Id = FormulaTokenId;
    CompileOnly negate(L"x:-c;");
    // The operand comes first and the zero after it, yet the result is the negated close, as w
    // below confirms: -c+1 gives 2 for a close of -1 and -3 for 4.
    EXPECT_EQ(negate.compiler.GetPostfix(),
              (std::vector<int>{Id::kClose, Id::kZeroOperand, Id::kMinus, Id::kFirstOutput, Id::kOutputAssign}));
    // After a multiplication the sign is merged into a token of its own. begin and end come from
    // separate calls, which works because GetPostfix hands out the same vector each time.
    CompileOnly times(L"x:c*-2;");
    EXPECT_NE(std::find(times.compiler.GetPostfix().begin(), times.compiler.GetPostfix().end(), Id::kMultiplyNegated),
              times.compiler.GetPostfix().end());
    // A minus after <>, * or / belongs to the right operand. With closes -1 and 4, c*-2 gives 2
    // and -8, and c/-2 gives 0.5 and -2.
    const Evaluation run = Evaluate(L"x:c<>-1; y:c*-2; z:c/-2; w:-c+1;", MakeCloses({-1, 4}));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.Values(0), (std::vector<double>{0, 1}));
    EXPECT_EQ(run.Values(1), (std::vector<double>{2, -8}));
    EXPECT_EQ(run.Values(2), (std::vector<double>{0.5, -2}));
    EXPECT_EQ(run.Values(3), (std::vector<double>{2, -3}));
}

TEST(FormulaCompiler, OperatorsGroupByPrecedenceAndFromTheLeft)
{
    // Open 3, high 2, low 0, close 10: picked for the arithmetic, not as a realistic bar.
    const std::vector<KLineBar> bars = MakeBars({{3, 2, 0, 10}});
    const Evaluation run = Evaluate(L"a:c-o-h; b:1+2*3; e:1 or 0 and 0; f:8/4/2; g:c>o=1;", bars);
    ASSERT_EQ(run.code, 0);
    // (10 - 3) - 2 = 5; grouping from the right would give 9.
    EXPECT_EQ(run.Values(0), std::vector<double>{5});
    EXPECT_EQ(run.Values(1), std::vector<double>{7});
    // "and" binds tighter than "or": 1 or (0 and 0) is 1, whereas strict left-to-right grouping
    // would give 0.
    EXPECT_EQ(run.Values(2), std::vector<double>{1});
    // (8 / 4) / 2 = 1; grouping from the right would give 4.
    EXPECT_EQ(run.Values(3), std::vector<double>{1});
    EXPECT_EQ(run.Values(4), std::vector<double>{1});
}

struct StyleCase
{
    const wchar_t* formula;
    int drawKind;
    // Red is in the lowest byte, so colorred is 0x0000FF and colorblue 0xFF0000; -1 means that no
    // colour was given.
    int colour;
    // 1 when no style word is given; linethick2 makes it 2, and linedot adds 100, so both together
    // give 102.
    int lineStyle;
};

void PrintTo(const StyleCase& c, std::ostream* os)
{
    *os << CString(c.formula).ToUtf8();
}

class StyleWords : public testing::TestWithParam<StyleCase>
{};

TEST_P(StyleWords, SetTheOutputsDrawingAttributes)
{
    CompileOnly run(GetParam().formula);
    ASSERT_EQ(run.compiler.GetErrorPosition(), -1);
    EXPECT_EQ(run.compiler.GetDrawKind(0), GetParam().drawKind);
    EXPECT_EQ(run.compiler.GetColour(0), GetParam().colour);
    EXPECT_EQ(run.compiler.GetLineStyle(0), GetParam().lineStyle);
}

// Six digits after "color" are taken as the hexadecimal value itself: colorff8000 is 0xFF8000.
// When two colours are given the later one wins, as with colorcyan and colorblue. In the last row
// w is a variable, so output 0 is x, and it has its own yellow instead of the red given to w.
INSTANTIATE_TEST_SUITE_P(
    Table, StyleWords,
    testing::Values(StyleCase{L"x:c;", 0, -1, 1}, StyleCase{L"x:c,colorred,linethick2;", 0, 0x0000FF, 2},
                    StyleCase{L"x:c colorred;", 0, 0x0000FF, 1}, StyleCase{L"x:c,linethick2,linedot;", 0, -1, 102},
                    StyleCase{L"x:c,color0000ff;", 0, 0x0000FF, 1}, StyleCase{L"x:c,colorff8000;", 0, 0xFF8000, 1},
                    StyleCase{L"x:c,colorstick;", 6, -1, 1}, StyleCase{L"x:c,volstick;", 1, -1, 1},
                    StyleCase{L"x:c,pointdot;", 3, -1, 1}, StyleCase{L"x:c,buycase;", 107, -1, 1},
                    StyleCase{L"x:c,sellcase,colorcyan,colorblue;", 108, 0xFF0000, 1},
                    StyleCase{L"w:=c,colorred; x:w,coloryellow;", 0, 0x00FFFF, 1}));

TEST(FormulaCompiler, DistributionFlagOnlyForUnnamedCalls)
{
    // The temporary lives until the end of the full expression, long enough to read the flag.
    EXPECT_TRUE(CompileOnly(L"deploysum(vol,0);").compiler.GetDistributionFlag());
    EXPECT_FALSE(CompileOnly(L"x:deploysum(vol,0);").compiler.GetDistributionFlag());
    EXPECT_FALSE(CompileOnly(L"x:c;").compiler.GetDistributionFlag());
}

// Each block goes past one fixed table and expects a reported error. The counts show that too many
// entries are refused, not where exactly a limit lies.
TEST(FormulaCompiler, TableLimitsRefuseTheFormulaInsteadOfOverflowing)
{
    std::wstring texts = L"x:1";
    for (int i = 0; i < 21; ++i) {
        texts += L"+drawtext(c,c,'t')";
    }
    EXPECT_EQ(CompileOnly(texts.c_str()).compiler.GetErrorTextId(), FormulaText::kSyntax);

    std::wstring outputs;
    for (int i = 0; i < 65; ++i) {
        outputs += L"o" + std::to_wstring(i) + L":c;";
    }
    EXPECT_EQ(CompileOnly(outputs.c_str()).compiler.GetErrorTextId(), FormulaText::kTooManyOutputs);

    // Unnamed statements get their names in another way than named ones, so the output limit is
    // tried on that path as well.
    std::wstring unnamed;
    for (int i = 0; i < 65; ++i) {
        unnamed += L"c;";
    }
    EXPECT_EQ(CompileOnly(unnamed.c_str()).compiler.GetErrorTextId(), FormulaText::kTooManyOutputs);

    std::wstring variables;
    for (int i = 0; i < 100; ++i) {
        variables += L"v" + std::to_wstring(i) + L":=c;";
    }
    EXPECT_EQ(CompileOnly(variables.c_str()).compiler.GetErrorTextId(), FormulaText::kTooManyVariables);

    // The numbers 0 .. 299 are all different, so sharing equal constants could not keep the table
    // small.
    std::wstring integers = L"x:0";
    for (int i = 1; i < 300; ++i) {
        integers += L"+" + std::to_wstring(i);
    }
    EXPECT_EQ(CompileOnly(integers.c_str()).compiler.GetErrorTextId(), FormulaText::kTooManyIntegers);

    // One statement with 1101 operands and 1100 operators. It ends as a syntax error at a position
    // inside the text, not at its start.
    std::wstring tokens = L"x:c";
    for (int i = 0; i < 1100; ++i) {
        tokens += L"+c";
    }
    CompileOnly longStatement(tokens.c_str());
    EXPECT_EQ(longStatement.compiler.GetErrorTextId(), FormulaText::kSyntax);
    EXPECT_GT(longStatement.compiler.GetErrorPosition(), 0);
}

TEST(FormulaCompiler, ParametersAreDeclaredBeforeCompiling)
{
    KLineBar bar{};
    // Construction does not compile yet, which leaves room to declare n before the text that uses
    // it is read.
    CFormularComputeParent compiler(&bar, L"x:ma(c,n);");
    EXPECT_EQ(compiler.AddParam(L"n", 5), 0);
    // Code 2 means that the name is taken, here by a built-in word and on the next line by the
    // parameter already declared.
    EXPECT_EQ(compiler.AddParam(L"close", 5), 2);
    EXPECT_EQ(compiler.AddParam(L"n", 5), 2);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(compiler.AddParam(CString(L"p") + CString(std::to_wstring(i)), 1), 0);
    }
    // n and p1 .. p7 fill the eight places, so a ninth parameter gets code 1 although its name is
    // free.
    EXPECT_EQ(compiler.AddParam(L"p9", 1), 1);
    compiler.Compile();
    EXPECT_EQ(compiler.GetErrorPosition(), -1);
}

TEST(FormulaCompiler, ParseStatementReportsTheOffendingCharacter)
{
    KLineBar bar{};
    CFormularComputeParent compiler(&bar, L"");
    // Called directly, without Compile; -1 means that the statement was accepted.
    EXPECT_EQ(compiler.ParseStatement(L"x:c+1"), -1);
    // The index is that of the first letter of the unknown name, 4 in "y:c+zz". The new output
    // name y avoids a clash with the x declared by the call before.
    EXPECT_EQ(compiler.ParseStatement(L"y:c+zz"), 4);
    EXPECT_EQ(compiler.GetErrorTextId(), FormulaText::kUnknownName);
}

} // namespace

namespace {

// The token kinds the formula editor colours by, with each token's first character.
TEST(FormulaTokenMarks, NameEveryTokenKindAtItsFirstCharacter)
{
    KLineBar bar{};
    CFormularComputeParent compiler(&bar, L"mid:=ma(close,n);up:mid+2.5*n,colorred;t:drawtext(c>o,h,'up');");
    compiler.AddParam(L"n", 5.0F);
    // Has to come before Compile, as the marks are collected while the text is compiled.
    compiler.SetTokenRecording(true);
    compiler.Compile();
    ASSERT_EQ(compiler.GetErrorPosition(), -1);
    using Mark = FormulaTokenMark;
    // The same word can change its kind: mid is a declared name at 0, where it is assigned, and a
    // known name at 20, where it is used. := gives one mark at 3, commas and brackets count as
    // operators, the quoted text starts at its quote at 56, and the semicolons at 16 and 38 have
    // no mark.
    const std::vector<std::pair<int, int>> expected = {
        {Mark::kDeclaredName, 0},  {Mark::kOperator, 3},      {Mark::kKnownName, 5},  {Mark::kOperator, 7},
        {Mark::kKnownName, 8},     {Mark::kOperator, 13},     {Mark::kKnownName, 14}, {Mark::kOperator, 15},
        {Mark::kDeclaredName, 17}, {Mark::kOperator, 19},     {Mark::kKnownName, 20}, {Mark::kOperator, 23},
        {Mark::kNumber, 24},       {Mark::kOperator, 27},     {Mark::kKnownName, 28}, {Mark::kOperator, 29},
        {Mark::kKnownName, 30},    {Mark::kDeclaredName, 39}, {Mark::kOperator, 40},  {Mark::kKnownName, 41},
        {Mark::kOperator, 49},     {Mark::kKnownName, 50},    {Mark::kOperator, 51},  {Mark::kKnownName, 52},
        {Mark::kOperator, 53},     {Mark::kKnownName, 54},    {Mark::kOperator, 55},  {Mark::kTextOrReference, 56},
        {Mark::kOperator, 60},
    };
    // Plain pairs, so that the whole list can be compared and printed at once.
    std::vector<std::pair<int, int>> marks;
    for (const FormulaTokenMark& mark : compiler.GetTokenMarks()) {
        marks.emplace_back(mark.kind, mark.position);
    }
    EXPECT_EQ(marks, expected);
}

TEST(FormulaTokenMarks, AreNotListedUnlessAskedAndTheDeclaredOutputsAreCounted)
{
    CompileOnly run(L"a:c;b:o;c2:=a;");
    EXPECT_EQ(run.compiler.GetErrorPosition(), -1);
    EXPECT_TRUE(run.compiler.GetTokenMarks().empty());
    // a and b are outputs; c2 is assigned with := and is not counted.
    EXPECT_EQ(run.compiler.GetDeclaredOutputCount(), 2);
}

} // namespace
