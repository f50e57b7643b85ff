#include "charts/widgets/ReferenceLineDlg.h"

#include "marketdata/PriceText.h"
#include "marketdata/TradeSide.h"
#include "ui/LangPublic.h"

#include <cmath>
#include <cwchar>
#include <limits>

namespace {

constexpr UINT kCaptionText = 20996;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;

// The template's places in pixels (its dialog units at the dialog font: 3/2 across, 13/8 down).
constexpr int kRowPitch = 31;
constexpr int kNumberLeft = 10;
constexpr int kNumberWidth = 16;
constexpr int kEditLeft = 51;
constexpr int kEditTop = 11;
constexpr int kEditWidth = 124;
constexpr int kEditHeight = 23;
constexpr int kButtonTop = 289;
constexpr int kButtonWidth = 75;
constexpr CSize kClientSize{186, 322};

constexpr int kDigitsUnknown = 3;

// The symbol's own price digits, as the chart writes its prices: a price saved with them comes back
// whole when the dialog is confirmed again.
int SymbolDigits(int codeId)
{
    const auto symbol = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    return symbol ? symbol->digits : kDigitsUnknown;
}

} // namespace

CReferenceLineDlg::CReferenceLineDlg() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate layout;
    layout.size = kClientSize;
    layout.caption = LoadLangText(kCaptionText);
    SetDialogTemplate(layout);
}

BOOL CReferenceLineDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    const int digits = SymbolDigits(m_nCodeId);
    for (int row = 0; row < kRowCount; ++row) {
        CString number;
        number.Format(L"%d", row + 1);
        const int top = kEditTop + row * kRowPitch;
        // The row number stands beside its edit, centred on it.
        m_rowNumbers[static_cast<std::size_t>(row)].Create(
            number, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE,
            CRect(kNumberLeft, top, kNumberLeft + kNumberWidth, top + kEditHeight), this);
        CEdit& edit = m_priceEdits[static_cast<std::size_t>(row)];
        edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                    CRect(kEditLeft, top, kEditLeft + kEditWidth, top + kEditHeight), this,
                    kFirstPriceEditId + static_cast<UINT>(row));
        if (static_cast<std::size_t>(row) < m_prices.size()) {
            edit.SetWindowText(FormatFloatPrice(digits, m_prices[static_cast<std::size_t>(row)], false));
        }
    }
    m_ok.Create(LoadLangText(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                CRect(kNumberLeft, kButtonTop, kNumberLeft + kButtonWidth, kButtonTop + kEditHeight), this, IDOK);
    const int cancelLeft = kEditLeft + kEditWidth - kButtonWidth;
    m_cancel.Create(LoadLangText(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    CRect(cancelLeft, kButtonTop, cancelLeft + kButtonWidth, kButtonTop + kEditHeight), this, IDCANCEL);
    SetWindowText(LoadLangText(kCaptionText));
    return result;
}

bool CReferenceLineDlg::IsPriceText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if ((c < L'0' || c > L'9') && c != L'.') {
            return false;
        }
    }
    return !text.IsEmpty();
}

std::vector<float> CReferenceLineDlg::ReadPrices(const std::vector<CString>& texts)
{
    std::vector<float> prices;
    for (CString text : texts) {
        text.Trim();
        if (text.IsEmpty() || !IsPriceText(text)) {
            continue;
        }
        // The number up to the second point ("1.2.3" is 1.2; a lone point is 0). A row of digits
        // past what a float holds is no price the chart can place.
        const double price = std::wcstod(text.GetString(), nullptr);
        if (std::isfinite(price) && price <= std::numeric_limits<float>::max()) {
            prices.push_back(static_cast<float>(price));
        }
    }
    return prices;
}

void CReferenceLineDlg::OnOK()
{
    std::vector<CString> texts;
    for (CEdit& edit : m_priceEdits) {
        CString text;
        edit.GetWindowText(text);
        texts.push_back(text);
    }
    m_prices = ReadPrices(texts);
    CDialog::OnOK();
}
