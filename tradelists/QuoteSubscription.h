#pragma once
// The live quotes one list of the positions panel keeps subscribed: one reference in the feed's
// subscription set for each of its rows' products (a product with two rows counts twice). Each
// refresh releases the list's old references, takes the new ones and sends the subscription.
// Plain logic, no window layer; UI thread.

#include <functional>
#include <vector>

class CSubscribeSet;

namespace pxr9::tradelists {

class QuoteSubscription final
{
public:
    // `send` hands the set to the feed after a change.
    QuoteSubscription(CSubscribeSet& set, std::function<void()> send) : m_set(set), m_send(std::move(send)) {}
    ~QuoteSubscription() { Release(); }
    QuoteSubscription(const QuoteSubscription&) = delete;
    QuoteSubscription& operator=(const QuoteSubscription&) = delete;

    // The list's rows now name these products' code ids.
    void Replace(std::vector<int> codeIds);
    // Lets go of every reference (the panel's lists were emptied or the panel closes).
    void Release();
    [[nodiscard]] const std::vector<int>& Codes() const { return m_codes; }

private:
    CSubscribeSet& m_set;
    std::function<void()> m_send;
    std::vector<int> m_codes;
};

} // namespace pxr9::tradelists
