#pragma once
// CMemDCLy: the memory device context of flicker-free painting. It is made over a rectangle of a
// target device context, drawn into with bitmap coordinates ((0, 0) is the rectangle's top-left
// corner), and on destruction copies its whole picture to the rectangle in one block transfer.

#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

class CMemDCLy final : public CDC
{
public:
    CMemDCLy(CDC* pTargetDC, const RECT& rect);
    ~CMemDCLy() override;
    CMemDCLy(const CMemDCLy&) = delete;
    CMemDCLy& operator=(const CMemDCLy&) = delete;

private:
    CDC* m_pTargetDC; // not owned
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
