#pragma once
// CClientDC: a device context over a window's client area, usable at any time; what it draws is
// shown when it is destroyed. A DC that only measured (text extents, metrics) shows nothing anew,
// so measuring a window's texts never repaints it.

#include "platform/gui/DC.h"

#include <QtGlobal>

class CWnd;

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd;

private:
    qint64 m_pictureKey = 0; // the picture's cache key when the DC took it: it changes once drawn on
};

// The same over the whole window; windows have no frame of their own here, so it is the client DC.
using CWindowDC = CClientDC;
