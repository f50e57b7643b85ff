#pragma once
// CReferenceLineDlg: the modal dialog in which the trader enters up to eight reference prices of a
// symbol. The caller (the chart page) owns the prices' file: it sets the code id and the saved
// prices, runs DoModal and, after IDOK, takes the edited list. The dialog only shows and edits it.
// UI thread.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

#include <array>
#include <vector>

class CReferenceLineDlg final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 360;
    static constexpr int kRowCount = 8;
    static constexpr UINT kFirstPriceEditId = 33703; // 33703 .. 33710, one per row

    CReferenceLineDlg();

    BOOL OnInitDialog() override;

    // A text the dialog takes as a price: only the digits 0 to 9 once every '.' is left out (so
    // "1.2.3" is taken and a sign or a letter is not); an empty text is none.
    [[nodiscard]] static bool IsPriceText(const CString& text);
    // The prices of the rows' texts, in row order: each trimmed, empty and refused texts skipped.
    [[nodiscard]] static std::vector<float> ReadPrices(const std::vector<CString>& texts);

    // The symbol whose digits format the prices.
    int m_nCodeId = 0;
    // The prices in the order they were entered; the first eight are shown, OK replaces them.
    std::vector<float> m_prices;

protected:
    void OnOK() override;

private:
    std::array<CStatic, kRowCount> m_rowNumbers;
    std::array<CEdit, kRowCount> m_priceEdits;
    CButton m_ok;
    CButton m_cancel;
};
