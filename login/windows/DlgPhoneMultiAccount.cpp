/*
 * Lets the user choose one of several accounts through a column of radio rows. SetAccountList has
 * to run before the dialog is created, because OnInitDialog makes the rows and the height from
 * m_accounts. Each row and button posts its own message to the dialog; a row click goes to
 * SelectRow, and confirming copies the checked account into m_selected. At most kMaxRows accounts
 * get a row, and the prompt tells how many were left out.
 */
#include "login/windows/DlgPhoneMultiAccount.h"

#include "foundation/ColorManager.h"
#include "login/windows/BindDialogLook.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"

namespace {

using pxr9::login::kBindBackgroundColour;
using pxr9::login::kBindTextColour;

constexpr UINT kConfirmText = 9230;
constexpr UINT kCancelText = 9234;
// The radio pictures in state order (unchecked, checked, inactive, inactive checked).
constexpr std::array<UINT, 4> kRowImages{463, 464, 461, 462};
constexpr UINT kTitleText = 96305;
constexpr UINT kPromptText = 96306;

COLORREF ThemeColour(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace

// Starts with the template for an empty list, 160 high; SetAccountList replaces it with one that
// fits the accounts.
CDlgPhoneMultiAccount::CDlgPhoneMultiAccount() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(kWidth, HeightFor(0));
    dialogTemplate.caption = LoadLangText(kTitleText);
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetDialogTemplate(dialogTemplate);
    pxr9::login::CreateBindFont(m_font);
}

CDlgPhoneMultiAccount::~CDlgPhoneMultiAccount()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The row count is capped, so the height stops growing at kMaxRows. Three accounts, if within the
// cap, give 3 * kRowHeight + 160.
int CDlgPhoneMultiAccount::HeightFor(std::size_t accounts)
{
    return kRowHeight * static_cast<int>(std::min<std::size_t>(accounts, kMaxRows)) + 160;
}

// Changes only the stored list and the template. Rows that already exist are not rebuilt, so a
// call on an open dialog does not alter what it shows.
void CDlgPhoneMultiAccount::SetAccountList(const std::vector<CString>& accounts)
{
    m_accounts = accounts;
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(kWidth, HeightFor(accounts.size()));
    dialogTemplate.caption = LoadLangText(kTitleText);
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetDialogTemplate(dialogTemplate);
}

BOOL CDlgPhoneMultiAccount::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangText(kTitleText));
    // The pictures are kept in members because the rows receive only raw pointers to them.
    for (std::size_t i = 0; i < kRowImages.size(); ++i)
        LoadPngResource(kRowImages[i], m_rowImages[i]);
    using pxr9::login::CreateBindButton;
    using pxr9::login::kChooserCaptionColour;
    CreateBindButton(m_confirm, *this, LoadLangText(kConfirmText), kConfirmId, kConfirmMessage, m_font,
                     kChooserCaptionColour);
    CreateBindButton(m_cancel, *this, LoadLangText(kCancelText), kCancelId, kCancelMessage, m_font,
                     kChooserCaptionColour);
    MapMessage(kConfirmMessage, [this](WPARAM, LPARAM) {
        OnOkButton();
        return LRESULT{0};
    });
    // Cancelling leaves m_selected untouched, so the result code has to be checked before the
    // selection is used.
    MapMessage(kCancelMessage, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
    // Every later loop over the rows runs to this count, which keeps the indexes inside both
    // m_rows and m_accounts.
    m_rowCount = static_cast<int>(std::min<std::size_t>(m_accounts.size(), kMaxRows));
    for (int i = 0; i < m_rowCount; ++i) {
        CMySkinRadioButton& row = m_rows[static_cast<std::size_t>(i)];
        row.Create(m_accounts[static_cast<std::size_t>(i)], CRect(), this, static_cast<UINT>(kFirstRowId + i),
                   kFirstRowMessage + static_cast<UINT>(i));
        for (std::size_t state = 0; state < m_rowImages.size(); ++state)
            row.m_pImages[state] = m_rowImages[state].get();
        row.m_pFont = &m_font;
        row.m_crBk = ThemeColour(kBindBackgroundColour);
        row.m_crText = ThemeColour(kBindTextColour);
        // The row number is captured by value, so each handler keeps its own index after the loop
        // has moved on.
        MapMessage(kFirstRowMessage + static_cast<UINT>(i), [this, i](WPARAM, LPARAM) {
            SelectRow(i);
            return LRESULT{0};
        });
    }
    SetWindowPos(nullptr, 0, 0, kWidth, HeightFor(m_accounts.size()), SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    GetClientRect(&client);
    // Called directly because no WM_SIZE follows when the size is already right, and the rows and
    // buttons still have their initial boxes.
    OnSize(0, client.Width(), client.Height());
    CenterWindow();
    return TRUE;
}

void CDlgPhoneMultiAccount::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Sizes that arrive before OnInitDialog has made the buttons are ignored.
    if (m_confirm.GetSafeHwnd() == nullptr)
        return;
    m_confirm.MoveWindow(40, cy - 45, 95, 28);
    m_cancel.MoveWindow(165, cy - 45, 95, 28);
    // Rows are 130 wide and centred: a client width of 300 puts them at x 85. The first starts at
    // y 50.
    for (int i = 0; i < m_rowCount; ++i)
        m_rows[static_cast<std::size_t>(i)].MoveWindow((cx - 130) / 2, 50 + kRowHeight * i, 130, kRowHeight);
    Invalidate(FALSE);
}

// Keeps at most one row checked; the exclusion is done here by clearing the other rows.
void CDlgPhoneMultiAccount::SelectRow(int index)
{
    for (int i = 0; i < m_rowCount; ++i) {
        CMySkinRadioButton& row = m_rows[static_cast<std::size_t>(i)];
        if (i == index) {
            row.SetCheck(TRUE);
        } else if (row.GetCheck()) {
            row.SetCheck(FALSE);
        }
        row.Invalidate(FALSE);
    }
}

void CDlgPhoneMultiAccount::OnOkButton()
{
    // Emptied first so that an earlier choice cannot remain. With no row checked the dialog still
    // ends with IDOK and an empty selection.
    m_selected.Empty();
    for (int i = 0; i < m_rowCount; ++i) {
        if (m_rows[static_cast<std::size_t>(i)].GetCheck()) {
            m_selected = m_accounts[static_cast<std::size_t>(i)];
            break;
        }
    }
    EndDialog(IDOK);
}

CRect CDlgPhoneMultiAccount::PromptBox(int clientWidth)
{
    return CRect(20, 15, clientWidth - 20, 85);
}

// Breaks the prompt into lines on a memory DC with the dialog's font selected, since the line
// widths depend on it. The old font goes back before the DC is released.
std::vector<pxr9::gui::PaintedCaption> CDlgPhoneMultiAccount::GetPaintedTexts() const
{
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* previous = dc.SelectObject(pxr9::gui::NamedFont(m_font));
    std::vector<pxr9::gui::PaintedCaption> lines = TextLineCaptions(dc, Prompt(), PromptBox(client.Width()));
    dc.SelectObject(previous);
    for (pxr9::gui::PaintedCaption& line : lines)
        line.font = pxr9::gui::NamedFont(m_font);
    return lines;
}

CString CDlgPhoneMultiAccount::Prompt() const
{
    CString prompt = LoadLangText(kPromptText);
    // With two accounts more than kMaxRows the prompt ends in " (+2)".
    if (m_accounts.size() > kMaxRows) {
        CString more;
        more.Format(L" (+%d)", static_cast<int>(m_accounts.size()) - kMaxRows);
        prompt += more;
    }
    return prompt;
}

BOOL CDlgPhoneMultiAccount::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgPhoneMultiAccount::OnPaint()
{
    CRect client;
    GetClientRect(&client);
    pxr9::login::PaintBindFace(*this, m_font, Prompt(), PromptBox(client.Width()));
}
