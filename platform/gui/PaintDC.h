#pragma once
// CPaintDC: the device context of WM_PAINT. Construction takes the window's update region (so
// the window is valid again), erases the background when that was asked for (WM_ERASEBKGND), and
// limits drawing to the region; the picture is shown when the paint ends.

#include "platform/gui/DC.h"

class CWnd;

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase; // TRUE when WM_ERASEBKGND did not erase
    RECT rcPaint;
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    CWnd* m_pWnd;
};
