#pragma once
// The two per-user ini files of trade preferences: UserData/<account>/TradeSetting.ini (trade and
// close mode, volume preferences) and the keys of UserData/<account>/OrderInfo.ini that the trade
// store writes (flash-order lots, digits and pips of each symbol). The account comes from the
// configuration; an account that is not a safe folder name reads as "no file" and writes nothing.

#include "outside/qkconnect/SymbolRecords.h"
#include "platform/core/CString.h"

#include <vector>

// The five trade settings (all 0 until loaded).
struct TradeSettings
{
    int tradeMode = 0;
    int closeMode = 0;
    bool constVolumeOn = false;
    double constVolume = 0;
    double lastVolume = 0;
};

// What a login without a settings file starts with: clicks open the order window, positions close
// through the close window, new orders start with the last traded lots, and both lot fields hold
// one lot (never 0, which no order window could send).
inline constexpr TradeSettings kDefaultTradeSettings{0, 0, false, 1.0, 1.0};

namespace pxr9::trading {

// The order defaults OrderInfo.ini keeps of one symbol, under its source code.
struct OrderDigits
{
    CString product;
    int digits = 0;
    int pips = 0;
};

[[nodiscard]] OrderDigits OrderDigitsOf(const PXR9_DATA_SYMBOL& symbol);

class TradeSettingFiles final
{
public:
    explicit TradeSettingFiles(CString account) : m_account(std::move(account)) {}

    // Zeroes the settings, then reads them; false when the file does not exist.
    bool LoadTradeSetting(TradeSettings& settings) const;
    void SaveTradeSetting(const TradeSettings& settings) const;
    // [product] Hands = lots ("%.2f"); nothing for an empty product.
    void SaveOrderHands(double lots, const CString& product) const;
    // [product] Band = the allowed slippage of the last flash order ("%d"); nothing for an empty
    // product.
    void SaveOrderBand(int range, const CString& product) const;
    // [product] Digit and Pips of each product (an empty product is left out), with one write of
    // the file: a list of thousands of symbols is saved at once.
    void SaveOrderDigits(const std::vector<OrderDigits>& products) const;
    // Digit (default 0) and Pips (default -1) of the product; true when Pips was found. False,
    // outputs unchanged, without the file.
    bool GetOrderDigits(const CString& product, int& digits, int& pips) const;

private:
    [[nodiscard]] CString UserFile(const wchar_t* fileName) const;

    CString m_account;
};

} // namespace pxr9::trading
