#pragma once
// CSpinButtonCtrl: an up-down control, two arrow buttons that step a position within a range.
// An arrow press sends WM_NOTIFY UDN_DELTAPOS (NMUPDOWN) to the parent, which may change the
// step (iDelta) or refuse it with a non-zero result; the position then moves by the step, held
// at the ends of the range or wrapped round with UDS_WRAP; with UDS_SETBUDDYINT the buddy window
// shows it (in thousands groups unless UDS_NOTHOUSANDS, and is read back before each step);
// last WM_VSCROLL (WM_HSCROLL with UDS_HORZ) SB_THUMBPOSITION goes to the parent in any case.
// The default range is 100 to 0, so the up arrow lowers the position until SetRange, as on
// Windows. The UDM_* messages act as the member functions do.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

#include <algorithm>

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos;   // the position before the step
    int iDelta; // the step; the parent may change it
};
using LPNMUPDOWN = NMUPDOWN*;

class CSpinButtonCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // Answer the previous position; the new one is held within the range.
    int SetPos(int nPos);
    int SetPos32(int nPos);
    // With UDS_SETBUDDYINT, the buddy's number when its text holds one.
    [[nodiscard]] int GetPos() const;
    [[nodiscard]] int GetPos32(BOOL* lpbError = nullptr) const;
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    // MAKELONG(upper, lower), as UDM_GETRANGE answers.
    [[nodiscard]] DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    // Answers the previous buddy.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    [[nodiscard]] CWnd* GetBuddy() const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnArrow(int direction);
    int MoveTo(int position);
    void ShowInBuddy() const;
    [[nodiscard]] int CurrentPosition(bool* error) const;
    [[nodiscard]] int Lowest() const { return std::min(m_lower, m_upper); }
    [[nodiscard]] int Highest() const { return std::max(m_lower, m_upper); }

    int m_lower = 100; // the position at the down arrow's end
    int m_upper = 0;   // the position at the up arrow's end
    int m_position = 100;
    HWND m_buddy = nullptr;
};
