/*
 * Lets the user edit key texts in a grid that works as a scratch copy of the hot key records.
 * FillGrid copies names and keys into the rows and attaches each record's address to its row;
 * edits change the grid alone, after OnEndLabelEdit has checked them, and SaveKeys follows the
 * addresses to write the keys back. The grid and the help view share one rectangle, and ShowTab
 * decides which of them is visible. OnSize computes the tab and content rectangles that painting,
 * mouse handling and child placement all use, so it has to run before they matter.
 */
#include "app/DlgHotKey.h"

#include "app/DlgMessage.h"
#include "app/HotKeyText.h"
#include "app/ShellColors.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigHotKeys.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Static.h"
#include "ui/GridCell.h"
#include "ui/GridTypes.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"
#include "ui/skinned/MemDCLy.h"

#include <memory>
#include <string>

namespace pxr9::app {
namespace {

constexpr UINT kTextCaption = 15792;
constexpr UINT kTextTabList = 15460;
constexpr UINT kTextTabHelp = 15464;
constexpr UINT kTextColumnCommand = 15568;
constexpr UINT kTextColumnKey = 15576;
constexpr UINT kTextOk = 9230;
constexpr UINT kTextCancel = 9234;
constexpr UINT kTextKeyUsed = 26240;
constexpr UINT kTextKeyInvalid = 19576;
constexpr CSize kSize(540, 440);
constexpr int kKeyColumn = 1;
CString LoadText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

CDlgHotKey::CDlgHotKey(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    dialogTemplate.caption = LoadText(kTextCaption);
    SetDialogTemplate(dialogTemplate);
    // The default refusal is a message box; SetRefusalSink replaces it, so OnEndLabelEdit can run
    // without a modal box.
    m_refuse = [](UINT textId) { ShowMessageDlg(LoadText(textId), 0, nullptr); };
    // The two picture buttons report clicks with messages of their own, which are led here to the
    // dialog's usual OK and Cancel paths.
    MapMessage(WM_HOTKEY_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_HOTKEY_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    // A web link of the help page opens in the desktop's browser (http and https only).
    MapMessage(WM_VIEW_OPENURL, [](WPARAM, LPARAM lParam) {
        // The address arrives as a heap string behind lParam; the unique_ptr takes it over and
        // frees it when the block ends. Nothing is opened when there is no payload.
        if (const std::unique_ptr<std::string> address = pxr9::core::TakePayload<std::string>(lParam))
            pxr9::gui::OpenWebAddress(CString(*address));
        return LRESULT{0};
    });
    // The grid's notification starts with an NMHDR, and the cast reaches the row and column that
    // follow it.
    MapNotify(LVN_ENDLABELEDITW, kGridId, [this](NMHDR* header, LRESULT* result) {
        const auto* notify = reinterpret_cast<const GV_NOTIFY*>(header);
        *result = OnEndLabelEdit(notify->iRow, notify->iColumn);
    });
}

// Joins the language's stem and the theme's ending: language 2 with the light theme gives
// "htmlpage/hotkeyhelppage_en_white.html".
CString CDlgHotKey::HelpPagePath(int language, bool lightTheme)
{
    // Each page comes in the dark theme's colours and, as "_white", in the light theme's, so the
    // page reads as part of the dialog.
    const CString theme = lightTheme ? L"_white.html" : L".html";
    switch (language) {
    case 1:
        return L"htmlpage/hotkeyhelppage_tr" + theme;
    case 2:
        return L"htmlpage/hotkeyhelppage_en" + theme;
    case 3:
        return L"htmlpage/hotkeyhelppage_vi" + theme;
    default:
        return L"htmlpage/hotkeyhelppage" + theme;
    }
}

// The order matters: the font comes before the grid and buttons that point to it, the grid window
// before its set-up, and the columns before the rows are filled.
BOOL CDlgHotKey::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadText(kTextCaption));
    m_font.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_grid.Create(CRect(0, 0, 0, 0), this, kGridId);
    SetUpGrid();
    CreateHelpView();
    FillGrid();
    SkinButton(m_ok, kTextOk, IDOK, WM_HOTKEY_OK);
    SkinButton(m_cancel, kTextCancel, IDCANCEL, WM_HOTKEY_CANCEL);
    CRect client;
    GetClientRect(&client);
    // The controls were created with empty rectangles, so the layout is run once by hand now that
    // they all exist.
    OnSize(0, client.Width(), client.Height());
    m_grid.ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgHotKey::SetUpGrid()
{
    m_grid.SetDefaultCellType<CGridCell>();
    m_grid.SetListMode(TRUE);
    m_grid.SetSingleRowSelection(TRUE);
    m_grid.SetFixedRowSelection(TRUE);
    m_grid.SetGridLines(GVL_NONE);
    m_grid.SetEditable(TRUE);
    m_grid.SetNumericEditing(TRUE);
    // Edits whose leading number is out of range come back as they were; key texts such as
    // "5+ENTER" lie well inside.
    m_grid.SetNumericRange(0.0F, 99999.0F);
    m_grid.SetRowCount(0);
    m_grid.SetColumnCount(2);
    // The one fixed row holds the headings, so hot keys start at row 1; OnEndLabelEdit and
    // SaveKeys count from there.
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    m_grid.SetItemText(0, 0, LoadText(kTextColumnCommand));
    m_grid.SetItemText(0, kKeyColumn, LoadText(kTextColumnKey));
    m_grid.SetItemFgColour(0, -1, GetShellColor(ShellColor::DialogText));
    m_grid.SetItemBkColour(0, -1, GetShellColor(ShellColor::DialogTabBand));
    m_grid.SetRowHeight(0, 25);
    m_grid.SetFont(&m_font);
    m_grid.SetNumericEditColumn(kKeyColumn);
    m_grid.SetColumnWidth(0, 240);
    m_grid.SetColumnWidth(1, 248);
}

void CDlgHotKey::FillGrid()
{
    for (const std::shared_ptr<HotKeyRecord>& record : pxr9::foundation::CurrentHotKeys().GetHotKeyList()) {
        const int row = m_grid.InsertRow(record->GetName());
        m_grid.SetItemBkColour(row, -1, GetSlotColor(pxr9::ui::theme::kGridBackground));
        m_grid.SetItemFgColour(row, -1, GetSlotColor(pxr9::ui::theme::kGridRowText));
        // The row the user clicked stands out in the theme's own selection colour.
        m_grid.SetItemSelectedBkColour(row, -1, GetSlotColor(pxr9::ui::theme::kGridSelectedBackground));
        m_grid.SetRowHeight(row, 23);
        // The row keeps a bare pointer and no share of the ownership, so the record must stay
        // alive until SaveKeys has used it.
        m_grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(record.get()));
        m_grid.SetItemText(row, kKeyColumn, record->GetKeys());
    }
}

void CDlgHotKey::CreateHelpView()
{
    // The help page takes the place the dialog keeps for it.
    CStatic placeholder;
    // The view is created from a control id, so a control with that id must exist under the dialog
    // first.
    placeholder.Create(L"", WS_CHILD, CRect(0, 0, 0, 0), this, kHelpId);
    // A failure here is not fatal: OnInitDialog goes on with the grid and the buttons.
    if (m_help.CreateFromControl(kHelpId, this) == 0)
        return;
    m_help.Navigate2(GetAppDir() +
                     HelpPagePath(CLangPublic::CurrentLanguage(), CColorManager::GetInstance()->IsLightTheme()));
    // The dialog opens on the list tab, so the page stays hidden until ShowTab brings it up.
    m_help.ShowWindow(SW_HIDE);
}

void CDlgHotKey::SkinButton(CPngButtonEx& button, UINT textId, UINT id, UINT message)
{
    button.Create(LoadText(textId), CRect(0, 0, 0, 0), this, id, message);
    button.SetBorderedText(&m_font, GetShellColor(ShellColor::DialogBackground),
                           GetShellColor(ShellColor::DialogBackground), GetShellColor(ShellColor::DialogText));
    button.m_crTextDisabled = GetShellColor(ShellColor::DialogText);
}

// Runs while the cell already holds the typed text; a return of -1 makes the grid put the old text
// back. Edits outside the key column are refused without a message.
LRESULT CDlgHotKey::OnEndLabelEdit(int row, int column)
{
    if (column != kKeyColumn || row < 0)
        return -1;
    // The texts come from the grid and not from the records, so a key typed earlier in this
    // session but not yet saved also counts as used.
    std::vector<CString> keys;
    const int rows = m_grid.GetRowCount();
    for (int body = 1; body < rows; ++body)
        keys.push_back(m_grid.GetItemText(body, kKeyColumn));
    // The list leaves out the heading row, so grid row 3 is entry 2. The index tells the check
    // which entry is the edited one.
    const std::size_t edited = static_cast<std::size_t>(row - 1);
    const KeyEditResult result = CheckKeyEdit(keys, edited, m_grid.GetItemText(row, kKeyColumn));
    switch (result.verdict) {
    case KeyEditVerdict::Invalid:
        m_refuse(kTextKeyInvalid);
        return -1;
    case KeyEditVerdict::Duplicate:
        m_refuse(kTextKeyUsed);
        return -1;
    case KeyEditVerdict::Accepted:
        break;
    }
    // The checked form replaces what the user typed, so later comparisons and SaveKeys see the
    // normalised text.
    m_grid.SetItemText(row, kKeyColumn, result.text);
    m_grid.RedrawCell(row, kKeyColumn);
    return 0;
}

// Writes every row back, changed or not; a row without a record attached is passed over.
void CDlgHotKey::SaveKeys()
{
    const int rows = m_grid.GetRowCount();
    for (int row = 1; row < rows; ++row) {
        auto* record = reinterpret_cast<HotKeyRecord*>(m_grid.GetItemData(row, 0));
        if (record != nullptr)
            record->SetKeys(m_grid.GetItemText(row, kKeyColumn));
    }
}

void CDlgHotKey::OnOK()
{
    // Saving comes first, while the grid and its row data are certainly still there.
    SaveKeys();
    CDialog::OnOK();
}

// Can run before the controls exist, hence the handle tests; the rectangles are set regardless.
// For a 540 by 440 client and 80-pixel tabs, the headers span x 15 to 95 and 95 to 175, the
// content is (15, 35) to (525, 400), and OK and Cancel start at x 370 and 450.
void CDlgHotKey::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    const int tabWidth = CTextRes::GetInstance()->GetLangType() == 3 ? 100 : 80;
    m_tabHeaders[0] = CRect(15, 10, 15 + tabWidth, 35);
    m_tabHeaders[1] = CRect(m_tabHeaders[0].right, 10, m_tabHeaders[0].right + tabWidth, 35);
    m_content = CRect(15, 35, cx - 15, cy - 40);
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.MoveWindow(&m_content);
    if (m_help.GetSafeHwnd() != nullptr)
        m_help.MoveWindow(&m_content);
    if (m_cancel.GetSafeHwnd() != nullptr)
        m_cancel.MoveWindow(cx - 90, cy - 30, 70, 22);
    if (m_ok.GetSafeHwnd() != nullptr)
        m_ok.MoveWindow(cx - 170, cy - 30, 70, 22);
    Invalidate(FALSE);
}

void CDlgHotKey::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after the paint DC, so it is destroyed first, while that DC is still valid.
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, GetShellColor(ShellColor::DialogBackground));
    const CRect band(m_tabHeaders[0].left, m_tabHeaders[0].top, m_tabHeaders[1].right, m_tabHeaders[0].bottom);
    dc.FillSolidRect(&band, GetShellColor(ShellColor::DialogTabBand));
    // Drawn over the band, so the order of the two fills matters. The index stays 0 or 1 because
    // ShowTab is called with those two values alone.
    dc.FillSolidRect(&m_tabHeaders[m_nCurrentTab], GetShellColor(ShellColor::DialogTabSelected));
    CFont* old = dc.SelectObject(&m_font);
    dc.SetTextColor(GetShellColor(ShellColor::DialogText));
    dc.SetBkMode(TRANSPARENT);
    const UINT texts[2] = {kTextTabList, kTextTabHelp};
    for (int tab = 0; tab < 2; ++tab) {
        CRect header = m_tabHeaders[tab];
        dc.DrawText(LoadText(texts[tab]), &header, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    dc.SelectObject(old);
    const COLORREF line = GetShellColor(ShellColor::DialogLine);
    // Reaches one pixel past the content at the left, right and bottom, so the grid or help view
    // does not cover those lines.
    CRect frame(m_content.left - 1, m_content.top, m_content.right + 1, m_content.bottom + 1);
    dc.Draw3dRect(&frame, line, line);
    dc.FillSolidRect(m_tabHeaders[0].left - 1, m_tabHeaders[0].top - 1, band.Width() + 2, 1, line);
    // Left edge, divider and right edge of the headers: x 14, 95 and 175 with 80-pixel tabs.
    for (const int x : {m_tabHeaders[0].left - 1, m_tabHeaders[0].right, m_tabHeaders[1].right})
        dc.FillSolidRect(x, m_tabHeaders[0].top - 1, 1, m_tabHeaders[0].Height() + 1, line);
}

void CDlgHotKey::OnMouseMove(UINT nFlags, CPoint point)
{
    // PtInRect leaves out the right edge, so the shared x belongs to the second tab. Outside both
    // headers the value is -1.
    m_nHotTab = m_tabHeaders[0].PtInRect(point) ? 0 : m_tabHeaders[1].PtInRect(point) ? 1 : -1;
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgHotKey::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The tab comes from the last mouse move, not from the point given here; -1 switches nothing.
    if (m_nHotTab == kTabList || m_nHotTab == kTabHelp)
        ShowTab(m_nHotTab);
    CDialog::OnLButtonUp(nFlags, point);
}

void CDlgHotKey::ShowTab(int tab)
{
    if (tab == m_nCurrentTab)
        return;
    m_nCurrentTab = tab;
    m_grid.ShowWindow(tab == kTabList ? SW_SHOW : SW_HIDE);
    m_help.ShowWindow(tab == kTabHelp ? SW_SHOW : SW_HIDE);
    // The headers are painted by the dialog itself, so a repaint is needed to move the selected
    // colour.
    Invalidate(FALSE);
}

} // namespace pxr9::app
