#pragma once
// The per-user order defaults file UserData/<account>/OrderInfo.ini: one section per product (its
// trade name) with the last inputs of a market order ("Band" slippage, "Hands" lots, "nPips"
// points mode) and of a pending order ("ConPrice" always "0", "ConHands", "ConPips"). "0" means
// nothing is remembered. The account must be a safe folder name, else nothing is read or written.
// Also the rules that turn remembered texts into the dialog's starting inputs. UI thread.

#include "orders/OrderPriceChecks.h"
#include "platform/core/CString.h"

#include <array>
#include <string>

namespace pxr9::orders {

// One product's remembered inputs of one kind (market or pending).
struct OrderInfoValues
{
    CString first = L"0"; // market: the slippage; pending: the price
    CString lots = L"0";
    int byPoints = 0;
};

enum OrderInfoKind
{
    kMarketInfo = 0,
    kPendingInfo = 1,
};

class OrderInfoStore final
{
public:
    explicit OrderInfoStore(CString account) : m_account(std::move(account)) {}

    // Both kinds of the product, with the defaults for what the file lacks (nothing for an empty
    // product name).
    [[nodiscard]] std::array<OrderInfoValues, 2> Read(const std::string& product) const;
    // The three keys of one kind; nothing for an empty product name.
    void Write(const std::string& product, OrderInfoKind kind, const OrderInfoValues& values) const;

private:
    [[nodiscard]] CString File() const;

    CString m_account;
};

// The slippage a market order starts with: the remembered one, or the product's largest when none
// is remembered or the remembered one exceeds it.
[[nodiscard]] int StartingSlippage(const CString& remembered, int maxSlippage);

// The lots an order starts with: the remembered lots within the product's limits; without them the
// smallest of the five quick-lot presets (unused ones count as 0) raised to the product's minimum;
// never 0: without a usable minimum the product's last traded lots (`lastLots`), else 1.
[[nodiscard]] double StartingLots(const CString& remembered, const ProductFigures& figures,
                                  const std::array<double, 5>& quickLots, double lastLots);

} // namespace pxr9::orders
