#pragma once
// CDlgTradeSetting2: the second page of the trade settings window: new orders start with the lots
// of the last trade, or with fixed lots typed or picked in the lots box (the first tradable
// product's lot presets). The settings window owns it and creates it as its child. UI thread.

#include "platform/gui/Wnd.h"
#include "ui/RadioEx.h"
#include "ui/TradeCombobox.h"

#include <array>
#include <optional>

class CDlgTradeSetting2 final : public CWnd, private ITradeComboboxMessageHandler
{
public:
    static constexpr UINT kTemplateId = 1703;
    static constexpr UINT kLastLotsId = 4055;
    static constexpr UINT kFixedLotsId = 4056;
    static constexpr UINT kLotsBoxId = 4057;
    static constexpr UINT kRefusedLotsText = 11657;

    struct Values
    {
        bool fixedLots = false;
        double lots = 1.0;
    };

    CDlgTradeSetting2();
    ~CDlgTradeSetting2() override;
    CDlgTradeSetting2(const CDlgTradeSetting2&) = delete;
    CDlgTradeSetting2& operator=(const CDlgTradeSetting2&) = delete;

    // Creates the page as a hidden child of the window, with its controls.
    BOOL CreatePage(CWnd* parent);
    // Fixed lots: checks the fixed choice and shows the lots ("%.2f", the preset of that text when
    // the box lists one); otherwise checks the last-lots choice and leaves the box alone. Nothing
    // while the page does not exist.
    void SetValues(const Values& values);
    // The chosen pair; none when fixed lots are chosen and the box holds no lots above 0 (the
    // trader is told so).
    [[nodiscard]] std::optional<Values> GetValues() const;
    // The lot presets of the first tradable product, the third one selected.
    void FillLotPresets();
    void Choose(UINT id);
    [[nodiscard]] bool IsChecked(UINT id) const;
    [[nodiscard]] CTradeCombobox& LotsBox() { return m_lotsBox; }
    void ApplySkin();
    // The words painted beside a choice, in the interface language.
    [[nodiscard]] static CString ChoiceText(UINT id);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnComboChanged(UINT) override {}
    void OnComboKillFocus(UINT) override {}
    void LayoutItems();

    CRadioEx m_lastLots;
    CRadioEx m_fixedLots;
    CTradeCombobox m_lotsBox;
};
