#pragma once
// The live quotes one list of the positions panel keeps subscribed: one reference in the feed's
// subscription set for each of its rows' products (a product with two rows counts twice), and one
// for the product that converts such a row's profit into USD when its currencies name no USD. Each
// refresh releases the list's old references, takes the new ones and sends the subscription.
//
// The set belongs to the feed adapter, which an account switch deletes and the next login makes
// anew: the list keeps the set that holds its references only weakly, takes its next references in
// the set of the adapter in use, and releases nothing into a set that is gone (those references
// went with it). Plain logic, no window layer; UI thread.

#include <functional>
#include <memory>
#include <vector>

class CSubscribeSet;

namespace pxr9::tradelists {

class QuoteSubscription final
{
public:
    // The subscription set of the feed adapter in use.
    using FeedSet = std::function<std::shared_ptr<CSubscribeSet>()>;

    // `send` hands the set to the feed after a change.
    QuoteSubscription(FeedSet feedSet, std::function<void()> send)
        : m_feedSet(std::move(feedSet)), m_send(std::move(send))
    {
    }
    ~QuoteSubscription() { Release(); }
    QuoteSubscription(const QuoteSubscription&) = delete;
    QuoteSubscription& operator=(const QuoteSubscription&) = delete;

    // The list's rows now name these products' code ids.
    void Replace(std::vector<int> codeIds);
    // Lets go of every reference (the panel's lists were emptied or the panel closes).
    void Release();
    [[nodiscard]] const std::vector<int>& Codes() const { return m_codes; }

private:
    // Takes the references back from the set that holds them (exactly the codes taken, whatever
    // the rows' crosses are now); false when that set is gone.
    bool LetGo();
    void Send() const;

    FeedSet m_feedSet;
    std::function<void()> m_send;
    std::vector<int> m_codes;              // one code id per row
    std::vector<int> m_held;               // the codes referenced in m_heldIn: rows' and crosses'
    std::weak_ptr<CSubscribeSet> m_heldIn; // the set holding the references of m_held
};

} // namespace pxr9::tradelists
