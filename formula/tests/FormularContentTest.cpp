/*
 * Checks the formula definition class on its own: its defaults, the lookup of parameter values,
 * copying, text export, the password comparison and the archive round trip. Most tests take a
 * small definition, change its members directly and read the effect back through the class's
 * methods. The archive tests write a definition to bytes and read those bytes into a new object,
 * so writer and reader are tested as a pair; a layout change made alike on both sides would still
 * pass here.
 */
#include "formula/FormularContent.h"

#include "formula/FormulaArchiveReader.h"
#include "formula/FormulaArchiveWriter.h"
#include "formula/FormulaTexts.h"
#include "formula/PeriodSlots.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace pxr9::formula;

// Gives two parameters with defaults 5 and 10, both bounded by 1 and 20. It does not fill the
// per-period rows, so a test that indexes them calls ResetPeriodParams first.
std::unique_ptr<CFormularContent> TwoParameterDefinition()
{
    auto definition = CFormularContent::CreateObject();
    definition->m_name = L"MA";
    definition->m_fixed.paramCount = 2;
    definition->m_fixed.defaults[0] = 5;
    definition->m_fixed.defaults[1] = 10;
    definition->m_fixed.minimum[0] = definition->m_fixed.minimum[1] = 1;
    definition->m_fixed.maximum[0] = definition->m_fixed.maximum[1] = 20;
    return definition;
}

TEST(FormularContent, ANewDefinitionIsBuiltInUsableEverywhereAndEmpty)
{
    const CFormularContent definition;
    EXPECT_EQ(definition.m_fixed.builtIn, 1);
    for (const std::uint8_t usable : definition.m_fixed.usablePeriods) {
        EXPECT_EQ(usable, 1);
    }
    EXPECT_FALSE(definition.m_settings);
    EXPECT_TRUE(definition.m_periodParams.empty());
    EXPECT_EQ(definition.m_fixed.paramCount, 0);
}

TEST(FormularContent, ParameterValuesComeFromThePeriodsSlot)
{
    auto definition = TwoParameterDefinition();
    // No rows have been filled yet, so the expected value is the default of parameter 1.
    EXPECT_EQ(definition->GetParamValue(1, 5), 10);
    definition->ResetPeriodParams();
    // This has to be an ASSERT: the next lines index row 1, and going on with fewer rows would
    // read outside the vector.
    ASSERT_EQ(definition->m_periodParams.size(), 2U);
    // Slots 8 and 0 get different values, 13 and 11, so that each result below shows which slot
    // was read.
    definition->m_periodParams[1].values[8] = 13;
    definition->m_periodParams[1].values[0] = 11;
    EXPECT_EQ(PeriodSlotOf(5), 8);
    EXPECT_EQ(definition->GetParamValue(1, 5), 13);  // the day is slot 8
    EXPECT_EQ(definition->GetParamValue(1, 99), 11); // an unknown key uses slot 0
    EXPECT_EQ(definition->GetParamValue(0, 5), 5);

    // Resetting overwrites the edited rows with the defaults: slot 8 of parameter 1 goes from 13
    // back to 10.
    definition->ResetPeriodParams();
    EXPECT_EQ(definition->GetParamValue(1, 5), 10);

    // With the flag set, the override value wins over the rows. The rows still hold 10, yet the
    // keys 5 and 36 both give 7, so the period no longer matters.
    definition->m_fixed.overrideFlag = 1;
    definition->m_overrideValues[1] = 7;
    EXPECT_EQ(definition->GetParamValue(1, 5), 7);
    EXPECT_EQ(definition->GetParamValue(1, 36), 7);
}

TEST(FormularContent, OverrideValuesOutsideTheBoundsFallBackToTheDefault)
{
    auto definition = TwoParameterDefinition();
    // With bounds 1 to 20, 50 is too large and becomes the default 5, not the nearest bound 20.
    // The second value, 10, is within the bounds and stays.
    definition->m_overrideValues = {50, 10};
    definition->CheckOverrideValues();
    EXPECT_EQ(definition->m_overrideValues[0], 5);
    EXPECT_EQ(definition->m_overrideValues[1], 10);
}

TEST(FormularContent, CopyTakesTheSettingsBlockOnlyWithItsFlag)
{
    auto withBlock = TwoParameterDefinition();
    withBlock->m_fixed.settingsFlag = 1;
    withBlock->m_settings = std::make_unique<FormularSettingsBlock>();
    withBlock->m_settings->counts[2] = 42;
    // Set only to prove that Copy leaves the language variants out; the name, by contrast, must
    // arrive in the copy.
    withBlock->m_descriptionLang[0] = L"not copied";

    CFormularContent copy;
    copy.Copy(withBlock.get());
    ASSERT_TRUE(copy.m_settings);
    // Compares the whole block byte by byte, so a member that Copy forgot would show even though
    // only counts[2] was set.
    EXPECT_EQ(std::memcmp(copy.m_settings.get(), withBlock->m_settings.get(), sizeof(FormularSettingsBlock)), 0);
    EXPECT_EQ(copy.m_fixed.settingsFlag, 1);
    EXPECT_EQ(copy.m_name, L"MA");
    EXPECT_TRUE(copy.m_descriptionLang[0].IsEmpty());

    const CFormularContent withoutBlock;
    // The source's flag of 0 is taken over, but the block that the target already has stays. After
    // a Copy, a block that is present therefore does not mean that the flag is set.
    copy.Copy(&withoutBlock);
    EXPECT_EQ(copy.m_fixed.settingsFlag, 0);
    EXPECT_TRUE(copy.m_settings);

    copy.m_name = L"kept";
    // A null source must leave the target as it was, which the changed name shows.
    copy.Copy(nullptr);
    EXPECT_EQ(copy.m_name, L"kept");
}

TEST(FormularContent, CheckFormulaFindsTheDistributionFunctions)
{
    CFormularContent definition;
    // Here the call opens the statement, so the check reports 1 and sets the flag. In the second
    // text the same call follows the output name "X:", and the result is 0.
    definition.m_text = L"DEPLOYSUM(VOL,0);";
    EXPECT_EQ(definition.CheckFormula(), 1);
    EXPECT_EQ(definition.m_fixed.distributionFlag, 1);
    definition.m_text = L"X:DEPLOYSUM(VOL,0);";
    EXPECT_EQ(definition.CheckFormula(), 0);
}

TEST(FormularContent, ExportTextHidesLockedAndProtectedFormulas)
{
    CFormularContent definition;
    definition.m_text = L"x:c;";
    EXPECT_EQ(definition.GetExportText(), L"x:c;");
    // The three cases build on each other. A protected formula gives a fixed message instead of
    // its text, and since isProtected is still 1 when the lock text is added, the empty result at
    // the end shows that the lock takes precedence.
    definition.m_fixed.isProtected = 1;
    EXPECT_EQ(definition.GetExportText(), LoadFormulaText(FormulaText::kProtectedText));
    definition.m_lockText2 = L"lock";
    EXPECT_TRUE(definition.GetExportText().IsEmpty());
}

TEST(FormularContent, PasswordsCompareExactly)
{
    CFormularContent definition;
    definition.m_password = L"s3cret";
    EXPECT_TRUE(definition.IsPasswordCorrect(L"s3cret"));
    // Near misses: one character short, one too many, one in the other letter case, and nothing at
    // all. A prefix comparison or one that ignores case would let one of them through.
    EXPECT_FALSE(definition.IsPasswordCorrect(L"s3cre"));
    EXPECT_FALSE(definition.IsPasswordCorrect(L"s3cret!"));
    EXPECT_FALSE(definition.IsPasswordCorrect(L"S3cret"));
    EXPECT_FALSE(definition.IsPasswordCorrect(L""));
}

TEST(FormularContent, TheBlockLayoutRoundTripsEveryStoredMember)
{
    auto definition = TwoParameterDefinition();
    // Creates the rows that the next line writes into; without it m_periodParams could have no row
    // 0.
    definition->ResetPeriodParams();
    definition->m_periodParams[0].values[3] = 8;
    definition->m_settings = std::make_unique<FormularSettingsBlock>();
    definition->m_settings->factors[3] = 10000;
    definition->m_fixed.settingsFlag = 1;
    definition->m_password = L"pw";
    definition->m_text = L"MA1:MA(CLOSE,N1);";
    definition->m_paramNames[1] = L"n2";
    definition->m_category = L"趋势型";
    // This character lies beyond U+FFFF, so it takes two units where wchar_t has 16 bits. It
    // checks that the archive's string format keeps such pairs whole.
    definition->m_categoryLang[2] = L"Trend \U0001F4C8";
    definition->m_horizon = L"中期";
    definition->m_fixed.levels[0] = 20;
    definition->m_fixed.furtherValues[7] = 0xDEADBEEF;

    FormulaArchiveWriter writer;
    writer.WriteObject(*definition);
    FormulaArchiveReader reader(writer.Bytes(), true);
    std::unique_ptr<CFormularContent> read;
    ASSERT_EQ(reader.ReadObject(read), FormulaArchiveReader::ObjectResult::Object);
    // The reader must use up exactly what the writer produced; bytes left over would mean that the
    // two disagree about the layout.
    EXPECT_TRUE(reader.AtEnd());
    // Compares raw bytes, which also covers the fields of the block that this test never sets.
    EXPECT_EQ(std::memcmp(&read->m_fixed, &definition->m_fixed, sizeof(FormularFixedBlock)), 0);
    ASSERT_TRUE(read->m_settings);
    EXPECT_EQ(read->m_settings->factors[3], 10000);
    ASSERT_EQ(read->m_periodParams.size(), 2U);
    EXPECT_EQ(read->m_periodParams[0].values[3], 8);
    EXPECT_EQ(read->m_password, L"pw");
    EXPECT_EQ(read->m_text, definition->m_text);
    EXPECT_EQ(read->m_paramNames[1], L"n2");
    EXPECT_EQ(read->m_category, L"趋势型");
    EXPECT_EQ(read->m_categoryLang[2], L"Trend \U0001F4C8");
    EXPECT_EQ(read->m_horizon, L"中期");
}

TEST(FormularContent, ARowCountThatDiffersFromTheParametersIsRebuilt)
{
    auto definition = TwoParameterDefinition();
    // Leaves one row for two parameters. The reader must not keep the mismatch: it comes back with
    // two rows, and the new row 1 holds the default 10, up to slot 15.
    definition->m_periodParams.resize(1);
    FormulaArchiveWriter writer;
    writer.WriteObject(*definition);
    FormulaArchiveReader reader(writer.Bytes(), true);
    std::unique_ptr<CFormularContent> read;
    ASSERT_EQ(reader.ReadObject(read), FormulaArchiveReader::ObjectResult::Object);
    ASSERT_EQ(read->m_periodParams.size(), 2U);
    EXPECT_EQ(read->m_periodParams[1].values[15], 10);
}

TEST(FormularContent, DamagedRecordsFailWithoutCrashing)
{
    auto definition = TwoParameterDefinition();
    FormulaArchiveWriter writer;
    writer.WriteObject(*definition);
    // The shortened views below point into this string, so it has to outlive the readers made from
    // them.
    const std::string bytes = writer.Bytes();
    // Tries the prefixes of 0, 7, 14 and so on bytes, each shorter than the full record. The step
    // keeps the number of runs small while the cuts still fall at varied places within the fields,
    // and the length is printed when one fails.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        FormulaArchiveReader reader(std::string_view(bytes).substr(0, cut), true);
        std::unique_ptr<CFormularContent> read;
        EXPECT_EQ(reader.ReadObject(read), FormulaArchiveReader::ObjectResult::Failed) << cut;
    }
    std::string wrongClass = bytes;
    // Changes a single byte and keeps the length, so this failure has to come from the content and
    // not from a record that ends too early.
    wrongClass[6] = 'X';
    FormulaArchiveReader reader(wrongClass, true);
    std::unique_ptr<CFormularContent> read;
    EXPECT_EQ(reader.ReadObject(read), FormulaArchiveReader::ObjectResult::Failed);
}

} // namespace
