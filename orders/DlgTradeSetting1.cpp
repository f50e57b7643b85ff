/*
 * Builds the trade-mode and close-mode page from five radios without captions; OnPaint draws the
 * words beside them at places read back from the radio windows. kRadioIds, m_radios and
 * kChoiceTexts run in parallel, so an index means the same choice in all three. A click goes
 * through OnCommand and Choose to CheckInGroup, where the checked flags change. SetValues ends in
 * the same CheckInGroup, and GetValues reads the flags back.
 */
#include "orders/DlgTradeSetting1.h"

#include "orders/TradeSettingPaint.h"

#include "platform/gui/ControlTypes.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"

namespace {

constexpr UINT kTradeModeHeaderText = 11513;
constexpr UINT kCloseModeHeaderText = 11517;
constexpr UINT kChoiceTexts[] = {11521, 11525, 11529, 11533, 11537};
constexpr CRect kTradeModeHeader{7, 6, 7 + 62, 6 + 12};
constexpr CRect kCloseModeHeader{9, 139, 9 + 61, 139 + 12};
constexpr CSize kRadioSize{32, 20};

// These three ids form the trade-mode group. An id outside them counts as close mode, so Choose
// needs an id from kRadioIds.
bool InTradeModeGroup(UINT id)
{
    return id == 4053 || id == 4054 || id == 4055;
}

} // namespace

CDlgTradeSetting1::CDlgTradeSetting1() = default;

CDlgTradeSetting1::~CDlgTradeSetting1() = default;

BOOL CDlgTradeSetting1::CreatePage(CWnd* parent)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 460, 320), parent, kTemplateId))
        return FALSE;
    // The radios need the page's window as their parent, and LayoutItems needs the radio windows,
    // which fixes the order of these steps.
    for (std::size_t i = 0; i < kRadioIds.size(); ++i)
        m_radios[i].Create(L"", CRect(CPoint(0, 0), kRadioSize), this, kRadioIds[i]);
    ApplySkin();
    LayoutItems();
    return TRUE;
}

void CDlgTradeSetting1::LayoutItems()
{
    if (m_radios[0].GetSafeHwnd() == nullptr)
        return;
    // Rows lie 27 pixels apart, with tops at 42, 69 and 96.
    for (int i = 0; i < 3; ++i)
        m_radios[i].MoveWindow(43, 42 + 27 * i, kRadioSize.cx, kRadioSize.cy);
    m_radios[3].MoveWindow(43, 180, kRadioSize.cx, kRadioSize.cy);
    m_radios[4].MoveWindow(43, 210, kRadioSize.cx, kRadioSize.cy);
}

void CDlgTradeSetting1::ApplySkin()
{
    for (CRadioEx& radio : m_radios)
        pxr9::orders::StyleSettingRadio(radio);
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

CRadioEx* CDlgTradeSetting1::Radio(UINT id)
{
    for (std::size_t i = 0; i < kRadioIds.size(); ++i) {
        if (kRadioIds[i] == id)
            return &m_radios[i];
    }
    return nullptr;
}

const CRadioEx* CDlgTradeSetting1::Radio(UINT id) const
{
    return const_cast<CDlgTradeSetting1*>(this)->Radio(id);
}

bool CDlgTradeSetting1::IsChecked(UINT id) const
{
    const CRadioEx* radio = Radio(id);
    return radio != nullptr && radio->GetSafeHwnd() != nullptr && radio->m_bChecked != FALSE;
}

void CDlgTradeSetting1::Choose(UINT id)
{
    CheckInGroup(InTradeModeGroup(id), id);
}

void CDlgTradeSetting1::CheckInGroup(bool tradeModeGroup, UINT id)
{
    for (std::size_t i = 0; i < kRadioIds.size(); ++i) {
        if (InTradeModeGroup(kRadioIds[i]) != tradeModeGroup)
            continue;
        const BOOL checked = kRadioIds[i] == id ? TRUE : FALSE;
        // A radio whose flag stays the same is not repainted, so choosing the checked one again
        // draws nothing.
        if (m_radios[i].m_bChecked != checked && m_radios[i].GetSafeHwnd() != nullptr) {
            m_radios[i].m_bChecked = checked;
            m_radios[i].Invalidate(FALSE);
        }
    }
}

void CDlgTradeSetting1::SetValues(const Values& values)
{
    if (GetSafeHwnd() == nullptr || m_radios[0].GetSafeHwnd() == nullptr)
        return;
    // A trade mode outside 0 to 2 falls back to the first radio: 5 checks 4053, while 2 checks
    // 4055.
    Choose(kRadioIds[values.tradeMode >= 0 && values.tradeMode <= 2 ? values.tradeMode : 0]);
    // No radio has id 0, so CheckInGroup clears both close radios, as for close mode 2.
    constexpr UINT kNoCloseRadio = 0;
    CheckInGroup(false, values.closeMode == 0 ? kRadioIds[3] : values.closeMode == 1 ? kRadioIds[4] : kNoCloseRadio);
}

CDlgTradeSetting1::Values CDlgTradeSetting1::GetValues(int keptCloseMode) const
{
    Values values;
    values.tradeMode = IsChecked(4054) ? 1 : IsChecked(4055) ? 2 : 0;
    values.closeMode = IsChecked(892) ? 1 : IsChecked(891) ? 0 : keptCloseMode;
    return values;
}

BOOL CDlgTradeSetting1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && Radio(id) != nullptr) {
        Choose(id);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CDlgTradeSetting1::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    using namespace pxr9::orders;
    // OnEraseBkgnd clears nothing, so this fill comes first and covers what the last paint left.
    FillSettingPage(dc, client);
    DrawSettingHeader(dc, LoadLangText(kTradeModeHeaderText), kTradeModeHeader, 700);
    DrawSettingHeader(dc, LoadLangText(kCloseModeHeaderText), kCloseModeHeader, 700);
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i].GetSafeHwnd() == nullptr)
            continue;
        CRect radio;
        m_radios[i].GetWindowRect(&radio);
        // GetWindowRect answers in screen coordinates, but the text is drawn in client ones.
        ScreenToClient(&radio);
        DrawSettingChoice(dc, LoadLangText(kChoiceTexts[i]), radio, 700);
    }
    DrawSettingPageLine(dc, client);
}
