/*
 * Edits the time, price and colour of a drawn line that has one or two anchor points. The line
 * type, period code, times, prices and colour must be in the members before OnInitDialog runs,
 * since it builds and fills the controls from them. Three buttons created without WS_VISIBLE mark
 * the places that the image buttons are moved onto, and a one-point line pulls these marks up and
 * shortens the window. OnOK reads the controls back and stores times and prices once the needed
 * prices have parsed.
 */
#include "charts/widgets/DlgDrawlineProprety.h"

#include "charts/drawing/DrawLineModel.h"
#include "charts/widgets/DrawLinePropertyRules.h"
#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "ui/ThemeSlots.h"
#include "ui/ShellServices.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <cwchar>

namespace {

constexpr UINT kCaptionText = 26428;
constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kColorText = 26536;
constexpr UINT kHeading1Text = 26408;
constexpr UINT kHeading2Text = 26420;
constexpr UINT kTimeText = 26412;
constexpr UINT kPriceText = 26416;
constexpr UINT kNotANumberText = 96331; // "Please enter a number."
// CreateImageButton takes the first when GetTheme() is 1 and the second for any other value.
constexpr UINT kLightButtons = 640;
constexpr UINT kDarkButtons = 645;

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id, 1);
}

COLORREF Background()
{
    return CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogBackground);
}

COLORREF Foreground()
{
    return CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogText);
}

LOGFONTW SongFont(int height)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    font.lfCharSet = 136;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 32;
    const char16_t face[] = u"宋体";
    // The copied range includes the array's terminating zero, so the face name ends properly.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

// The C structure counts years from 1900 and months from 0, whereas SYSTEMTIME holds both as
// written: tm_year 124 with tm_mon 2 becomes 2024 and 3. Milliseconds stay 0.
SYSTEMTIME LocalTime(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(local.tm_year + 1900);
    result.wMonth = static_cast<WORD>(local.tm_mon + 1);
    result.wDay = static_cast<WORD>(local.tm_mday);
    result.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    result.wHour = static_cast<WORD>(local.tm_hour);
    result.wMinute = static_cast<WORD>(local.tm_min);
    result.wSecond = static_cast<WORD>(local.tm_sec);
    return result;
}

// Gives the local midnight that starts the day; the clock fields of the argument are ignored. It
// undoes the offsets of LocalTime, so 5 March 2024 goes in as 124, 2, 5.
std::int64_t LocalDateOf(const SYSTEMTIME& day)
{
    std::tm local{};
    local.tm_year = day.wYear - 1900;
    local.tm_mon = day.wMonth - 1;
    local.tm_mday = day.wDay;
    // Lets mktime work out whether daylight saving applies on that day; a fixed 0 would shift
    // summer dates by an hour where it does.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

CString PriceText(double price)
{
    CString text;
    // Ten significant digits hide binary rounding noise and drop trailing zeros: 0.1 + 0.2 shows
    // as 0.3, and 1.2500 as 1.25.
    text.Format(L"%.10g", price);
    return pxr9::widgets::CutPriceText(text);
}

} // namespace

CDlgDrawlineProprety::CDlgDrawlineProprety() : CDialog(IDD, nullptr)
{
    DialogTemplate layout;
    layout.size = CSize(262, 192);
    SetDialogTemplate(layout);
    // Both fonts are members because OnPaint selects the one, and the image buttons keep a pointer
    // to the other.
    const LOGFONTW label = SongFont(12);
    m_labelFont.CreateFontIndirect(&label);
    const LOGFONTW button = SongFont(13);
    m_buttonFont.CreateFontIndirect(&button);
}

BOOL CDlgDrawlineProprety::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // Created before the controls, since OnCtlColor hands this brush out when they ask for their
    // colours.
    m_background.CreateSolidBrush(Background());
    CreateControls();
    m_bOnePoint = pxr9::drawing::IsOnePointLineType(m_nLineType);
    // Such a period has no use for a clock, so the time pickers are greyed out; PickedTime still
    // reads them and lets KeptSecondsOfDay decide what counts.
    if (pxr9::widgets::PeriodHasNoTimeOfDay(m_nPeriodCode)) {
        m_time1.EnableWindow(FALSE);
        m_time2.EnableWindow(FALSE);
    }
    // The labels stand left of each point's date picker and price edit.
    const auto labelsOf = [this](int first, CWnd& date, CWnd& price) {
        // Fills three rectangles from index first on: heading, time label, price label. With the
        // first date picker at (64, 31, 166, 52) the heading gets (19, 11, 79, 26) and the time
        // label (29, 31, 62, 52). Point two uses indexes 3 to 5.
        CRect d;
        date.GetWindowRect(&d);
        ScreenToClient(&d);
        CRect p;
        price.GetWindowRect(&p);
        ScreenToClient(&p);
        m_labels[static_cast<std::size_t>(first)] = CRect(d.left - 45, d.top - 20, d.left + 15, d.top - 5);
        m_labels[static_cast<std::size_t>(first + 1)] = CRect(d.left - 35, d.top, d.left - 2, d.bottom);
        m_labels[static_cast<std::size_t>(first + 2)] = CRect(p.left - 35, p.top, p.left - 2, p.bottom);
    };
    labelsOf(0, m_date1, m_price1);
    labelsOf(3, m_date2, m_price2);
    ShowTimes();
    // Has to follow the label step, because it measures from m_labels[3], and precede
    // PlaceImageButtons, because it moves the marks.
    if (m_bOnePoint)
        LayOutOnePoint();
    m_price1.SetWindowText(PriceText(m_dPrice1));
    m_price2.SetWindowText(PriceText(m_dPrice2));
    SetWindowText(Text(kCaptionText));
    PlaceImageButtons();
    return result;
}

void CDlgDrawlineProprety::CreateControls()
{
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The template's places (dialog units of 448 turned into pixels), the pickers a little wider so
    // a whole date and time show in the program's font.
    m_date1.Create(kChild | DTS_SHORTDATEFORMAT, CRect(64, 31, 166, 52), this, kDate1Id);
    m_time1.Create(kChild | DTS_TIMEFORMAT | DTS_UPDOWN, CRect(169, 31, 249, 52), this, kTime1Id);
    m_price1.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, CRect(64, 54, 249, 73), this, kPrice1Id);
    m_date2.Create(kChild | DTS_SHORTDATEFORMAT, CRect(64, 104, 166, 125), this, kDate2Id);
    m_time2.Create(kChild | DTS_TIMEFORMAT | DTS_UPDOWN, CRect(169, 104, 249, 125), this, kTime2Id);
    m_price2.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, CRect(64, 127, 249, 146), this, kPrice2Id);
    // These three lack WS_VISIBLE and serve as position marks; PlaceImageButtons lays the visible
    // image buttons over them.
    m_colorPlace.Create(L"", WS_CHILD, CRect(24, 159, 83, 182), this, kColorTemplateId);
    m_okPlace.Create(L"", WS_CHILD | BS_DEFPUSHBUTTON, CRect(127, 159, 186, 182), this, IDOK);
    m_cancelPlace.Create(L"", WS_CHILD, CRect(190, 159, 249, 182), this, IDCANCEL);
    // The last argument is the private message by which the button reports a click to WindowProc.
    CreateImageButton(m_okButton, kOkText, IDOK, WM_PROPERTY_OK);
    CreateImageButton(m_cancelButton, kCancelText, IDCANCEL, WM_PROPERTY_CANCEL);
    CreateImageButton(m_colorButton, kColorText, kColorButtonId, WM_PROPERTY_COLOR);
}

void CDlgDrawlineProprety::CreateImageButton(CPngButtonEx& button, UINT textId, UINT id, UINT message)
{
    button.Create(Text(textId), CRect(), this, id, message);
    button.m_image.SetImage(CUserUsageHabit::GetInstance()->GetTheme() == 1 ? kLightButtons : kDarkButtons, 3,
                            CImageObj::kStacked, L"png");
    button.m_pFont = &m_buttonFont;
    button.m_crBk = Background();
    button.m_crText = Foreground();
    button.m_crTextDisabled = Foreground();
}

void CDlgDrawlineProprety::ShowTimes()
{
    const auto show = [](std::int64_t time, CDateTimeCtrl& date, CDateTimeCtrl& clock) {
        // Zero means that no time is set, and the pickers then keep the value they were created
        // with.
        if (time == 0)
            return;
        SYSTEMTIME midnight = LocalTime(time);
        const SYSTEMTIME full = midnight;
        // The date picker gets midnight and the clock picker the full time; PickedTime later joins
        // the two parts again.
        midnight.wHour = midnight.wMinute = midnight.wSecond = 0;
        date.SetTime(&midnight);
        clock.SetTime(&full);
    };
    show(m_tTime1, m_date1, m_time1);
    show(m_tTime2, m_date2, m_time2);
}

void CDlgDrawlineProprety::LayOutOnePoint()
{
    CRect colour;
    m_colorPlace.GetWindowRect(&colour);
    ScreenToClient(&colour);
    // Moves the button row into the space of the second point. From the places in CreateControls,
    // 159 - 99 + 5 gives a shift of 65, so the row goes from y 159 to 94 and its bottom from 182
    // to 117.
    const int shift = colour.top - m_labels[3].bottom + 5;
    for (CButton* place : {&m_colorPlace, &m_okPlace, &m_cancelPlace}) {
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.OffsetRect(0, -shift);
        place->MoveWindow(&rect);
        // After the loop this holds the last moved rectangle, whose bottom edge sets the new
        // window height, 10 pixels below it.
        colour = rect;
    }
    CRect window;
    GetWindowRect(&window);
    CRect bottom = colour;
    ClientToScreen(&bottom);
    MoveWindow(window.left, window.top, window.Width(), bottom.bottom + 10 - window.top);
    // The controls are hidden, not destroyed, because OnOK still reads the second point's pickers.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_date2, &m_time2, &m_price2})
        control->ShowWindow(SW_HIDE);
}

void CDlgDrawlineProprety::PlaceImageButtons()
{
    const auto place = [this](CButton& mark, CPngButtonEx& button) {
        // OnSize can call this before CreateControls has made either window.
        if (mark.GetSafeHwnd() == nullptr || button.GetSafeHwnd() == nullptr)
            return;
        CRect rect;
        mark.GetWindowRect(&rect);
        ScreenToClient(&rect);
        button.MoveWindow(&rect);
        button.Invalidate(TRUE);
    };
    place(m_okPlace, m_okButton);
    place(m_cancelPlace, m_cancelButton);
    place(m_colorPlace, m_colorButton);
}

void CDlgDrawlineProprety::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceImageButtons();
}

HBRUSH CDlgDrawlineProprety::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC && pDC != nullptr) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(Foreground());
        pDC->SetBkColor(Background());
        // The dialog keeps ownership of the brush, which has to outlive the controls that paint
        // with it.
        return reinterpret_cast<HBRUSH>(m_background.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgDrawlineProprety::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, Background());
    CFont* previous = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Foreground());
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    // The order matches m_labels: heading, time, price for each point. A one-point line draws the
    // first three and leaves the rest out.
    const std::array<UINT, 6> texts{kHeading1Text, kTimeText, kPriceText, kHeading2Text, kTimeText, kPriceText};
    const std::size_t count = m_bOnePoint ? 3 : 6;
    for (std::size_t i = 0; i < count; ++i)
        dc.DrawText(Text(texts[i]), &m_labels[i], format);
    // The old font goes back so that m_labelFont is not left selected in a device context that is
    // about to be released.
    dc.SelectObject(previous);
}

LRESULT CDlgDrawlineProprety::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PROPERTY_OK:
        OnOK();
        return 0;
    case WM_PROPERTY_CANCEL:
        OnCancel();
        return 0;
    case WM_PROPERTY_COLOR:
        ChooseColor();
        return 1;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDlgDrawlineProprety::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kColorTemplateId) {
        ChooseColor();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgDrawlineProprety::ChooseColor()
{
    // The picker starts from the current colour. A confirmed choice goes into m_color at once,
    // without waiting for OnOK; a cancelled one changes nothing.
    CColorDialog dialog(m_color, CC_RGBINIT, this);
    if (dialog.DoModal() != 0)
        m_color = dialog.GetColor();
}

std::int64_t CDlgDrawlineProprety::PickedTime(int point) const
{
    SYSTEMTIME date{};
    SYSTEMTIME clock{};
    // The cast is there to reach the picker accessors from a const method; the controls are just
    // read.
    const_cast<CDlgDrawlineProprety*>(this)->DatePicker(point).GetTime(&date);
    const_cast<CDlgDrawlineProprety*>(this)->TimePicker(point).GetTime(&clock);
    // Adds the kept part of the clock, in seconds, to local midnight; if the period keeps hours
    // and minutes, 09:30 adds 34200.
    return LocalDateOf(date) +
           pxr9::widgets::KeptSecondsOfDay(m_nPeriodCode, clock.wHour, clock.wMinute, clock.wSecond);
}

bool CDlgDrawlineProprety::ReadPrice(CEdit& edit, double& price)
{
    CString text;
    edit.GetWindowText(text);
    text.Trim();
    wchar_t* end = nullptr;
    // wcstod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would reject a good price.
    errno = 0;
    const double value = std::wcstod(text.GetString(), &end);
    // The whole trimmed text must be one finite number: "12.5x" fails because parsing stops at the
    // x, "1e999" because it overflows, and "inf" or "nan" because wcstod accepts them as numbers.
    // Zero and negative values pass.
    if (text.IsEmpty() || end == nullptr || *end != L'\0' || errno == ERANGE || !std::isfinite(value)) {
        pxr9::ui::ShowMessageDlg(Text(kNotANumberText), MB_OK | MB_ICONWARNING, GetSafeHwnd());
        edit.SetFocus();
        return false;
    }
    price = value;
    return true;
}

void CDlgDrawlineProprety::OnOK()
{
    double price1 = 0.0;
    // Starts from the stored price, so a one-point line, whose second edit is not read, keeps it.
    double price2 = m_dPrice2;
    // Both prices go into locals first, so a bad second price leaves the members untouched. A bad
    // first price ends the test at once, and the user sees one message at a time.
    if (!ReadPrice(m_price1, price1) || (!m_bOnePoint && !ReadPrice(m_price2, price2)))
        return; // the dialog stays open
    m_tTime1 = PickedTime(1);
    m_tTime2 = PickedTime(2);
    m_dPrice1 = price1;
    m_dPrice2 = price2;
    CDialog::OnOK();
}
