#pragma once
// CDlgTradeSetting1: the first page of the trade settings window: the trade mode (standard,
// one-click, double-click) and the close mode (through the close window, at once on a click, or
// on a double-click: the positions panel's close-mode button steps through the same three). The
// settings window owns it and creates it as its child; the page edits what it shows and answers
// the checked choices; only the window's OK stores them. UI thread.

#include "platform/gui/Wnd.h"
#include "ui/RadioEx.h"

#include <array>

class CDlgTradeSetting1 final : public CWnd
{
public:
    static constexpr UINT kTemplateId = 1702;
    // Trade modes 0, 1, 2, then close modes 0, 1 and 2.
    static constexpr std::array<UINT, 6> kRadioIds{4053, 4054, 4055, 891, 892, 893};

    struct Values
    {
        int tradeMode = 0;
        int closeMode = 0;
    };

    CDlgTradeSetting1();
    ~CDlgTradeSetting1() override;
    CDlgTradeSetting1(const CDlgTradeSetting1&) = delete;
    CDlgTradeSetting1& operator=(const CDlgTradeSetting1&) = delete;

    // Creates the page as a hidden child of the window, with its controls.
    BOOL CreatePage(CWnd* parent);
    // Checks the radios of the pair; nothing while the page does not exist.
    void SetValues(const Values& values);
    // The checked choices: trade mode 1 or 2 when its radio is checked, else 0; close mode 1 or 2
    // when its radio is checked, else 0 (also without the page).
    [[nodiscard]] Values GetValues() const;
    [[nodiscard]] bool IsChecked(UINT id) const;
    // Chooses a radio as a click does: it is checked and the others of its group not.
    void Choose(UINT id);
    void ApplySkin();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] CRadioEx* Radio(UINT id);
    [[nodiscard]] const CRadioEx* Radio(UINT id) const;
    void LayoutItems();

    std::array<CRadioEx, kRadioIds.size()> m_radios;
};
