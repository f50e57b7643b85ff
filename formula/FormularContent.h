#pragma once
// CFormularContent: one definition of the user's formula library: name, source text, up to eight
// parameters with bounds, defaults and per-period values, descriptive texts in three languages,
// display and protection flags and an optional settings block. The K-line store's lists own the
// definitions; the library files store them (Serialize); the evaluator asks for parameter values.
//
// The four language-dependent texts (description, annotation, explanation, category) exist as the
// current-language copy that every reader uses and one variant per language id (0 simplified
// Chinese, 1 traditional Chinese, 2 English).

#include "formula/FormularBlocks.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pxr9::formula {
class FormulaArchiveReader;
class FormulaArchiveWriter;
} // namespace pxr9::formula

class CFormularContent
{
public:
    static constexpr int kMaxParams = 8;
    static constexpr int kLanguageCount = 3;
    // A save marker with this value keeps the definition out of the saved library.
    static constexpr std::int32_t kExcludedFromSave = 33134999;
    // The bit pattern of an empty reference level (about -1.0e21).
    static constexpr std::uint32_t kEmptyLevelBits = 0xE258D727u;

    static std::unique_ptr<CFormularContent> CreateObject();

    CFormularContent();
    virtual ~CFormularContent();
    CFormularContent(const CFormularContent&) = delete;
    CFormularContent& operator=(const CFormularContent&) = delete;

    // Writes the record body in the block layout.
    void Serialize(pxr9::formula::FormulaArchiveWriter& archive) const;
    // Reads a record body in the archive's layout; false when the record is damaged or short.
    bool Serialize(pxr9::formula::FormulaArchiveReader& archive);

    // Copies the other definition (nothing when null): fixed block, settings block, period table
    // and every text except the language variants; the override values stay.
    void Copy(const CFormularContent* other);
    // The value of parameter index for the period key: the override value when the override flag
    // is set, else the default for the intraday and tick charts' key, else the period table's
    // entry for the key's slot, else the default.
    [[nodiscard]] float GetParamValue(int index, int periodKey) const;
    // The value of parameter index in entry `slot` of the period table (0 to 15), else the default.
    [[nodiscard]] float GetPeriodTableValue(int index, int slot) const;
    // One row per parameter, each holding the parameter's default in every slot.
    void ResetPeriodParams();
    // Compiles the text (with the parameters declared) to find whether it uses the distribution
    // functions; stores and returns that flag.
    int CheckFormula();
    // The text an export shows: empty for a locked definition, language text 18440 for a
    // protected one, else the formula text.
    [[nodiscard]] CString GetExportText() const;
    // Compares an entered password with the stored one in time independent of where they differ.
    [[nodiscard]] bool IsPasswordCorrect(const CString& entered) const;
    // Replaces every override value outside its parameter's bounds by the default.
    void CheckOverrideValues();
    [[nodiscard]] int ParamCount() const;
    [[nodiscard]] bool IsLocked() const { return !m_lockText1.IsEmpty() || !m_lockText2.IsEmpty(); }

    FormularFixedBlock m_fixed{};
    std::unique_ptr<FormularSettingsBlock> m_settings;
    std::vector<FLOAT11> m_periodParams; // row i belongs to parameter i
    CString m_name;
    CString m_password; // stored as the library file format requires; never logged
    CString m_description;
    std::array<CString, kLanguageCount> m_descriptionLang;
    CString m_annotation;
    std::array<CString, kLanguageCount> m_annotationLang;
    std::array<CString, kMaxParams> m_paramNames; // lower case
    CString m_text;
    CString m_explanation;
    std::array<CString, kLanguageCount> m_explanationLang;
    CString m_lockText1; // either lock text set: not exported, text not shown for export
    CString m_lockText2;
    std::array<CString, 2> m_furtherTexts; // kept, copied and stored; nothing reads them
    CString m_category;
    std::array<CString, kLanguageCount> m_categoryLang;
    CString m_horizon;                                // "短期", "中期" or "长期"
    CString m_lastText;                               // kept, copied and stored; nothing reads it
    std::array<float, kMaxParams> m_overrideValues{}; // not stored in files

private:
    void EnsureSettingsBlock();
    bool ReadBlockLayout(pxr9::formula::FormulaArchiveReader& archive);
    bool ReadOlderLayout(pxr9::formula::FormulaArchiveReader& archive);
};
