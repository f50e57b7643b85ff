#pragma once
// CStockPublic: the quote board's vocabulary. It knows every quote field a column can show, the
// caption of each field (a language text) per kind of report, and the column list (field and
// width) of each kind of report. The grid manager takes captions and columns from it, the quote
// board stores the user's widths and column order into it, and the configuration loads and saves
// the lists with the user's settings (through IQuoteColumnsLink).
//
// Key rule: a category key selects one caption map and one column list: kind 4 and key 0x080301
// the kind-4 ones, keys 0x080303 and 0x080304 their own, every other kind-8 key the kind-8 ones,
// kinds 1, 2 and 3 their own, and everything else (the watch-list key 255 included) "other".
// Reading and writing a list use the same rule, so a page's column edits come back on that page.
//
// UI thread only; no lock.

#include "quotes/logic/ReportFields.h"

#include "foundation/QuoteColumnsLink.h"
#include "marketdata/CodeInfo.h"
#include "platform/core/CString.h"

#include <array>
#include <list>
#include <map>
#include <memory>

class CStockPublic final : public pxr9::foundation::IQuoteColumnsLink
{
public:
    using CaptionMap = std::map<int, CString>; // field id -> caption

    // The object, created on first use with empty maps and lists.
    static CStockPublic* GetInstance();
    // Empties every map and list and destroys the object (the next GetInstance makes a fresh one).
    static void ReleaseInstance();

    CStockPublic(const CStockPublic&) = delete;
    CStockPublic& operator=(const CStockPublic&) = delete;

    // Fills the caption maps and sets every column list to its defaults.
    void Init();
    // Reloads every caption from the language library (after a login or a language switch).
    void LoadFieldNames();

    [[nodiscard]] const CaptionMap& GetCaptionMap(int key) const;
    [[nodiscard]] const CaptionMap& GetMasterCaptions() const { return m_masterCaptions; }
    // The caption of a field in the key's map; empty when that map lacks the field.
    [[nodiscard]] CString GetFieldCaption(int fieldId, int key) const;
    // The field of the last master entry whose caption equals the text exactly; -1 when none.
    [[nodiscard]] int GetFieldIdByCaption(const CString& caption) const;

    // The column list of a key (see the key rule).
    [[nodiscard]] pxr9::quotes::ReportColumnList& GetColumnList(int key);
    [[nodiscard]] const pxr9::quotes::ReportColumnList& GetColumnList(int key) const;
    // The first column of the field in the key's list gets the width; nothing when it has none.
    void SetColumnWidth(int fieldId, int width, int key);
    // Replaces the key's list by a copy of `columns`.
    void SetColumns(int key, const pxr9::quotes::ReportColumnList& columns);

    // Adjusts the widths of a list to a client width; true when it changed them.
    static bool FitColumnWidths(pxr9::quotes::ReportColumnList& columns, int totalWidth);
    [[nodiscard]] static int GetDefaultWidthSum(const pxr9::quotes::ReportColumnList& columns);
    [[nodiscard]] static int GetDefaultWidth(int fieldId);

    // Appends, in block order, the dictionary record of every known code of a watch-list block.
    // Always true.
    static bool GetBlockCodeInfos(const CString& blockName, std::list<CodeInfo>& infos);

    // IQuoteColumnsLink: the six lists the configuration keeps with the user's settings (blobs 108
    // to 113); the indices key (0x080305) stands for the kind-2 list there.
    [[nodiscard]] std::vector<DWORD> GetMarketCodes() const override;
    [[nodiscard]] std::vector<pxr9::foundation::QuoteColumn> GetColumns(DWORD reportKind) const override;
    void SetColumns(DWORD reportKind, const std::vector<pxr9::foundation::QuoteColumn>& columns) override;
    // Sets every column list to its defaults.
    void ResetColumns() override;

private:
    enum class Table
    {
        Kind4,
        Kind8,
        Key303,
        Key304,
        Kind1,
        Kind2,
        Kind3,
        Other,
    };
    static constexpr int kTableCount = 8;

    CStockPublic() = default;

    [[nodiscard]] static Table TableOf(int key);
    [[nodiscard]] static Table TableOfStoredKind(DWORD reportKind);

    CaptionMap m_masterCaptions;
    std::array<CaptionMap, kTableCount> m_captions;
    std::array<pxr9::quotes::ReportColumnList, kTableCount> m_columns;
};
