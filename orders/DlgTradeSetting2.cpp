/*
 * Offers the starting lots of new orders as two radios and an editable lots box. Choose is the one
 * place that moves the check mark, and it enables the box just for fixed lots; clicks and
 * SetValues both go through it. FillLotPresets has to run before SetValues, because it empties the
 * box and selects a preset of its own. GetValues parses the box's text and gives no result when
 * the parser refuses it.
 */
#include "orders/DlgTradeSetting2.h"

#include "orders/TradeSettingPaint.h"
#include "orders/TradeSettingRules.h"

#include "platform/gui/ControlTypes.h"
#include "platform/gui/MessageBox.h"
#include "ui/ShellServices.h"
#include "platform/gui/PaintDC.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PublicDraw.h"

namespace {

constexpr UINT kDefaultText = 11028;
constexpr UINT kLotsText = 11297;
constexpr UINT kLotsWordText = 11184;
// The starting-lots choices around the lots word: fixed lots, the lots of the last trade.
constexpr UINT kFixedLotsText = 96308;
constexpr UINT kLastLotsText = 96309;

constexpr UINT kNoticeTitleText = 10441;
constexpr CRect kHeader{6, 6, 6 + 85, 6 + 12};
constexpr CSize kRadioSize{32, 20};
// The box's edit height (the list drops below it).
constexpr int kLotsBoxHeight = 24;
constexpr int kEnglish = 2;
constexpr int kEnglishLotsFont = 13;
constexpr int kLotsFont = 15;

CString FormatLots(double lots)
{
    CString text;
    text.Format(L"%.2f", lots);
    return text;
}

// The language text is itself the format string, so it may hold no placeholder other than one for
// the lots word.
CString WithLotsWord(UINT format)
{
    CString text;
    text.Format(LoadLangText(format), LoadLangText(kLotsWordText).GetString());
    return text;
}

} // namespace

CDlgTradeSetting2::CDlgTradeSetting2() = default;

CDlgTradeSetting2::~CDlgTradeSetting2() = default;

BOOL CDlgTradeSetting2::CreatePage(CWnd* parent)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 450, 250), parent, kTemplateId))
        return FALSE;
    // A trade-mode radio on the first page also has the id 4055. Each page is the parent of its
    // own radios, so their clicks do not mix.
    m_lastLots.Create(L"", CRect(CPoint(0, 0), kRadioSize), this, kLastLotsId);
    m_fixedLots.Create(L"", CRect(CPoint(0, 0), kRadioSize), this, kFixedLotsId);
    m_lotsBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, CRect(0, 0, 52, kLotsBoxHeight), this,
                     kLotsBoxId);
    m_lotsBox.m_rules.numeric = true;
    m_lotsBox.m_rules.decimalPoint = true;
    m_lotsBox.m_rules.maxDecimals = 2;
    m_lotsBox.m_rules.maximum = 9999.0;
    // m_lotsBox is a member of the page, so the pointer it keeps does not outlive the page.
    m_lotsBox.m_pHandler = this;
    m_lotsBox.SetFont(
        CPublicDraw::GetInstance()->GetFont(CLangPublic::CurrentLanguage() == kEnglish ? kEnglishLotsFont : kLotsFont));
    ApplySkin();
    LayoutItems();
    return TRUE;
}

void CDlgTradeSetting2::LayoutItems()
{
    if (m_lastLots.GetSafeHwnd() == nullptr)
        return;
    m_lastLots.MoveWindow(48, 46, kRadioSize.cx, kRadioSize.cy);
    m_fixedLots.MoveWindow(48, 81, kRadioSize.cx, kRadioSize.cy);
    m_lotsBox.MoveWindow(135, 78, 52, kLotsBoxHeight);
}

void CDlgTradeSetting2::ApplySkin()
{
    pxr9::orders::StyleSettingRadio(m_lastLots);
    pxr9::orders::StyleSettingRadio(m_fixedLots);
    if (m_lotsBox.GetSafeHwnd() != nullptr) {
        m_lotsBox.SetColors(pxr9::orders::SettingBackground(), pxr9::orders::SettingText(),
                            pxr9::orders::SettingText());
        m_lotsBox.SetSkinned(true);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

bool CDlgTradeSetting2::IsChecked(UINT id) const
{
    // An id other than kFixedLotsId reads the last-lots radio.
    const CRadioEx& radio = id == kFixedLotsId ? m_fixedLots : m_lastLots;
    return radio.GetSafeHwnd() != nullptr && radio.m_bChecked != FALSE;
}

void CDlgTradeSetting2::Choose(UINT id)
{
    // Both radios are compared with the id, so one that belongs to neither unchecks both and
    // disables the box.
    for (CRadioEx* radio : {&m_lastLots, &m_fixedLots}) {
        const BOOL checked = radio->GetDlgCtrlID() == static_cast<int>(id) ? TRUE : FALSE;
        if (radio->GetSafeHwnd() != nullptr && radio->m_bChecked != checked) {
            radio->m_bChecked = checked;
            radio->Invalidate(FALSE);
        }
    }
    if (m_lotsBox.GetSafeHwnd() != nullptr)
        m_lotsBox.EnableWindow(id == kFixedLotsId);
}

void CDlgTradeSetting2::SetValues(const Values& values)
{
    if (GetSafeHwnd() == nullptr || m_lastLots.GetSafeHwnd() == nullptr)
        return;
    // The box keeps its text here, but Choose disables it.
    if (!values.fixedLots) {
        Choose(kLastLotsId);
        return;
    }
    Choose(kFixedLotsId);
    const CString text = FormatLots(values.lots);
    int preset = -1;
    // The search ends at the first item with the same text; preset stays -1 when there is none.
    for (int i = 0; i < m_lotsBox.GetCount() && preset < 0; ++i) {
        CString item;
        m_lotsBox.GetLBText(i, item);
        if (item == text)
            preset = i;
    }
    // Selecting -1 also empties the edit of a Win32 box, so lots without a preset are written
    // after this call.
    m_lotsBox.SetCurSel(preset);
    if (preset < 0)
        m_lotsBox.SetWindowText(text);
    m_lotsBox.SetLastAcceptedText(text);
}

std::optional<CDlgTradeSetting2::Values> CDlgTradeSetting2::GetValues() const
{
    // The 1.0 only fills the pair: SetValues ignores the lots when fixedLots is false.
    if (!IsChecked(kFixedLotsId))
        return Values{false, 1.0};
    Values values{true, 1.0};
    if (m_lotsBox.GetSafeHwnd() != nullptr) {
        CString text;
        m_lotsBox.GetWindowText(text);
        // A refused text gives no Values at all, so the default of 1.0 is not mistaken for lots
        // the trader entered.
        const std::optional<double> lots = pxr9::orders::ParseFixedLots(text);
        if (!lots) {
            pxr9::ui::ShowMessageDlgEx(LoadLangText(kRefusedLotsText), LoadLangText(kNoticeTitleText),
                                       MB_OK | MB_ICONWARNING, GetSafeHwnd());
            return std::nullopt;
        }
        values.lots = *lots;
    }
    return values;
}

void CDlgTradeSetting2::FillLotPresets()
{
    if (m_lotsBox.GetSafeHwnd() == nullptr)
        return;
    // Emptied first, so a second filling does not list the presets twice. Without a tradable
    // product the box stays empty.
    m_lotsBox.ResetContent();
    // The first product with a symbol whose tradestate is 1 supplies the whole list; the return
    // below ends the walk there.
    for (const auto& [source, product] : CTradeData::GetInstance()->Products().GetBySource()) {
        if (!product || !product->symbol || product->symbol->tradestate != 1)
            continue;
        for (const double preset : product->symbol->volumes.Get())
            m_lotsBox.AddString(FormatLots(preset));
        // Index 2 is the third preset: 0.01, 0.05, 0.10 shows 0.10. With fewer than three, a Win32
        // box selects nothing.
        m_lotsBox.SetCurSel(2);
        return;
    }
}

BOOL CDlgTradeSetting2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == kLastLotsId || id == kFixedLotsId)) {
        Choose(id);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

CString CDlgTradeSetting2::ChoiceText(UINT id)
{
    return WithLotsWord(id == kFixedLotsId ? kFixedLotsText : kLastLotsText);
}

void CDlgTradeSetting2::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    using namespace pxr9::orders;
    FillSettingPage(dc, client);
    DrawSettingHeader(dc, LoadLangText(kDefaultText) + LoadLangText(kLotsText) + L"：", kHeader, 300);
    // Each text is paired with its radio and drawn where that window stands, so moving a row in
    // LayoutItems moves its words too.
    const struct
    {
        const CRadioEx* radio;
        CString text;
    } choices[] = {{&m_fixedLots, ChoiceText(kFixedLotsId)}, {&m_lastLots, ChoiceText(kLastLotsId)}};
    for (const auto& choice : choices) {
        if (choice.radio->GetSafeHwnd() == nullptr)
            continue;
        CRect radio;
        choice.radio->GetWindowRect(&radio);
        ScreenToClient(&radio);
        DrawSettingChoice(dc, choice.text, radio, 300);
    }
}
