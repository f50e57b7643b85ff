/*
 * Looks up the code's dictionary entry first, because the market interface's cancel call needs the
 * category key beside the request id.
 */
#include "charts/intraday/CodeRequest.h"

#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"

namespace pxr9::intraday {

void CancelCodeRequest(int requestId, int codeId)
{
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(codeId, code);
    CancelDataRequest(requestId, code.CategoryKey(), codeId);
}

} // namespace pxr9::intraday
