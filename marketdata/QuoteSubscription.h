#pragma once
// The live quotes one owner keeps subscribed: a list of the positions panel (one reference for each
// of its rows' products, a product with two rows counting twice), a trade dialog (the product it
// shows) or the trade store (the rate that converts USD into the account's currency). With each
// product whose currencies name no USD goes one reference to the product that converts its profit
// into USD (EURJPY's USDJPY), so its amounts are worked out at a live rate. Each change releases
// the owner's old references, takes the new ones and sends the subscription.
//
// The owner lets go of exactly the codes it took: the cross codes are remembered when they are
// taken, never looked up again at release (a product list reloaded or an account switched may name
// another cross by then).
//
// The set belongs to the feed adapter, which an account switch deletes and the next login makes
// anew: the owner keeps the set that holds its references only weakly, takes its next references in
// the set of the adapter in use, and releases nothing into a set that is gone (those references
// went with it). Plain logic, no window layer; UI thread.

#include <functional>
#include <memory>
#include <vector>

class CSubscribeSet;

namespace pxr9::marketdata {

class QuoteSubscription final
{
public:
    // The subscription set of the feed adapter in use.
    using FeedSet = std::function<std::shared_ptr<CSubscribeSet>()>;

    // References in the set of the feed adapter in use; a changed subscription is sent.
    QuoteSubscription();
    // `send` hands the set to the feed after a change.
    QuoteSubscription(FeedSet feedSet, std::function<void()> send)
        : m_feedSet(std::move(feedSet)), m_send(std::move(send))
    {
    }
    ~QuoteSubscription() { Release(); }
    QuoteSubscription(const QuoteSubscription&) = delete;
    QuoteSubscription& operator=(const QuoteSubscription&) = delete;

    // The owner now names these products' code ids (one per row of a list).
    void Replace(std::vector<int> codeIds);
    // The owner now shows the one product of this code id (0: none).
    void Follow(int codeId) { Replace(codeId != 0 ? std::vector<int>{codeId} : std::vector<int>{}); }
    // Lets go of every reference (the owner was emptied, hidden or ends).
    void Release();
    [[nodiscard]] const std::vector<int>& Codes() const { return m_codes; }

private:
    // Takes the references back from the set that holds them (exactly the codes taken, whatever
    // the products' crosses are now); false when that set is gone.
    bool LetGo();
    void Send() const;

    FeedSet m_feedSet;
    std::function<void()> m_send;
    std::vector<int> m_codes;              // the code ids the owner names
    std::vector<int> m_held;               // the codes referenced in m_heldIn: products' and crosses'
    std::weak_ptr<CSubscribeSet> m_heldIn; // the set holding the references of m_held
};

} // namespace pxr9::marketdata
