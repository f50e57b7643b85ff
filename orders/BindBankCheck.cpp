/*
 * Runs the bank-binding check for an order window. A result is stored in the shared open-API
 * client, showing the window posts a message to itself, and handling that message may start a new
 * check and run the prompt.
 */
#include "orders/BindBankCheck.h"

#include "foundation/RunLog.h"
#include "platform/gui/Wnd.h"
#include "web/OpenApiSettings.h"

namespace pxr9::orders {
namespace {

struct PromptSetting
{
    IBindBankPrompt* prompt = nullptr;
    std::function<void()> openCustomerCentre;
};

PromptSetting& Prompt()
{
    // One setting serves the order windows together. The prompt is a plain pointer that is not
    // owned here, so it must stay valid while it is set.
    static PromptSetting setting;
    return setting;
}

} // namespace

void SetBindBankPrompt(IBindBankPrompt* prompt, std::function<void()> openCustomerCentre)
{
    Prompt() = {prompt, std::move(openCustomerCentre)};
}

void BindBankCheck::OnResult(int status)
{
    web::COpenApiInterface::GetInstance().StoreResult(status);
    WriteRunLog(3, L"login OpenApiInterface nDataCode=%d, msg=%s", status, L"");
}

void BindBankCheck::OnShown()
{
    if (web::COpenApiInterface::GetInstance().HasResult())
        m_window.PostMessage(WM_OPENAPI_CHECK_BIND, 0, 0);
}

void BindBankCheck::OnCheckBind()
{
    web::COpenApiInterface& client = web::COpenApiInterface::GetInstance();
    const int status = client.Status();
    if (!web::IsBindBankReminderDue(status) || Prompt().prompt == nullptr)
        return;
    // The answer of the new check comes to this window.
    const web::OpenApiRequest request = web::LoginOpenApiRequest(m_window.GetSafeHwnd());
    client.StartCheck(request.baseUrl, request.companyId, request.login, request.signKey, request.window,
                      request.timeout);
    Prompt().prompt->ShowBindBankPrompt(&m_window, status, CString(), Prompt().openCustomerCentre);
    // The status is read again because the modal prompt may have run long enough for the new
    // check's answer to arrive.
    if (web::IsBindBankPending(client.Status()) && m_closeWindow)
        m_closeWindow();
}

} // namespace pxr9::orders
