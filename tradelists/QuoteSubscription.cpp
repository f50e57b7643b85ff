#include "tradelists/QuoteSubscription.h"

#include "marketdata/SubscribeSet.h"

namespace pxr9::tradelists {

void QuoteSubscription::Replace(std::vector<int> codeIds)
{
    if (codeIds == m_codes)
        return;
    // Without an owner mark: a list releases and takes its references on every change.
    m_set.Update(-1, false, CSubscribeSet::kNoOwner, m_codes);
    m_codes = std::move(codeIds);
    m_set.Update(+1, false, CSubscribeSet::kNoOwner, m_codes);
    if (m_send)
        m_send();
}

void QuoteSubscription::Release()
{
    if (m_codes.empty())
        return;
    Replace({});
}

} // namespace pxr9::tradelists
