#pragma once
// CDlgSpecifications: the contract specification of one product, modal: a heading with the
// product's name, a two-column table of captions and values (contract size, currencies, digits,
// volumes, margins flat or by tiers, swaps, trading times per weekday, settlement and end time)
// and a note that the figures are for reference. The values come from the product's
// specification JSON (SymbolSpecBuilder) and the trade store's margin figures.
//
// A tiered margin's headline value carries an expander button that expands and collapses its tier
// rows; each tier row shows its range and its margin side by side.

#include "quotes/logic/SpecificationRows.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <memory>
#include <string>

class CGridCtrl;

class CDlgSpecifications final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 33800;
    static constexpr UINT kGridId = 10001;
    static constexpr int kRowHeight = 26;

    explicit CDlgSpecifications(CWnd* parent = nullptr);
    ~CDlgSpecifications() override;

    void SetSpecificationJson(std::string json) { m_json = std::move(json); }
    BOOL OnInitDialog() override;

    [[nodiscard]] CGridCtrl& GetGrid() { return *m_grid; }
    [[nodiscard]] const pxr9::quotes::SpecTable& GetTable() const { return m_table; }
    // Shows or hides the tier rows below a tiered margin's headline row (a grid row).
    void ToggleTiers(int headlineRow);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void BuildTable();
    [[nodiscard]] static pxr9::quotes::SpecContext ReadTradeStore();

    std::string m_json;
    pxr9::quotes::SpecTable m_table;
    std::unique_ptr<CGridCtrl> m_grid;
    CPngButtonEx m_okButton;
    CFont m_font;
    // The expander of a tiered margin: two pictures stacked, expanded above collapsed.
    CBitmap m_expander;
};

// Shows the contract table of the product modal over the owner; a product the trade store does not
// know (no contract terms to show) is logged and nothing opens.
void ShowProductSpecifications(int codeId, CWnd* owner);
