/*
 * Holds each page's columns as two lists of rows, those shown and those on offer, and turns button
 * presses into moves between or within them. SetPages fills the lists and must come first, since
 * the other methods reach a page through at(), which throws for an unknown index. Each button
 * method checks the selection, takes the entries out with TakeRows and puts them back with Insert,
 * which answers their new rows. Apply compares each page with the field ids noted by SetPages and
 * writes only those that differ.
 */
#include "quotes/logic/ColumnEditModel.h"

#include "quotes/logic/StockPublic.h"

#include <algorithm>
#include <map>

namespace pxr9::quotes {
namespace {

// The caption a page shows for a field: its own, else the general one, so no row is blank.
CString CaptionOf(const CStockPublic& tables, int fieldId, int pageId)
{
    CString caption = tables.GetFieldCaption(fieldId, pageId);
    if (caption.IsEmpty()) {
        const auto& master = tables.GetMasterCaptions();
        if (const auto found = master.find(fieldId); found != master.end())
            caption = found->second;
    }
    return caption;
}

// The ids in list order, without captions. Both the snapshot in SetPages and the comparison in
// Apply come from here, so a changed order counts as an edit and a caption never does.
std::vector<int> FieldsOf(const std::vector<ColumnChoice>& list)
{
    std::vector<int> fields;
    fields.reserve(list.size());
    for (const ColumnChoice& entry : list)
        fields.push_back(entry.fieldId);
    return fields;
}

// std::unique drops only neighbouring duplicates, so the sort has to come first: {4, 2, 4} becomes
// {2, 4}.
void SortUnique(std::vector<int>& rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

} // namespace

void ColumnEditModel::SetPages(const std::vector<ReportCategory>& pages, const CStockPublic& tables)
{
    // Filling again starts from nothing: edits that Apply has not written are lost.
    m_pages.clear();
    for (const ReportCategory& category : pages) {
        if (m_pages.size() == kMaxPages)
            break;
        ColumnEditPage page;
        page.name = category.name;
        page.pageId = category.pageId;
        for (const ReportColumn& column : tables.GetColumnList(category.pageId)) {
            // Entries with a negative id are left out of the snapshot as well, so they alone do
            // not make a page count as changed. Once the page is edited, it is written without
            // them.
            if (column.fieldId < 0)
                continue;
            page.chosen.push_back({column.fieldId, CaptionOf(tables, column.fieldId, category.pageId)});
        }
        // Taken before the offered fields are gathered, because the loop below uses it to leave
        // out fields already shown.
        page.openedFields = FieldsOf(page.chosen);
        for (const auto& [fieldId, caption] : tables.GetCaptionMap(category.pageId)) {
            if (caption.IsEmpty() ||
                std::find(page.openedFields.begin(), page.openedFields.end(), fieldId) != page.openedFields.end())
                continue;
            page.available.push_back({fieldId, caption});
        }
        m_pages.push_back(std::move(page));
    }
}

// Rows outside the list match nothing, so callers may pass a raw selection, unsorted or empty.
bool ColumnEditModel::HoldsField(const std::vector<ColumnChoice>& list, const std::vector<int>& rows, int fieldId)
{
    return std::any_of(rows.begin(), rows.end(), [&](int row) {
        return row >= 0 && row < static_cast<int>(list.size()) &&
               list[static_cast<std::size_t>(row)].fieldId == fieldId;
    });
}

std::vector<ColumnChoice> ColumnEditModel::TakeRows(std::vector<ColumnChoice>& from, std::vector<int> rows,
                                                    bool keepOne)
{
    SortUnique(rows);
    // Stray rows must go before the keep-one test, which compares counts. For three entries and
    // rows {0, 1, 2, 7}, dropping 7 leaves three rows, so row 0 is held back.
    std::erase_if(rows, [&](int row) { return row < 0 || row >= static_cast<int>(from.size()); });
    // With every row chosen, the first one stays where it is: the list never becomes empty.
    if (keepOne && !rows.empty() && rows.size() == from.size())
        rows.erase(rows.begin());
    std::vector<ColumnChoice> taken;
    // Going from the last row to the first keeps the smaller row numbers valid while entries are
    // erased. Inserting at the front restores the order: rows 1 and 3 of A B C D give B D and
    // leave A C.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        taken.insert(taken.begin(), from[static_cast<std::size_t>(*row)]);
        from.erase(from.begin() + *row);
    }
    return taken;
}

ColumnEditResult ColumnEditModel::Insert(std::vector<ColumnChoice>& into, std::size_t at,
                                         std::vector<ColumnChoice> moved)
{
    ColumnEditResult result;
    if (moved.empty())
        return result;
    // The caller may have worked out the position before entries were taken. Moving rows 2 and 3
    // of four down asks for position 3, but two entries remain, so they go back in at 2.
    at = std::min(at, into.size());
    into.insert(into.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
    result.outcome = ColumnEditOutcome::Moved;
    for (std::size_t row = 0; row < moved.size(); ++row)
        result.rows.push_back(static_cast<int>(at + row));
    return result;
}

ColumnEditResult ColumnEditModel::Add(std::size_t page, std::vector<int> availableRows)
{
    ColumnEditPage& edited = m_pages.at(page);
    // Checked before anything is taken: one such entry refuses the whole selection and leaves both
    // lists as they were.
    if (HoldsField(edited.available, availableRows, kFieldQuickTradeQuantity))
        return {ColumnEditOutcome::QuantityRefused, {}};
    std::vector<ColumnChoice> moved = TakeRows(edited.available, std::move(availableRows), false);
    return Insert(edited.chosen, edited.chosen.size(), std::move(moved));
}

ColumnEditResult ColumnEditModel::Remove(std::size_t page, std::vector<int> chosenRows)
{
    ColumnEditPage& edited = m_pages.at(page);
    if (HoldsField(edited.chosen, chosenRows, kFieldQuickTradeQuantity))
        return {ColumnEditOutcome::QuantityRefused, {}};
    // With a single column shown, keep-one leaves nothing to take, and Insert answers Unchanged.
    std::vector<ColumnChoice> moved = TakeRows(edited.chosen, std::move(chosenRows), true);
    return Insert(edited.available, edited.available.size(), std::move(moved));
}

// The selected entries close up into one block that starts a row above the topmost of them: rows 4
// and 6 land on 3 and 4. The smallest topmost row accepted is 3, which lands on 2.
ColumnEditResult ColumnEditModel::MoveUp(std::size_t page, std::vector<int> chosenRows)
{
    ColumnEditPage& edited = m_pages.at(page);
    SortUnique(chosenRows);
    if (chosenRows.empty() || chosenRows.front() < kFirstMovableRow ||
        chosenRows.front() >= static_cast<int>(edited.chosen.size()))
        return {};
    // Read before chosenRows is moved from. TakeRows removes nothing above this position, so it
    // still points at the same entry afterwards.
    const auto target = static_cast<std::size_t>(chosenRows.front() - 1);
    std::vector<ColumnChoice> moved = TakeRows(edited.chosen, std::move(chosenRows), true);
    return Insert(edited.chosen, target, std::move(moved));
}

// The block starts one row below its topmost entry, counted after the entries are taken out. Rows
// 1 and 3 of A B C D E leave A C E, and B D go in at 2, giving A C B D E.
ColumnEditResult ColumnEditModel::MoveDown(std::size_t page, std::vector<int> chosenRows)
{
    ColumnEditPage& edited = m_pages.at(page);
    SortUnique(chosenRows);
    if (chosenRows.empty() || chosenRows.front() < 0 ||
        chosenRows.front() + 1 >= static_cast<int>(edited.chosen.size()))
        return {};
    const auto target = static_cast<std::size_t>(chosenRows.front() + 1);
    std::vector<ColumnChoice> moved = TakeRows(edited.chosen, std::move(chosenRows), true);
    return Insert(edited.chosen, target, std::move(moved));
}

bool ColumnEditModel::ButtonsEnabledForChosen(std::size_t page, const std::vector<int>& chosenRows) const
{
    const ColumnEditPage& shown = m_pages.at(page);
    return !HoldsField(shown.chosen, chosenRows, kFieldCode) && !HoldsField(shown.chosen, chosenRows, kFieldName) &&
           !HoldsField(shown.chosen, chosenRows, kFieldQuickTradeQuantity);
}

bool ColumnEditModel::ButtonsEnabledForAvailable(std::size_t page, const std::vector<int>& chosenRows) const
{
    return !HoldsField(m_pages.at(page).chosen, chosenRows, kFieldQuickTradeQuantity);
}

void ColumnEditModel::Apply(CStockPublic& tables) const
{
    for (const ColumnEditPage& page : m_pages) {
        const std::vector<int> fields = FieldsOf(page.chosen);
        if (fields == page.openedFields)
            continue;
        // Widths as the page's list holds them now (an earlier page may have replaced it).
        std::map<int, int> widths;
        // try_emplace keeps the first width when the list names a field twice.
        for (const ReportColumn& column : tables.GetColumnList(page.pageId))
            widths.try_emplace(column.fieldId, column.width);
        ReportColumnList columns;
        for (const int fieldId : fields) {
            const auto known = widths.find(fieldId);
            const int width = known != widths.end()   ? known->second
                              : fieldId == kFieldTime ? kTimeColumnWidth
                                                      : kNewColumnWidth;
            columns.push_back({fieldId, width});
        }
        // The snapshot is not renewed, so calling Apply again writes the changed pages again.
        tables.SetColumns(page.pageId, columns);
    }
}

} // namespace pxr9::quotes
