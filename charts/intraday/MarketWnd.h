#pragma once
// CMarketWnd: the chart page's quote panel under the price panel. It shows the current quote of
// the page's symbol as labelled values in two columns, 20 pixels a row; which values depends on
// the symbol's kind (charts/intraday/QuoteFields.h). The texts are a snapshot rebuilt on a code
// change, a successful refresh and a redraw. It tells the column how high it needs to be.
// UI thread.

#include "charts/intraday/PanelQuote.h"
#include "charts/intraday/QuoteFields.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/VirtualWnd.h"

#include <vector>

class CMarketWnd final : public CVirtualWnd, public pxr9::gui::IPaintedTexts
{
public:
    CMarketWnd() = default;
    ~CMarketWnd() override;
    CMarketWnd(const CMarketWnd&) = delete;
    CMarketWnd& operator=(const CMarketWnd&) = delete;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL CanFocus() override { return FALSE; }

    // Shows a code (no repaint: the page lays the column out and repaints it).
    void SetCode(int codeId);
    void SetActive(BOOL active);
    // A notification for `codeId` (-1: every code). The feed is asked again when forced, or when
    // the stored quote's time is a whole hour (also 0, a quote never received).
    void UpdateData(int codeId, BOOL force);
    // The fields again from the stored quote (colours, fonts or texts changed), and a repaint.
    void Redraw();
    // The height the code's fields need (0 without a code).
    [[nodiscard]] int GetHeight() const;

    [[nodiscard]] const std::vector<pxr9::intraday::QuoteField>& Fields() const { return m_fields; }
    [[nodiscard]] const pxr9::intraday::PanelQuote& GetQuote() const { return m_quote; }
    // The fields whose caption and value would touch in their half of the row (none, as the
    // captions of every language are written).
    [[nodiscard]] std::vector<std::size_t> CrowdedFields() const;
    // IPaintedTexts: each field's caption in the part of its half row left before its value.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

private:
    // A field's half of its row; the caption stands at its left, the value at its right.
    [[nodiscard]] CRect FieldRect(std::size_t index) const;
    // The part of a field's half row its caption may take: up to a small gap before its value
    // (measured in `dc`).
    [[nodiscard]] CRect CaptionBox(std::size_t index, CDC& dc) const;
    [[nodiscard]] int CodeKind() const;
    bool Refresh(bool newRequest);
    void RebuildFields();
    void Repaint();

    CVirtualScreen* m_pScreen = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_bActive = 0;
    int m_bCodeSet = 0;
    int m_nCodeId = 0;
    int m_nDigits = 0;
    pxr9::intraday::PanelQuote m_quote;
    std::vector<pxr9::intraday::QuoteField> m_fields;
    // The fonts of the settings the fields are drawn in, made again with the fields.
    CFont m_captionFont;
    CFont m_valueFont;
};
