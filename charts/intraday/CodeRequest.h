#pragma once
// The panels' and tick lists' market requests for one code.

namespace pxr9::intraday {

// Cancels the market interface's request `requestId` for the code, under the category the
// dictionary gives it; nothing for request id 0.
void CancelCodeRequest(int requestId, int codeId);

} // namespace pxr9::intraday
