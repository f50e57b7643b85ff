/*
 * Holds one formula definition and the rules for looking up, checking and storing it. A
 * parameter's value comes from the override values, the defaults in m_fixed or the rows of
 * m_periodParams, which ResetPeriodParams rebuilds from the defaults. The writing Serialize and
 * ReadBlockLayout are a matched pair without field tags, so a field added to one must be added to
 * the other at the same position. ReadOlderLayout reads a second layout that has no period table.
 * CheckFormula hands the text to a temporary CFormularComputeParent and keeps only the flag it
 * reports.
 */
#include "formula/FormularContent.h"

#include "formula/FormulaArchiveReader.h"
#include "formula/FormulaArchiveWriter.h"
#include "formula/FormulaTexts.h"
#include "formula/FormularComputeParent.h"
#include "formula/PeriodSlots.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The word written after the fixed block of every record (not checked when read).
constexpr std::uint32_t kRecordMark = 0x03B71E1A;

} // namespace

std::unique_ptr<CFormularContent> CFormularContent::CreateObject()
{
    return std::make_unique<CFormularContent>();
}

CFormularContent::CFormularContent()
{
    std::fill(std::begin(m_fixed.usablePeriods), std::end(m_fixed.usablePeriods), std::uint8_t{1});
    // No horizontal reference lines until the definition names some.
    std::fill(std::begin(m_fixed.levels), std::end(m_fixed.levels), std::bit_cast<float>(kEmptyLevelBits));
    // Holds only until a record is read: both layouts overwrite builtIn.
    m_fixed.builtIn = 1;
}

CFormularContent::~CFormularContent() = default;

int CFormularContent::ParamCount() const
{
    // The stored count is capped because the loops here use it to index arrays of kMaxParams
    // entries; a count of 12 yields 8.
    return std::min<int>(m_fixed.paramCount, kMaxParams);
}

void CFormularContent::EnsureSettingsBlock()
{
    if (m_settings) {
        return;
    }
    // The initialisers are positional, so they must follow the field order of
    // FormularSettingsBlock. Both callers overwrite the whole block right afterwards.
    m_settings = std::make_unique<FormularSettingsBlock>();
    *m_settings = FormularSettingsBlock{{5, 5, 5, 5}, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}, 0, 0,
                                        {},           {-0.2F, 0.5F, 20.0F, 10000.0F},           {}};
}

void CFormularContent::Copy(const CFormularContent* other)
{
    if (!other) {
        return;
    }
    m_fixed = other->m_fixed;
    // The settings are copied by value into a block this object owns, so later edits to one
    // definition do not reach the other.
    if (other->m_fixed.settingsFlag == 1 && other->m_settings) {
        EnsureSettingsBlock();
        *m_settings = *other->m_settings;
    }
    m_periodParams = other->m_periodParams;
    m_name = other->m_name;
    m_password = other->m_password;
    m_description = other->m_description;
    m_annotation = other->m_annotation;
    m_paramNames = other->m_paramNames;
    m_text = other->m_text;
    m_explanation = other->m_explanation;
    m_lockText1 = other->m_lockText1;
    m_lockText2 = other->m_lockText2;
    m_furtherTexts = other->m_furtherTexts;
    m_category = other->m_category;
    m_horizon = other->m_horizon;
    m_lastText = other->m_lastText;
}

float CFormularContent::GetParamValue(int index, int periodKey) const
{
    // The limit is kMaxParams rather than ParamCount, so an index past the declared parameters
    // still gets an answer from the arrays.
    if (index < 0 || index >= kMaxParams) {
        return 0.0F;
    }
    // Tested before the period key, so an override applies to every period, the time chart
    // included.
    if (m_fixed.overrideFlag != 0) {
        return m_overrideValues[static_cast<std::size_t>(index)];
    }
    if (periodKey == pxr9::formula::kTimeChartPeriodKey) {
        return m_fixed.defaults[index];
    }
    return GetPeriodTableValue(index, pxr9::formula::PeriodSlotOf(periodKey));
}

float CFormularContent::GetPeriodTableValue(int index, int slot) const
{
    if (index < 0 || index >= kMaxParams) {
        return 0.0F;
    }
    // The table may have fewer rows than there are parameters, for instance none after the older
    // layout was read into a new object. With 2 rows, index 3 falls through to defaults[3].
    if (index < static_cast<int>(m_periodParams.size()) && slot >= 0 && slot < pxr9::formula::kPeriodSlotCount) {
        return m_periodParams[static_cast<std::size_t>(index)].values[slot];
    }
    return m_fixed.defaults[index];
}

void CFormularContent::ResetPeriodParams()
{
    // Rows are appended below, so old ones must go first. With defaults 5, 10 and 20 the result is
    // three rows, the second holding 10 in every slot.
    m_periodParams.clear();
    for (int index = 0; index < ParamCount(); ++index) {
        FLOAT11 row{};
        std::fill(std::begin(row.values), std::end(row.values), m_fixed.defaults[index]);
        m_periodParams.push_back(row);
    }
}

int CFormularContent::CheckFormula()
{
    // Declared before the compiler, which is given its address, so that it is destroyed after it.
    const KLineBar emptyBar{};
    CFormularComputeParent compiler(&emptyBar, m_text);
    for (int index = 0; index < ParamCount(); ++index) {
        // MakeLower works on this copy; the stored name keeps its spelling.
        CString name = m_paramNames[static_cast<std::size_t>(index)];
        // Parameters must be declared before Compile. The defaults suffice as values because
        // Compute is not called.
        compiler.AddParam(name.MakeLower(), m_fixed.defaults[index]);
    }
    compiler.Compile();
    // Only the flag is kept: a compile error is not reported through the return value.
    m_fixed.distributionFlag = compiler.GetDistributionFlag() ? 1 : 0;
    return m_fixed.distributionFlag;
}

CString CFormularContent::GetExportText() const
{
    // The lock is tested first, so a definition both locked and protected exports an empty text.
    if (IsLocked()) {
        return CString();
    }
    if (m_fixed.isProtected != 0) {
        return pxr9::formula::LoadFormulaText(pxr9::formula::FormulaText::kProtectedText);
    }
    return m_text;
}

bool CFormularContent::IsPasswordCorrect(const CString& entered) const
{
    const std::wstring& stored = m_password.Str();
    const std::wstring& given = entered.Str();
    const std::size_t length = std::max(stored.size(), given.size());
    // Unequal lengths must count as a difference by themselves: the loop pads the shorter text
    // with 0, so a surplus zero character at the end would otherwise compare equal. Two empty
    // texts match.
    std::uint32_t difference = stored.size() == given.size() ? 0u : 1u;
    for (std::size_t index = 0; index < length; ++index) {
        const auto a = static_cast<std::uint32_t>(index < stored.size() ? stored[index] : 0);
        const auto b = static_cast<std::uint32_t>(index < given.size() ? given[index] : 0);
        // Differences are gathered with OR and the loop has no early exit; leaving at the first
        // mismatch would make the time depend on its position.
        difference |= a ^ b;
    }
    return difference == 0;
}

void CFormularContent::CheckOverrideValues()
{
    for (int index = 0; index < ParamCount(); ++index) {
        float& value = m_overrideValues[static_cast<std::size_t>(index)];
        // The bounds themselves are allowed: with 1 to 100 and default 5, a value of 100 stays and
        // 0 becomes 5.
        if (value > m_fixed.maximum[index] || value < m_fixed.minimum[index]) {
            value = m_fixed.defaults[index];
        }
    }
}

void CFormularContent::Serialize(pxr9::formula::FormulaArchiveWriter& archive) const
{
    // The block goes out as raw memory, so changing the size, order or padding of its fields
    // changes the file format.
    archive.WriteBytes(&m_fixed, sizeof m_fixed);
    archive.WriteU32(kRecordMark);
    archive.WriteU8(m_settings ? 1 : 0);
    if (m_settings) {
        archive.WriteBytes(m_settings.get(), sizeof *m_settings);
    }
    // A table that does not fit the parameter count is left out. With 4 parameters and 3 rows a
    // row count of 0 is written, and ReadBlockLayout then rebuilds the table from the defaults.
    const bool rowsMatch = static_cast<int>(m_periodParams.size()) == m_fixed.paramCount;
    archive.WriteU8(rowsMatch ? static_cast<std::uint8_t>(m_periodParams.size()) : 0);
    if (rowsMatch) {
        for (const FLOAT11& row : m_periodParams) {
            archive.WriteBytes(&row, sizeof row);
        }
    }
    for (const CString* text : {&m_name, &m_password, &m_description, &m_annotation}) {
        archive.WriteString(*text);
    }
    for (const CString& name : m_paramNames) {
        archive.WriteString(name);
    }
    for (const CString* text : {&m_text, &m_explanation, &m_lockText1, &m_lockText2, &m_furtherTexts[0],
                                &m_furtherTexts[1], &m_category, &m_horizon, &m_lastText}) {
        archive.WriteString(*text);
    }
    // These two are also part of the fixed block written above; on reading, the copies stored here
    // win.
    archive.WriteU32(static_cast<std::uint32_t>(m_fixed.builtIn));
    archive.WriteBytes(m_fixed.usablePeriods, sizeof m_fixed.usablePeriods);
    // The variants are grouped by language, four texts for each, not by kind of text.
    for (int language = 0; language < kLanguageCount; ++language) {
        archive.WriteString(m_descriptionLang[static_cast<std::size_t>(language)]);
        archive.WriteString(m_annotationLang[static_cast<std::size_t>(language)]);
        archive.WriteString(m_explanationLang[static_cast<std::size_t>(language)]);
        archive.WriteString(m_categoryLang[static_cast<std::size_t>(language)]);
    }
}

bool CFormularContent::Serialize(pxr9::formula::FormulaArchiveReader& archive)
{
    return archive.IsBlockLayout() ? ReadBlockLayout(archive) : ReadOlderLayout(archive);
}

bool CFormularContent::ReadBlockLayout(pxr9::formula::FormulaArchiveReader& archive)
{
    archive.ReadBytes(&m_fixed, sizeof m_fixed);
    // Read only to move past the record mark; the value is dropped.
    archive.ReadU32();
    if (archive.ReadU8() == 1) {
        EnsureSettingsBlock();
        archive.ReadBytes(m_settings.get(), sizeof *m_settings);
        // Copy takes over a settings block only when this flag is 1, so it is set to agree with
        // the block just read.
        m_fixed.settingsFlag = 1;
    }
    const int rows = archive.ReadU8();
    // Every stored row is read even if the count turns out wrong, because the texts follow
    // directly after the rows.
    m_periodParams.assign(static_cast<std::size_t>(rows), FLOAT11{});
    for (FLOAT11& row : m_periodParams) {
        archive.ReadBytes(&row, sizeof row);
    }
    for (CString* text : {&m_name, &m_password, &m_description, &m_annotation}) {
        *text = archive.ReadString();
    }
    for (CString& name : m_paramNames) {
        name = archive.ReadString();
    }
    for (CString* text : {&m_text, &m_explanation, &m_lockText1, &m_lockText2, &m_furtherTexts[0], &m_furtherTexts[1],
                          &m_category, &m_horizon, &m_lastText}) {
        *text = archive.ReadString();
    }
    m_fixed.builtIn = static_cast<std::int32_t>(archive.ReadU32());
    archive.ReadBytes(m_fixed.usablePeriods, sizeof m_fixed.usablePeriods);
    for (int language = 0; language < kLanguageCount; ++language) {
        m_descriptionLang[static_cast<std::size_t>(language)] = archive.ReadString();
        m_annotationLang[static_cast<std::size_t>(language)] = archive.ReadString();
        m_explanationLang[static_cast<std::size_t>(language)] = archive.ReadString();
        m_categoryLang[static_cast<std::size_t>(language)] = archive.ReadString();
    }
    // Checked only after all reads, so on false the members already hold whatever was read. The
    // count must pass before the steps below rely on it.
    if (archive.Failed() || m_fixed.paramCount > kMaxParams) {
        return false;
    }
    if (rows != m_fixed.paramCount) {
        ResetPeriodParams();
    }
    // Override values are not in the record, but the bounds may just have changed, so they are
    // checked against the new ones.
    CheckOverrideValues();
    return true;
}

bool CFormularContent::ReadOlderLayout(pxr9::formula::FormulaArchiveReader& archive)
{
    // This layout stores four entries per parameter array, fewer than kMaxParams; the later
    // entries are not touched here.
    constexpr int kOlderParams = 4;
    m_lockText1 = archive.ReadString();
    for (int index = 0; index < kOlderParams; ++index) {
        m_fixed.defaults[index] = archive.ReadFloat();
    }
    m_description = archive.ReadString();
    m_text = archive.ReadString();
    m_explanation = archive.ReadString();
    m_fixed.mainChart = archive.ReadU8();
    m_fixed.common = static_cast<std::int32_t>(archive.ReadU32());
    m_fixed.isProtected = static_cast<std::int32_t>(archive.ReadU32());
    m_fixed.builtIn = static_cast<std::int32_t>(archive.ReadU32());
    for (int index = 0; index < kOlderParams; ++index) {
        m_fixed.maximum[index] = archive.ReadFloat();
    }
    for (int index = 0; index < kOlderParams; ++index) {
        m_fixed.minimum[index] = archive.ReadFloat();
    }
    m_name = archive.ReadString();
    for (int index = 0; index < kOlderParams; ++index) {
        m_paramNames[static_cast<std::size_t>(index)] = archive.ReadString();
    }
    m_fixed.paramCount = archive.ReadU8();
    m_password = archive.ReadString();
    m_fixed.furtherFlag = archive.ReadU8();
    archive.ReadBytes(m_fixed.levels, sizeof m_fixed.levels);
    m_lockText2 = archive.ReadString();
    // Only the first four values are present in this layout.
    archive.ReadBytes(m_fixed.furtherValues, sizeof(std::uint32_t) * kOlderParams);
    // The limit is four, not eight: a count of 5 would declare a parameter whose name and bounds
    // were never read.
    return !archive.Failed() && m_fixed.paramCount <= kOlderParams;
}
