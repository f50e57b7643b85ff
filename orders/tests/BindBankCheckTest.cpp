// The order windows' bank-binding reminder: the open-API result a window receives is kept in the
// client, and a window shown while a result is there runs the prompt for the statuses whose
// reminder is due, closing itself when the binding is still pending. Driven on the flash-order
// popup (the order dialog holds the same check), with the prompt recorded.

#include "orders/BindBankCheck.h"
#include "orders/DlgFlashTradeShow.h"
#include "orders/tests/OrderEntryTestSupport.h"

#include "web/OpenApiClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::orders::testing {
namespace {

class RecordingPrompt final : public IBindBankPrompt
{
public:
    int ShowBindBankPrompt(CWnd* owner, int status, const CString&, std::function<void()>) override
    {
        shown.push_back({owner, status});
        return 1;
    }

    struct Shown
    {
        CWnd* owner;
        int status;
    };
    std::vector<Shown> shown;
};

class BindBankCheckTest : public OrderEntrySandbox
{
protected:
    void SetUp() override
    {
        SetBindBankPrompt(&m_prompt, [] {});
        ASSERT_TRUE(m_popup.CreateHidden(nullptr));
    }
    void TearDown() override
    {
        m_popup.DestroyWindow();
        SetBindBankPrompt(nullptr, {});
    }
    // The open-API result reaches the popup as the worker posts it.
    void Receive(int status)
    {
        m_popup.PostMessage(WM_OPENAPI_RESULT, static_cast<WPARAM>(status), 0);
        core::PumpMessages();
    }

    RecordingPrompt m_prompt;
    CDlgFlashTradeShow m_popup;
};

TEST_F(BindBankCheckTest, TheResultAWindowReceivesIsKeptInTheClient)
{
    Receive(web::kFailProposal);
    EXPECT_TRUE(web::COpenApiInterface::GetInstance().HasResult());
    EXPECT_EQ(web::COpenApiInterface::GetInstance().Status(), web::kFailProposal);
    Receive(web::kSuccessProposal);
    EXPECT_EQ(web::COpenApiInterface::GetInstance().Status(), web::kSuccessProposal);
}

TEST_F(BindBankCheckTest, ShowingTheWindowPromptsWhereTheReminderIsDueAndClosesItWhilePending)
{
    struct Case
    {
        const char* name;
        int status;
        bool prompted;
        bool stillShown;
    } const cases[] = {
        {"no binding proposal", web::kNoCommit, true, false},
        {"a failed proposal", web::kFailProposal, true, false},
        {"no proposal, young account", web::kNoCommitLessThreeDay, true, true},
        {"a new proposal, young account", web::kNewProposalLessThreeDay, false, true},
        {"bound", web::kSuccessProposal, false, true},
    };
    for (const Case& c : cases) {
        m_prompt.shown.clear();
        m_popup.ShowWindow(SW_HIDE);
        Receive(c.status);
        m_popup.ShowWindow(SW_SHOW);
        core::PumpMessages();
        ASSERT_EQ(m_prompt.shown.size(), c.prompted ? 1u : 0u) << c.name;
        if (c.prompted) {
            EXPECT_EQ(m_prompt.shown[0].status, c.status) << c.name;
            EXPECT_EQ(m_prompt.shown[0].owner, &m_popup) << c.name;
        }
        EXPECT_EQ(m_popup.IsWindowVisible() != FALSE, c.stillShown) << c.name;
    }
}

} // namespace
} // namespace pxr9::orders::testing
