#pragma once
// CClientDC: a device context over a window's client area, usable at any time; what it draws is
// shown when it is destroyed.

#include "platform/gui/DC.h"

class CWnd;

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd;
};

// The same over the whole window; windows have no frame of their own here, so it is the client DC.
using CWindowDC = CClientDC;
