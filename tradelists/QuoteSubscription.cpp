#include "tradelists/QuoteSubscription.h"

#include "marketdata/SubscribeSet.h"

#include <utility>

namespace pxr9::tradelists {

void QuoteSubscription::Replace(std::vector<int> codeIds)
{
    const std::shared_ptr<CSubscribeSet> current = m_feedSet();
    if (codeIds == m_codes && m_heldIn.lock() == current)
        return;
    LetGo();
    m_codes = std::move(codeIds);
    if (current) {
        // Without an owner mark: a list releases and takes its references on every change. With
        // the cross products: a row's profit converts at their live rate.
        current->Update(+1, true, CSubscribeSet::kNoOwner, m_codes);
        m_heldIn = current;
    }
    Send();
}

void QuoteSubscription::Release()
{
    if (m_codes.empty())
        return;
    const bool released = LetGo();
    m_codes.clear();
    if (released)
        Send();
}

bool QuoteSubscription::LetGo()
{
    const std::shared_ptr<CSubscribeSet> held = std::exchange(m_heldIn, {}).lock();
    if (!held)
        return false;
    held->Update(-1, true, CSubscribeSet::kNoOwner, m_codes);
    return true;
}

void QuoteSubscription::Send() const
{
    if (m_send)
        m_send();
}

} // namespace pxr9::tradelists
