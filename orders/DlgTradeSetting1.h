#pragma once
// CDlgTradeSetting1: the first page of the trade settings window: the trade mode (standard,
// one-click, double-click) and the close mode (through the close window, or at once on a click).
// The positions panel's close-mode button also sets a close on a double-click, which has no radio
// here. The settings window owns the page and creates it as its child; the page edits what it
// shows and answers the checked choices; only the window's OK stores them. UI thread.

#include "platform/gui/Wnd.h"
#include "ui/RadioEx.h"

#include <array>

class CDlgTradeSetting1 final : public CWnd
{
public:
    static constexpr UINT kTemplateId = 1702;
    // Trade modes 0, 1, 2, then close modes 0 and 1.
    static constexpr std::array<UINT, 5> kRadioIds{4053, 4054, 4055, 891, 892};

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
    // Checks the radios of the pair; a close mode other than 0 and 1 (the panel's double-click
    // close) checks neither close radio. Nothing while the page does not exist.
    void SetValues(const Values& values);
    // The checked choices: trade mode 1 or 2 when its radio is checked, else 0; close mode 0 or 1
    // when its radio is checked, else keptCloseMode (also without the page), so a close mode
    // without a radio here stays until the trader chooses one.
    [[nodiscard]] Values GetValues(int keptCloseMode) const;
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
    // Checks the radio id of the trade-mode or the close-mode group and unchecks the others of it;
    // an id outside the group unchecks them all.
    void CheckInGroup(bool tradeModeGroup, UINT id);
    void LayoutItems();

    std::array<CRadioEx, 5> m_radios;
};
