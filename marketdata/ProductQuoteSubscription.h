#pragma once
// The live quotes of one product a window or a store keeps: the owner follows the product's code
// from the moment it takes the product until it lets it go, so the product's price moves even when
// no other window shows that product (a trade dialog's product; the rate that converts USD into the
// account's currency). One reference in the feed's subscription set at a time, with one to the
// product that converts its profit into USD when its currencies name no USD (EURJPY's USDJPY), so
// its amounts are worked out at a live rate; a product change moves them, Release lets them go.
// UI thread.

namespace pxr9::marketdata {

class ProductQuoteSubscription final
{
public:
    ProductQuoteSubscription() = default;
    ProductQuoteSubscription(const ProductQuoteSubscription&) = delete;
    ProductQuoteSubscription& operator=(const ProductQuoteSubscription&) = delete;

    // The dialog now shows the product of this code id (0: none known); the reference moves from
    // the previous code and the feed is told.
    void Follow(int codeId);
    // The dialog was hidden: the reference goes and the feed is told.
    void Release();
    [[nodiscard]] int Code() const { return m_codeId; }

private:
    int m_codeId = 0; // the code whose quotes are subscribed; 0 none
};

} // namespace pxr9::marketdata
