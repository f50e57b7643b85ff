#pragma once
// The bank-binding prompt of the trade windows, recorded instead of run: the statuses it was
// shown for. The open-API client forgets its binding status when the recorder goes, so the tests
// after it start with none.

#include "orders/BindBankCheck.h"
#include "web/OpenApiClient.h"

#include <functional>
#include <vector>

namespace pxr9::orders::testing {

class RecordingBindPrompt final : public IBindBankPrompt
{
public:
    RecordingBindPrompt() { SetBindBankPrompt(this, {}); }
    ~RecordingBindPrompt()
    {
        SetBindBankPrompt(nullptr, {});
        web::COpenApiInterface::GetInstance().StoreResult(0);
    }
    RecordingBindPrompt(const RecordingBindPrompt&) = delete;
    RecordingBindPrompt& operator=(const RecordingBindPrompt&) = delete;

    int ShowBindBankPrompt(CWnd*, int status, const CString&, std::function<void()>) override
    {
        statuses.push_back(status);
        return 1;
    }

    std::vector<int> statuses;
};

} // namespace pxr9::orders::testing
