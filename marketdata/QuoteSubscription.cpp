#include "marketdata/QuoteSubscription.h"

#include "marketdata/DataInterface.h"
#include "marketdata/SubscribeSet.h"
#include "marketdata/TradeSide.h"

#include <utility>

namespace pxr9::marketdata {

namespace {

// The codes followed by the cross code of each product whose profit converts through one, as the
// trade side names them now.
std::vector<int> WithCrossCodes(const std::vector<int>& codeIds)
{
    std::vector<int> held;
    for (const int codeId : codeIds)
        if (codeId > 0)
            held.push_back(codeId);
    for (const int codeId : codeIds) {
        const int cross = codeId > 0 ? GetTradeSide().GetSubscriptionCrossCode(codeId) : 0;
        if (cross > 0)
            held.push_back(cross);
    }
    return held;
}

} // namespace

QuoteSubscription::QuoteSubscription()
    : QuoteSubscription([] { return CDataInterface::GetInstance()->SharedSubscribeSet(); },
                        [] { CDataInterface::GetInstance()->SendSubscription(true); })
{
}

void QuoteSubscription::Replace(std::vector<int> codeIds)
{
    const std::shared_ptr<CSubscribeSet> current = m_feedSet();
    // A product's cross may be found after the product came: the codes to hold are worked out anew.
    std::vector<int> held = WithCrossCodes(codeIds);
    m_codes = std::move(codeIds);
    if (held == m_held && m_heldIn.lock() == current)
        return;
    LetGo();
    if (current) {
        // Without an owner mark: the owner releases and takes its references on every change. The
        // cross codes are counted here, not looked up again at release: the owner lets go of
        // exactly the codes it took.
        current->Update(+1, false, CSubscribeSet::kNoOwner, held);
        m_held = std::move(held);
        m_heldIn = current;
    }
    Send();
}

void QuoteSubscription::Release()
{
    m_codes.clear();
    if (m_held.empty())
        return;
    const bool released = LetGo();
    if (released)
        Send();
}

bool QuoteSubscription::LetGo()
{
    const std::vector<int> codes = std::exchange(m_held, {});
    const std::shared_ptr<CSubscribeSet> set = std::exchange(m_heldIn, {}).lock();
    if (!set)
        return false;
    set->Update(-1, false, CSubscribeSet::kNoOwner, codes);
    return true;
}

void QuoteSubscription::Send() const
{
    if (m_send)
        m_send();
}

} // namespace pxr9::marketdata
