#pragma once
// The symbol questions every order, quote and chart window asks of the trade store: digits, pip
// size, whether a symbol may be opened or closed now, trade mode, contract size, volume limits and
// profit. Names marked "translated" go through the store's alias map first. UI thread.

#include "marketdata/CodeInfo.h"
#include "trading/TradeProduct.h"

#include <string>
#include <vector>

class CTradeData;

// A symbol's trade information as the windows ask for it.
struct TradeSymbolInfo
{
    int digits = 2;
    int enabled = 0;   // 1 when the symbol may be shown for trading
    int tradeMode = 0; // 1 full, 3 close only; 404 unknown
    CString displayName;
    CString symbolName;
    CString askedName;
    int pipsRatio = 1;
};

// Reasons of the can-open checks besides the trade state byte.
inline constexpr int kRefuseNoProduct = 404;
inline constexpr int kRefuseOutsideValidity = 405;
inline constexpr int kRefuseOutsideTradeTime = 406;

namespace pxr9::trading {

class SymbolQueries final
{
public:
    explicit SymbolQueries(const CTradeData& store) : m_store(store) {}

    [[nodiscard]] int GetDigitsByName(const std::string& name) const; // translated
    [[nodiscard]] int GetDigits(int codeId) const;
    // Fills info for a quote code; true when the trade name's symbol information was found.
    bool GetSymbolInfo(int codeId, TradeSymbolInfo& info) const;
    // 1 when info was filled, 0 when the product exists without a symbol record.
    int GetSymbolInfoByName(TradeSymbolInfo& info, const CodeInfo* dictRecord, const std::string& name) const;
    [[nodiscard]] int GetTradeStatusByName(const std::string& name) const;              // translated
    int GetTradeModeByName(const std::string& name, int& enable, int& tradeMode) const; // translated
    [[nodiscard]] double GetContractSizeByName(const std::string& name) const;
    [[nodiscard]] static double GetPipSize(const TradeProduct* product);
    [[nodiscard]] double GetPipSizeByName(const std::string& name) const;
    [[nodiscard]] double GetPipFactorByName(const std::string& name) const;
    bool CanOpenByName(int* reason, const std::string& name) const; // translated
    bool CanOpen(int codeId, int* reason) const;
    [[nodiscard]] bool CanCloseByName(const std::string& name) const; // translated
    [[nodiscard]] int CountTradableProducts() const;
    void GetVolumeLimits(int codeId, double& minimum, double& maximum, std::vector<double>& figures) const;
    void CalcProfitByName(double& amount, int side, const std::string& name, double priceSide2,
                          double priceSide1) const;

private:
    [[nodiscard]] TradeProductPtr TranslatedProduct(const std::string& name) const;
    void FillByNameRules(TradeSymbolInfo& info, const CString& name) const;

    const CTradeData& m_store;
};

} // namespace pxr9::trading

// The digits a quote of the code is shown with.
[[nodiscard]] int GetDisplayDigits(int codeId);
// True when the dictionary knows the code as a trade symbol (kind byte 3).
[[nodiscard]] bool IsTradeCode(int codeId);
// The value with the digits' decimals and its last digit set to 0; with round-up the value is
// first moved up to the next step unless it already ends in 0.
void FormatPriceStep(CString& out, int digits, bool roundUp, double value);
// True once the symbol dictionary was applied since its last clear.
[[nodiscard]] bool IsDataHubLoaded();
