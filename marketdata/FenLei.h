#pragma once
// CFenLei: the symbol categories. Every code is filed under its 24-bit category key
// (high << 16 | middle << 8 | low) and, by the dictionary, again under its market kind alone
// (key & 0xFF0000). Within a category codes are ordered by code text; a (code text, code id) pair is
// stored once. Filled on the feed's thread while the dictionary applies, read on the UI thread; one
// lock serialises both.

#include "foundation/MyCriticalSection.h"
#include "platform/core/CString.h"

#include <map>
#include <string>
#include <vector>

class CFenLei
{
public:
    CFenLei() = default;
    virtual ~CFenLei() = default;
    CFenLei(const CFenLei&) = delete;
    CFenLei& operator=(const CFenLei&) = delete;

    // Files the code; creates the category when absent. Always true.
    bool AddCode(int categoryKey, const CString& codeText, int codeId);
    // Replaces `codeIds` by the category's ids in code-text order; false (list untouched) when the
    // category is absent.
    bool GetCodeList(int categoryKey, std::vector<int>& codeIds) const;
    // The id at the 0-based position; 0 when absent. The key is used as given (not masked).
    [[nodiscard]] int GetCodeAt(int categoryKey, int position) const;
    [[nodiscard]] int GetCodeCount(int categoryKey) const;
    // How many codes of the category the trade side marks enabled.
    [[nodiscard]] int GetVisibleCodeCount(int categoryKey) const;
    [[nodiscard]] bool HasCode(int categoryKey, int codeId) const;
    // The next / previous enabled code after / before the current one, wrapping around; the
    // current code when it is not in the category or no other code qualifies.
    [[nodiscard]] int NextTradableCode(int currentCodeId, int categoryKey) const;
    [[nodiscard]] int PrevTradableCode(int currentCodeId, int categoryKey) const;
    void Clear();

private:
    // Code text -> code id, ordinal text order.
    using Category = std::multimap<std::wstring, int>;
    enum class Step
    {
        Forward,
        Backward,
    };

    [[nodiscard]] static int MaskKey(int categoryKey) { return categoryKey & 0xFFFFFF; }
    [[nodiscard]] const Category* FindCategory(int maskedKey) const;
    [[nodiscard]] int StepTradableCode(int currentCodeId, int categoryKey, Step step) const;

    mutable CMyCriticalSection m_lock;
    std::map<int, Category> m_categories;
};
