/*
 * Checks SearchWizard, which matches typed text against hot-key commands, formulas and symbols.
 * SetUp fills the process-wide stores that the search reads: three symbols delivered as a
 * dictionary block, one formula and two hot keys. The symbols, the formula name and one hot key
 * are such that typing "6" hits one row of each sort, which shows their order. TearDown destroys
 * these stores so that no entry reaches another test.
 */
#include "quotes/logic/WizardSearch.h"

#include "foundation/Config.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/KLineData.h"
#include "marketdata/State.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pxr9::quotes {
namespace {

// Copies at most N - 1 characters into a zeroed buffer, so the field always ends with a zero and
// longer text is cut. The bytes go in by memcpy, which does not depend on the field's alignment
// within the record.
template <std::size_t N>
void PutText(DictRecord& record, char16_t (DictRecord::*field)[N], const std::u16string& text)
{
    char16_t buffer[N]{};
    std::copy_n(text.begin(), std::min(text.size(), N - 1), buffer);
    std::memcpy(&(record.*field), buffer, sizeof(buffer));
}

DictRecord Symbol(int codeId, const std::u16string& code, const std::u16string& chineseName)
{
    DictRecord record;
    // Clears every field that is not set below, so no stray bytes reach the dictionary.
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = codeId;
    record.nCategory = 0x080301;
    record.nDigits = 2;
    record.nPipsRatio = 1;
    // -1 sets all the bits of both visibility masks.
    record.nVisibleMaskLow = -1;
    record.nVisibleMaskHigh = -1;
    PutText(record, &DictRecord::szCode, code);
    PutText(record, &DictRecord::szSimplifiedName, chineseName);
    PutText(record, &DictRecord::szEnglishName, code);
    return record;
}

class WizardSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CState::GetInstance()->SetAccept(true);
        marketdata::SetDisplayLanguage(0); // simplified-Chinese display names
        const std::vector<DictRecord> records{Symbol(0x313031, u"XAUUSD", u"黄金"),
                                              Symbol(0x323031, u"XAGUSD", u"白银"),
                                              Symbol(0x333031, u"600000", u"浦发银行")};
        // The delivery is one contiguous block: the header with the record count, then the records
        // directly behind it. The block has to be sized for both parts before the two copies.
        std::vector<unsigned char> block(sizeof(DictDelivery) + records.size() * sizeof(DictRecord));
        const DictDelivery header{static_cast<std::int32_t>(records.size())};
        std::memcpy(block.data(), &header, sizeof(header));
        std::memcpy(block.data() + sizeof(header), records.data(), records.size() * sizeof(DictRecord));
        CDataInterface::GetInstance()->OnDict(reinterpret_cast<const DictDelivery*>(block.data()));

        auto formula = CFormularContent::CreateObject();
        formula->m_name = L"MACD6";
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
        CConfig::GetInstance()->AddHotKeyIfMissing(10, L"6+ENTER");
        CConfig::GetInstance()->AddHotKeyIfMissing(50, L"CTRL+ENTER");
    }
    void TearDown() override
    {
        CDataInterface::DestroyInstance();
        CData::DestroyInstance();
        CState::DestroyInstance();
        CConfig::ReleaseInstance();
        // The language is a setting outside the destroyed objects, so it is put back to "not read"
        // separately.
        marketdata::SetDisplayLanguage(marketdata::kLanguageNotRead);
    }

    // Collects the data value of each row. For commands and formulas this is a constant for the
    // sort of row, but for a symbol it is the symbol's code, so one list shows both order and
    // identity.
    static std::vector<int> Kinds(const WizardResult& result)
    {
        std::vector<int> kinds;
        for (const WizardRow& row : result.rows)
            kinds.push_back(row.data);
        return kinds;
    }
};

TEST_F(WizardSearchTest, FindsASymbolByCodeNameAndPinyinInitials)
{
    struct Case
    {
        const char* name;
        CString typed;
        int code;
    };
    // "HJ" stands for Huang Jin, the pinyin of 黄金. No code, English name or Chinese name in the
    // records contains these letters, so only the initials can match.
    for (const Case& row :
         {Case{"code", L"XAU", 0x313031}, Case{"name", L"白银", 0x323031}, Case{"pinyin initials", L"HJ", 0x313031}}) {
        const WizardResult result = SearchWizard(row.typed);
        ASSERT_FALSE(result.rows.empty()) << row.name;
        EXPECT_EQ(result.rows[static_cast<std::size_t>(result.selected)].data, row.code) << row.name;
    }
}

TEST_F(WizardSearchTest, ListsCommandsThenFormulasThenSymbols)
{
    const WizardResult result = SearchWizard(L"6");
    // The typed "6" matches the hot key 6+ENTER, the formula MACD6 and the symbol 600000, in that
    // order. No row is exactly "6", and the first one is selected.
    EXPECT_EQ(Kinds(result), (std::vector<int>{kWizardCommandRow, kWizardFormulaRow, 0x333031}));
    EXPECT_EQ(result.selected, 0);
    EXPECT_EQ(result.rows[1].id, CString(L"MACD6"));
    EXPECT_EQ(result.nameColumnWidth, kWizardWideNameColumn);
}

TEST_F(WizardSearchTest, SelectsTheRowWhoseTextIsExactlyTheTypedOne)
{
    const WizardResult result = SearchWizard(L"600000");
    // Has to come before the cast below, which would turn a negative index into a huge one.
    ASSERT_GE(result.selected, 0);
    EXPECT_EQ(result.rows[static_cast<std::size_t>(result.selected)].data, 0x333031);
}

TEST_F(WizardSearchTest, ModifierEnterKeysAndEmptyTextsFindNothing)
{
    EXPECT_TRUE(SearchWizard(L"").rows.empty());
    // CTRL+ENTER is registered as a hot key in SetUp, yet typing its modifier must not list it as
    // a command. Rows of other sorts would be accepted here.
    for (const WizardRow& row : SearchWizard(L"CTRL").rows)
        EXPECT_NE(row.data, kWizardCommandRow);
}

} // namespace
} // namespace pxr9::quotes
