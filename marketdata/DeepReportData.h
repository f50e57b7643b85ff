#pragma once
// CDeepReportData: the store the depth windows, the quick-trade cells and the trading session
// share. Its window list carries DN_TRADE_SYMBOLS (trade symbols or trade times changed); it holds
// the rise/fall colour flag and the codes the depth report treats specially. UI thread only.

#include "foundation/DataBase.h"
#include "platform/core/CString.h"

#include <vector>

class CDeepReportData final : public CDataBase
{
public:
    // The store, created on first use; DestroyInstance deletes it at exit.
    static CDeepReportData* GetInstance();
    static void DestroyInstance();
    ~CDeepReportData() = default;

    // 1 after construction; the quick-trade cells pick their colour pair from it.
    [[nodiscard]] int GetRiseFallColorFlag() const { return m_nRiseFallColor; }
    void SetRiseFallColorFlag(int flag) { m_nRiseFallColor = flag; }
    // "USDX" and "CLWTI", in this order.
    [[nodiscard]] const std::vector<CString>& GetSpecialCodes() const { return m_specialCodes; }
    [[nodiscard]] bool IsSpecialCode(const CString& code) const;

private:
    CDeepReportData() = default;

    int m_nRiseFallColor = 1;
    std::vector<CString> m_specialCodes{L"USDX", L"CLWTI"};
};
