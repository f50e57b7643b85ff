#pragma once
// CDlgZhouQiCiXu: the period order dialog. Its list shows the configuration's period cycle, each
// row with a check box (the period takes part in the cycle the next/previous period keys walk) and
// its name; Move up and Move down reorder the rows. OK writes the order and the check marks back
// into the configuration's list; Cancel changes nothing. The hint above the list names the hot
// key of the cycle. Modal, UI thread.

#include "foundation/PeriodList.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListBox.h"

#include <array>
#include <vector>

class CDlgZhouQiCiXu final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 449;
    static constexpr UINT kListId = 1014;
    static constexpr UINT kMoveUpId = 1010;
    static constexpr UINT kMoveDownId = 1011;
    static constexpr UINT kCheckBitmap = 219;
    static constexpr int kRowCount = 15;

    explicit CDlgZhouQiCiXu(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // The controls and the rows' state, for tests.
    CListBox& List() { return m_list; }
    [[nodiscard]] const KLinePeriodEntry* RowEntry(int row) const;
    [[nodiscard]] CRect CheckRect(int row) const;
    [[nodiscard]] const CString& HotKeyText() const { return m_hotKeyText; }
    // The hint above the list (it names the period cycle's hot key) and the band it is drawn in.
    [[nodiscard]] CString HintText() const;
    [[nodiscard]] CRect HintRect() const;

    void OnMoveUp();
    void OnMoveDown();
    // The selection changed: a click in the selected row's check box turns its mark over.
    void OnListSelChange();

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    void FillList();
    // Exchanges rows `row` and `row + 1` and selects the moved row at `selected`.
    void SwapRows(int row, int selected);

    CListBox m_list;
    CButton m_ok;
    CButton m_cancel;
    CButton m_moveUp;
    CButton m_moveDown;
    CBitmap m_checkBitmap;
    std::array<CRect, kRowCount> m_checkRects{};
    CString m_hotKeyText;
    std::vector<KLinePeriodEntry> m_periods; // the working copy; rows point into it
};
