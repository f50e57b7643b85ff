/*
 * Shows seven picture boxes as three radio groups and turns the checked ones into settings. A
 * constant table, indexed by box number, supplies each box's picture, caption, place and
 * background for creation and resizing. Each box has its own click message, which leads to
 * SelectBox, where the groups are kept exclusive. The boxes themselves hold the state: LoadStates
 * sets it from the stored habits while the window is created, and OnApply reads it back, so the
 * page must exist before OnApply runs.
 */
#include "app/DlgDefaultSetting.h"

#include "app/ShellColors.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLook.h"
#include "foundation/ConfigPaths.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "ui/ThemeSlots.h"

namespace pxr9::app {
namespace {

struct BoxSpec
{
    const wchar_t* image;
    UINT textId; // 0: no caption
    CRect rect;
    bool skinArea; // in the upper area, the skin choice's own
};

// The entries must stand in the order of the Box enum, since the index is also the box number.
// Rise green is entry 6 but sits left of rise red, at x 260 against 322.
constexpr BoxSpec kBoxes[] = {
    {L"white-skin-setting.png", 0, CRect(22, 16, 191, 100), true},
    {L"black-skin-setting.png", 0, CRect(212, 16, 381, 100), true},
    {L"chart1.png", 12065, CRect(10, 132, 72, 194), false},
    {L"chart2.png", 12069, CRect(72, 132, 134, 194), false},
    {L"chart4.png", 12073, CRect(134, 132, 196, 194), false},
    {L"redup.png", 12077, CRect(322, 132, 384, 194), false},
    {L"reddown.png", 12081, CRect(260, 132, 322, 194), false},
};

// The radio groups: each box's first and last member.
struct Group
{
    int first;
    int last;
};

// Relies on each group being contiguous in the enum: kTwoCharts is 3, above kBlackSkin (1) but not
// above kFourCharts (4), so it yields 2 to 4.
Group GroupOf(int box)
{
    if (box <= CDlgDefaultSetting::kBlackSkin)
        return {CDlgDefaultSetting::kWhiteSkin, CDlgDefaultSetting::kBlackSkin};
    if (box <= CDlgDefaultSetting::kFourCharts)
        return {CDlgDefaultSetting::kOneChart, CDlgDefaultSetting::kFourCharts};
    return {CDlgDefaultSetting::kRiseRed, CDlgDefaultSetting::kRiseGreen};
}

COLORREF AreaColour(bool skinArea)
{
    return GetSlotColor(skinArea ? pxr9::ui::theme::kDefaultsUpperArea : pxr9::ui::theme::kDefaultsLowerArea);
}

// The skin choice's area ends above this line; the lower area begins below it.
constexpr int kUpperAreaBottom = 115;

// The caption sits in the band below the picture.
constexpr int kCaptionTop = 37;

} // namespace

BOOL CDlgDefaultSetting::CreatePage(CWnd* parent, const RECT& rect)
{
    return Create(nullptr, L"DefaultSetting", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 649);
}

int CDlgDefaultSetting::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    const CString folder = GetImgDir(0);
    for (int box = 0; box < kBoxCount; ++box) {
        const BoxSpec& spec = kBoxes[box];
        CPngCheckBox& control = m_boxes[static_cast<std::size_t>(box)];
        const CString caption = spec.textId != 0 ? CTextRes::GetInstance()->LoadStringW(spec.textId) : CString();
        if (!control.Create(caption, spec.rect, this, kFirstBoxId + static_cast<UINT>(box),
                            WM_BOX_FIRST + static_cast<UINT>(box)))
            return -1;
        control.SetImage(folder + spec.image, 2, CImageObj::kStacked);
        control.m_pFont = &m_font;
        control.m_crBk = AreaColour(spec.skinArea);
        control.m_crPressedBk = AreaColour(spec.skinArea);
        control.m_crText = GetSlotColor(pxr9::ui::theme::kDefaultsText);
        control.m_crTextDisabled = control.m_crText;
        if (spec.textId != 0)
            control.m_nTextTop = kCaptionTop;
        // The number is captured by value, so each handler keeps its own box after the loop has
        // moved on.
        MapMessage(WM_BOX_FIRST + static_cast<UINT>(box), [this, box](WPARAM, LPARAM) {
            SelectBox(static_cast<Box>(box));
            return LRESULT{0};
        });
    }
    LoadStates();
    return 0;
}

// A value that no test matches falls to the last choice: chart mode 7 checks one chart.
void CDlgDefaultSetting::LoadStates()
{
    int theme = 0;
    int chartMode = 0;
    int colorMode = 0;
    CUserUsageHabit::GetInstance()->ReadDefaultModes(theme, chartMode, colorMode);
    SelectBox(theme == 1 ? kWhiteSkin : kBlackSkin);
    SelectBox(chartMode == 1 ? kTwoCharts : chartMode == 2 ? kFourCharts : kOneChart);
    SelectBox(colorMode == 1 ? kRiseRed : kRiseGreen);
}

void CDlgDefaultSetting::SetChecked(Box box, bool checked)
{
    CPngCheckBox& control = m_boxes[box];
    if ((control.m_bChecked != FALSE) == checked)
        return;
    control.m_bChecked = checked ? TRUE : FALSE;
    if (control.GetSafeHwnd() != nullptr)
        control.Invalidate();
}

// Rewrites the whole group: for kFourCharts (4), members 2 and 3 are cleared and 4 is checked. A
// second click on a checked box leaves it checked.
void CDlgDefaultSetting::SelectBox(Box box)
{
    const Group group = GroupOf(box);
    for (int member = group.first; member <= group.last; ++member)
        SetChecked(static_cast<Box>(member), member == box);
}

void CDlgDefaultSetting::OnApply()
{
    const auto checked = [this](Box box) { return m_boxes[box].m_bChecked != FALSE; };
    CUserUsageHabit* habits = CUserUsageHabit::GetInstance();
    const int theme = checked(kWhiteSkin) ? 1 : 0;
    // The same theme value goes to the habits, the current look and the colour manager, which must
    // agree.
    habits->SetTheme(theme);
    pxr9::foundation::CurrentLook().m_nStyle = theme;
    CColorManager::GetInstance()->SetTheme(theme);
    // With no chart box checked, the stored mode is written back unchanged.
    const int chartMode = checked(kOneChart)     ? 0
                          : checked(kTwoCharts)  ? 1
                          : checked(kFourCharts) ? 2
                                                 : habits->GetChartMode();
    habits->SetChartMode(chartMode);
    habits->SetUpDownColorMode(checked(kRiseRed) ? 1 : 0);
}

void CDlgDefaultSetting::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The boxes keep their table rectangles whatever the page's size; the handle test covers a
    // size message that arrives before they exist.
    for (int box = 0; box < kBoxCount; ++box) {
        if (m_boxes[static_cast<std::size_t>(box)].GetSafeHwnd() != nullptr)
            m_boxes[static_cast<std::size_t>(box)].MoveWindow(&kBoxes[box].rect);
    }
}

void CDlgDefaultSetting::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, AreaColour(false));
    // With the client's top at 0 this fills rows 1 to 114 and leaves a one-pixel rim of the lower
    // colour at the left, top and right.
    dc.FillSolidRect(client.left + 1, client.top + 1, client.Width() - 2, kUpperAreaBottom - client.top - 1,
                     AreaColour(true));
}

} // namespace pxr9::app
