#pragma once
// CMySkinRadioButton: a radio button on the base library's skinned button. Its state has two bits:
// checked (1) and inactive (2, presses ignored). A press on an active button checks it (a checked
// one stays checked) and tells the parent with the button's message at once; it shows the state's
// picture, and a checked button's caption on a highlight.

#include "outside/plinthkit/SkinButton.h"

#include <array>

class CBitmap;

class CMySkinRadioButton : public CSkinButton
{
public:
    static constexpr int kChecked = 1;
    static constexpr int kInactive = 2;
    static constexpr COLORREF kHighlight = RGB(190, 70, 30);

    void SetCheck(BOOL checked);
    void SetInactive(BOOL inactive);
    [[nodiscard]] int GetState() const { return m_nState; }
    [[nodiscard]] BOOL GetCheck() const { return (m_nState & kChecked) != 0; }

    // One picture per state (the owner's).
    std::array<CBitmap*, 4> m_pImages{};

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void DrawFace(CDC& dc, const CRect& client) override;
    // Beside the state picture, left-aligned.
    [[nodiscard]] CaptionPlace PlaceCaption(const CRect& client) const override;
    // The press already told the parent.
    void NotifyClick() override {}

private:
    int m_nState = 0;
};
