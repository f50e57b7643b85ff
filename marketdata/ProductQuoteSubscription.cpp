/*
 * Keeps at most one product subscribed through CDataInterface: Follow moves the reference and
 * ignores code 0, so dropping it takes Release, which does nothing when none is held.
 */
#include "marketdata/ProductQuoteSubscription.h"

#include "marketdata/DataInterface.h"

namespace pxr9::marketdata {

void ProductQuoteSubscription::Follow(int codeId)
{
    if (codeId == 0 || codeId == m_codeId)
        return;
    CDataInterface::GetInstance()->ChangeSubscription(m_codeId, codeId, true);
    m_codeId = codeId;
}

void ProductQuoteSubscription::Release()
{
    if (m_codeId == 0)
        return;
    CDataInterface* data = CDataInterface::GetInstance();
    data->Unsubscribe(m_codeId, true);
    data->SendSubscription(true);
    m_codeId = 0;
}

} // namespace pxr9::marketdata
