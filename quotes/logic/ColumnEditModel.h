#pragma once
// ColumnEditModel: what the column editor edits, without the dialog. For every page of the quote
// board (at most kMaxPages) it keeps the columns the page shows, in display order, and the
// columns that can still be added, each as {field id, caption}. The buttons move entries between
// the two lists and within the chosen one; Apply writes the chosen fields of every page the user
// changed into the column tables under the page's id.
//
// Entries carry their field id from the start: a caption is only what the user reads, so two
// fields with one caption, or a field the page's caption map lacks, are still stored as the field
// they are (never as "no field", which would cut the grid's header short).
//
// UI thread only.

#include "quotes/logic/ReportFields.h"

#include "platform/core/CString.h"

#include <cstddef>
#include <vector>

class CStockPublic;

namespace pxr9::quotes {

struct ColumnChoice
{
    int fieldId = 0;
    CString caption;

    friend bool operator==(const ColumnChoice&, const ColumnChoice&) = default;
};

struct ColumnEditPage
{
    CString name;
    int pageId = -1;
    std::vector<ColumnChoice> chosen;    // display order
    std::vector<ColumnChoice> available; // ascending field id, then what the user removed
    std::vector<int> openedFields;       // the chosen fields when the editor opened
};

enum class ColumnEditOutcome
{
    Moved,
    Unchanged,
    // The selection held the quick-trade quantity column, which only quick trading places.
    QuantityRefused,
};

struct ColumnEditResult
{
    ColumnEditOutcome outcome = ColumnEditOutcome::Unchanged;
    std::vector<int> rows; // where the moved entries now stand in their new list
};

class ColumnEditModel final
{
public:
    static constexpr std::size_t kMaxPages = 11;
    // Up never moves an entry above this row: the first rows (code, name) stay where they are.
    static constexpr int kFirstMovableRow = 3;
    static constexpr int kTimeColumnWidth = 140;
    static constexpr int kNewColumnWidth = 80;

    // Takes the pages in order, each with the columns its own list holds and the fields its
    // caption map offers beyond them.
    void SetPages(const std::vector<ReportCategory>& pages, const CStockPublic& tables);
    [[nodiscard]] std::size_t PageCount() const { return m_pages.size(); }
    [[nodiscard]] const ColumnEditPage& Page(std::size_t index) const { return m_pages.at(index); }

    // Each takes the selected rows of one list (any order) and answers what happened.
    ColumnEditResult Add(std::size_t page, std::vector<int> availableRows);
    ColumnEditResult Remove(std::size_t page, std::vector<int> chosenRows);
    ColumnEditResult MoveUp(std::size_t page, std::vector<int> chosenRows);
    ColumnEditResult MoveDown(std::size_t page, std::vector<int> chosenRows);

    // Whether Add, Remove, Up and Down are offered for a selection of the chosen list (not for the
    // code, the name or the quick-trade quantity column) and after a click in the available list.
    [[nodiscard]] bool ButtonsEnabledForChosen(std::size_t page, const std::vector<int>& chosenRows) const;
    [[nodiscard]] bool ButtonsEnabledForAvailable(std::size_t page, const std::vector<int>& chosenRows) const;

    // Stores the chosen columns of every page whose columns changed: a column keeps its width, a
    // new time column gets 140 pixels and any other new column 80. Pages the user left alone are
    // not written, so a page sharing its list with an edited one does not undo that edit.
    void Apply(CStockPublic& tables) const;

private:
    // Takes the valid rows out of `from`, in ascending order (the keep-one rule of the chosen list
    // applies when `keepOne`), and answers the entries taken.
    static std::vector<ColumnChoice> TakeRows(std::vector<ColumnChoice>& from, std::vector<int> rows, bool keepOne);
    static bool HoldsField(const std::vector<ColumnChoice>& list, const std::vector<int>& rows, int fieldId);
    static ColumnEditResult Insert(std::vector<ColumnChoice>& into, std::size_t at, std::vector<ColumnChoice> moved);

    std::vector<ColumnEditPage> m_pages;
};

} // namespace pxr9::quotes
