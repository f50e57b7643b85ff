#pragma once
// CKlineDlgCanUsedPeriod: chooses on which charts and periods a formula may be used: fourteen
// check boxes (tick chart, intraday chart, eleven K-line periods, any minutes, any days). The
// caller copies its 14 usable-period bytes in before DoModal and reads them back after IDOK; at
// least one box must stay ticked. Modal, UI thread.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"

#include <array>
#include <cstdint>

class CKlineDlgCanUsedPeriod final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 142;
    static constexpr int kPeriodCount = 14;
    // The check boxes in the order of the usable-period bytes.
    static constexpr std::array<UINT, kPeriodCount> kCheckIds{1031, 892,  1087, 895,  893, 887, 884,
                                                              871,  1115, 873,  1136, 881, 862, 1137};

    explicit CKlineDlgCanUsedPeriod(CWnd* parent = nullptr);

    // Takes byte i as check state i.
    void SetPeriodFlags(const std::uint8_t* flags);
    // Gives back the low byte of each check state.
    void GetPeriodFlags(std::uint8_t* flags) const;

    std::array<BOOL, kPeriodCount> m_checks{};

    [[nodiscard]] CButton& CheckBox(int index) { return m_boxes[static_cast<std::size_t>(index)]; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

private:
    std::array<CButton, kPeriodCount> m_boxes;
    CButton m_ok;
    CButton m_cancel;
};
