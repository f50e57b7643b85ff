#pragma once
// CTradeDraw: the fonts the trade windows and the quick-trade tiles draw with, made on first use and
// kept until the process ends. The label and tip fonts follow the interface language (English
// takes a wider sans-serif face). UI thread.

#include "platform/gui/Font.h"

#include <array>

class CTradeDraw final
{
public:
    static CTradeDraw* GetInstance();
    CTradeDraw(const CTradeDraw&) = delete;
    CTradeDraw& operator=(const CTradeDraw&) = delete;

    // Slot 0: 14 px, slot 2: 12 px, both weight 400 "宋体"; null for other slots.
    [[nodiscard]] CFont* GetFont(int slot);
    // The tile's fonts.
    [[nodiscard]] CFont* LabelFont();
    [[nodiscard]] CFont* ValueFont() { return &m_value; }
    [[nodiscard]] CFont* PriceSmallFont() { return &m_priceSmall; }
    [[nodiscard]] CFont* PriceBigFont() { return &m_priceBig; }
    // The big digits are measured with this font and drawn with PriceBigFont.
    [[nodiscard]] CFont* PriceMeasureFont() { return &m_priceMeasure; }
    // The tip window's font.
    [[nodiscard]] CFont* TipFont();

private:
    CTradeDraw();

    std::array<CFont, 3> m_slots;
    CFont m_label;
    CFont m_labelEnglish;
    CFont m_value;
    CFont m_priceSmall;
    CFont m_priceBig;
    CFont m_priceMeasure;
    CFont m_tip;
    CFont m_tipEnglish;
};
