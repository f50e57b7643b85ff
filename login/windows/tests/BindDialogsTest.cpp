// The binding dialogs against the broker's web services: a binding that succeeds hands one record
// to the result window and ends the dialog; a wrong password, an empty one and a time-out are
// shown in the dialog's status line with the dialog still usable; the account combinations that
// chain bind the real account and then the demo account with the same password.

#include "testsupport/RecordingWindow.h"
#include "login/windows/DLgBindDemoAccount.h"
#include "login/windows/DlgBindRealAccount.h"
#include "login/windows/DlgConfirmPwd.h"
#include "testsupport/BindTestRig.h"
#include "outside/glossa/TextRes.h"

#include <gtest/gtest.h>

namespace pxr9::login {
namespace {

using testing::kPairedDemo;
using testing::kPairedPassword;
using testing::kPairedReal;
using testing::ModalDriver;
using testing::PumpUntil;

// Drives each binding dialog the way a user would and watches two places for the outcome: the
// dialog's own status text and the messages that reach a recording window standing in for the
// caller. A test fills in the accounts, creates and shows the dialog, posts the confirm message,
// and then pumps messages until a status text or a result record turns up. Confirming only queues
// work, so a check made without that wait would see the state before the attempt. The simulated
// services and the recording window belong to the fixture and are shared by the dialogs of one
// test.
CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

// GoogleTest builds a new fixture object for each test, so the recording window starts empty and a
// check that a message was not received speaks for the running test alone.
class BindDialogs : public ::testing::Test
{
protected:
    // The text table is a singleton whose language outlives a test; the prompts below are compared
    // with Chinese literals and need it set first.
    void SetUp() override { CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese); }

    // Types the password and presses the confirm button as a user does.
    static void Confirm(PasswordBindDialog& dialog, const CString& password)
    {
        // SetWindowText replaces what an earlier attempt left in the box, so the same dialog can
        // be confirmed again.
        dialog.PasswordEdit().SetWindowText(password);
        // Posted, not sent: the call returns before the dialog has looked at the password, and the
        // caller must pump messages to see the outcome.
        dialog.PostMessage(BindDialogBase::WM_BIND_CONFIRM);
    }
    // Runs the dialog modeless with the recording window as its result window.
    template <class Dialog>
    void Open(Dialog& dialog)
    {
        // The result window is set before the window exists, so it is in place by the time a
        // confirmation can be handled.
        dialog.SetResultWindow(m_parent.Handle());
        ASSERT_TRUE(dialog.Create(Dialog::kTemplateId));
        dialog.ShowWindow(SW_SHOW);
        core::PumpMessages(); // the posted first layout
    }
    // Judges by visibility, which works because Open has shown the dialog first; a dialog that was
    // not shown yet would also count as ended.
    static bool Ended(CDialog& dialog) { return !dialog.IsWindowVisible(); }

    // The dialogs are locals of the test bodies and are destroyed before these two members, whose
    // services and window handle they use.
    testing::BindServices m_rig;
    testing::RecordingWindow m_parent;
};

TEST_F(BindDialogs, ASuccessfulBindingHandsTheRecordOnOnceAndEndsTheDialog)
{
    CDlgConfirmPwd dialog(nullptr, m_rig.Logic());
    dialog.SetRealAccount(L"90001");
    dialog.SetDemoAccount(L"80002");
    // Both accounts are set; with kind 2 the prompt names the demo account, 80002.
    dialog.SetPromptKind(2);
    Open(dialog);
    EXPECT_EQ(dialog.GetPrompt(), CString(L"请输入模拟账户80002的密码"));

    Confirm(dialog, L"  123456 ");
    // WaitFor takes the message out of the record, which is why HasReceived below can tell whether
    // a second one came.
    const auto bound = m_parent.WaitFor<BindCustomerResult>(WM_BIND_DEMO_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->customerNumber, "80002");
    EXPECT_FALSE(bound->real);
    EXPECT_EQ(bound->password, "123456") << "the spaces at both ends are not part of the password";
    EXPECT_TRUE(Ended(dialog));
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_DEMO_RESULT)) << "the result reaches the parent once";
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_REAL_RESULT));
}

TEST_F(BindDialogs, AWrongPasswordIsShownInTheStatusLineAndTheDialogStaysUsable)
{
    CDlgBindRealAccount dialog(nullptr, m_rig.Logic());
    dialog.m_strRealAccount = L"90001";
    dialog.m_strDemoAccount = L"80001";
    dialog.FormatPrompt();
    Open(dialog);
    EXPECT_EQ(dialog.GetPrompt(), CString(L"请输入真实账户90001的密码"));

    Confirm(dialog, L"wrong");
    ASSERT_TRUE(PumpUntil([&] { return !dialog.GetStatusText().IsEmpty(); }));
    EXPECT_EQ(dialog.GetStatusText(), FormatErrorCode("RA0003", "account or password wrong"));
    // Reads the control as well as the accessor, so a text that was stored but not displayed would
    // fail.
    CString shown;
    dialog.StatusLine().GetWindowText(shown);
    EXPECT_EQ(shown, dialog.GetStatusText());
    EXPECT_FALSE(Ended(dialog));
    int start = -1;
    int end = -1;
    // The selection runs from 0 to 5 because "wrong" has five characters; the next key typed would
    // replace it whole.
    dialog.PasswordEdit().GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5) << "the typed password is selected for another try";
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_REAL_RESULT));

    // No messages are pumped before the next check, so the status line has to be cleared while the
    // text is being changed.
    dialog.PasswordEdit().SetWindowText(L"8");
    EXPECT_TRUE(dialog.GetStatusText().IsEmpty()) << "typing clears the status line";
    Confirm(dialog, L"888888");
    const auto bound = m_parent.WaitFor<BindCustomerResult>(WM_BIND_REAL_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->customerNumber, "90001");
    EXPECT_TRUE(bound->real);
    EXPECT_TRUE(Ended(dialog));
}

TEST_F(BindDialogs, AnEmptyPasswordIsRefusedBeforeAnythingIsSent)
{
    // Four spaces must be treated like no input, since the spaces at both ends are cut off before
    // the password is judged.
    for (const wchar_t* typed : {L"", L"    "}) {
        // A new dialog for each input starts with an empty status line; a refusal left from the
        // first round would end the wait of the second at once.
        CDlgConfirmPwd dialog(nullptr, m_rig.Logic());
        dialog.SetRealAccount(L"90001");
        dialog.SetDemoAccount(L"80002");
        Open(dialog);
        Confirm(dialog, typed);
        ASSERT_TRUE(PumpUntil([&] { return !dialog.GetStatusText().IsEmpty(); }));
        EXPECT_EQ(dialog.GetStatusText(), Text(16416)) << "typed \"" << CString(typed).ToUtf8() << "\"";
        EXPECT_FALSE(Ended(dialog));
    }
}

TEST_F(BindDialogs, ATimeOutIsShownInTheStatusLine)
{
    // The fault has to be in place before the confirmation is posted, and it stays until it is set
    // back to None below.
    m_rig.Services().Server().SetFault("/invokeApi/invoke", sim::WebFault::Slow);
    CDlgConfirmPwd dialog(nullptr, m_rig.Logic());
    dialog.SetRealAccount(L"90001");
    dialog.SetDemoAccount(L"80002");
    Open(dialog);
    Confirm(dialog, L"123456");
    ASSERT_TRUE(PumpUntil([&] { return !dialog.GetStatusText().IsEmpty(); }));
    EXPECT_EQ(dialog.GetStatusText(), Text(13583));
    EXPECT_FALSE(Ended(dialog));

    m_rig.Services().Server().SetFault("/invokeApi/invoke", sim::WebFault::None);
    Confirm(dialog, L"123456");
    EXPECT_TRUE(m_parent.WaitFor<BindCustomerResult>(WM_BIND_DEMO_RESULT)) << "the dialog is still usable";
}

// The combinations that bind the real account and then the demo account with the same password:
// only the demo binding's success ends the dialog, reported as the flags ask.
TEST_F(BindDialogs, ChainedCombinationsBindTheRealAccountThenTheDemoAccount)
{
    struct Case
    {
        const char* name;
        int combination;
        int reportReal;
        UINT message; // under which the result reaches the parent
        const char* account;
    };
    // The message and the record are checked separately: in the 4110 case the result comes under
    // WM_BIND_DEMO_RESULT, yet its record names the real account 90009 and has real set.
    for (const Case& chained : {Case{"4103, demo reported", 4103, 0, WM_BIND_DEMO_RESULT, "80009"},
                                Case{"4110, real reported", 4110, 1, WM_BIND_DEMO_RESULT, "90009"},
                                Case{"4102, demo reported", 4102, 0, WM_BIND_DEMO_RESULT, "80009"}}) {
        SCOPED_TRACE(chained.name);
        CDlgConfirmPwd dialog(nullptr, m_rig.Logic());
        dialog.SetRealAccount(kPairedReal);
        dialog.SetDemoAccount(kPairedDemo);
        dialog.m_nStatusCode = chained.combination;
        dialog.m_bReportReal = chained.reportReal;
        Open(dialog);
        Confirm(dialog, kPairedPassword);
        // The recording window serves all three rounds; as the message is taken out here, the next
        // round waits for its own.
        const auto bound = m_parent.WaitFor<BindCustomerResult>(chained.message);
        ASSERT_TRUE(bound);
        EXPECT_EQ(bound->customerNumber, chained.account);
        EXPECT_EQ(bound->real, chained.reportReal != 0);
        EXPECT_FALSE(m_parent.HasReceived(WM_BIND_REAL_RESULT)) << "the real binding alone reaches nobody";
        EXPECT_TRUE(Ended(dialog));
    }
}

TEST_F(BindDialogs, AFailedSecondBindingOfAChainKeepsTheDialogOpen)
{
    // The real account takes the password, the demo account refuses it.
    CDlgBindRealAccount dialog(nullptr, m_rig.Logic());
    dialog.m_strRealAccount = L"90001";
    dialog.m_strDemoAccount = L"80001";
    // The password 888888 is right for 90001, so the first step passes and the refusal shown comes
    // from the second step, for 80001.
    dialog.m_nStatusCode = 4103;
    Open(dialog);
    Confirm(dialog, L"888888");
    ASSERT_TRUE(PumpUntil([&] { return !dialog.GetStatusText().IsEmpty(); }));
    EXPECT_EQ(dialog.GetStatusText(), FormatErrorCode("RA0003", "account or password wrong"));
    EXPECT_FALSE(Ended(dialog));
    // Neither message may arrive: the first binding's success is not reported when the second
    // fails.
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_REAL_RESULT));
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_DEMO_RESULT));

    // With the paired customer both bindings succeed; the switch is to the real account.
    CDlgBindRealAccount paired(nullptr, m_rig.Logic());
    paired.m_strRealAccount = kPairedReal;
    paired.m_strDemoAccount = kPairedDemo;
    // The same 4110 in this dialog reports under WM_BIND_REAL_RESULT, unlike in CDlgConfirmPwd
    // above.
    paired.m_nStatusCode = 4110;
    Open(paired);
    Confirm(paired, kPairedPassword);
    const auto bound = m_parent.WaitFor<BindCustomerResult>(WM_BIND_REAL_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->customerNumber, "90009");
    EXPECT_TRUE(bound->real);
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_DEMO_RESULT));
}

// Fills in the customer number alone and keeps the order given, so the first number belongs to row
// 0.
std::vector<PhoneAccountRecord> DemoAccounts(std::initializer_list<const char*> numbers)
{
    std::vector<PhoneAccountRecord> accounts;
    for (const char* number : numbers) {
        PhoneAccountRecord account;
        account.customerNumber = number;
        accounts.push_back(account);
    }
    return accounts;
}

TEST_F(BindDialogs, TheDemoListSizesItselfForItsRowsAndKeepsOneRowChecked)
{
    CDLgBindDemoAccount dialog(nullptr, m_rig.Logic());
    dialog.SetAccountList(DemoAccounts({"80001", "80002", "80003"}));
    Open(dialog);
    CRect window;
    dialog.GetWindowRect(&window);
    // The height follows the rows: 3 rows of 30 plus 130 gives 220, the same sum as for the ten
    // rows below.
    EXPECT_EQ(window.Size(), CSize(350, 220));
    ASSERT_EQ(dialog.GetRowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        CRect rect;
        dialog.Row(row).GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        // Rows follow each other without a gap: tops at 50, 80 and 110.
        EXPECT_EQ(rect.top, 50 + 30 * row);
        EXPECT_EQ(rect.Size(), CSize(130, 30));
    }

    // Goes straight to the row, with the point in the row's own coordinates; the pumping after it
    // lets the dialog handle what the click posted.
    dialog.Row(1).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    core::PumpMessages();
    dialog.Row(2).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    core::PumpMessages();
    EXPECT_FALSE(dialog.Row(0).GetCheck());
    EXPECT_FALSE(dialog.Row(1).GetCheck());
    EXPECT_TRUE(dialog.Row(2).GetCheck());

    CDLgBindDemoAccount many(nullptr, m_rig.Logic());
    // Twelve accounts, two more than the list shows, so the height must stop at 430 rather than
    // grow to 490.
    many.SetAccountList(DemoAccounts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    Open(many);
    EXPECT_EQ(many.GetRowCount(), 10) << "ten rows at most";
    many.GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 30 * 10 + 130);
}

TEST_F(BindDialogs, TheChosenDemoAccountIsConfirmedAndItsResultPassedOnOnce)
{
    CDLgBindDemoAccount dialog(nullptr, m_rig.Logic());
    dialog.SetAccountList(DemoAccounts({"80001", "80002"}));
    dialog.m_strRealAccount = L"90001";
    Open(dialog);

    dialog.PostMessage(BindDialogBase::WM_BIND_CONFIRM);
    core::PumpMessages();
    EXPECT_EQ(ModalDriver::Find<CDlgConfirmPwd>(), nullptr) << "no row chosen: nothing happens";

    dialog.Row(1).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    CString asked;
    // The driver must exist before the confirmation is sent, because that call does not return
    // while the modal dialog is open. A step that returns false is tried again; true moves on to
    // the next step.
    ModalDriver driver({[&] {
                            CDlgConfirmPwd* confirm = ModalDriver::Find<CDlgConfirmPwd>();
                            if (confirm == nullptr)
                                return false;
                            // Copied now, since the confirmation dialog is gone when the prompt is
                            // compared.
                            asked = confirm->GetPrompt();
                            Confirm(*confirm, L"wrong");
                            return true;
                        },
                        [&] {
                            CDlgConfirmPwd* confirm = ModalDriver::Find<CDlgConfirmPwd>();
                            // Waits for the refusal of the first password, so the second one is
                            // not typed while the first is still being checked.
                            if (confirm == nullptr || confirm->GetStatusText().IsEmpty())
                                return false;
                            Confirm(*confirm, L"123456");
                            return true;
                        }});
    dialog.SendMessage(BindDialogBase::WM_BIND_CONFIRM); // runs the confirmation modally
    EXPECT_TRUE(driver.Finished()) << "the wrong password left the confirmation open for another try";
    EXPECT_EQ(asked, CString(L"请输入模拟账户80002的密码"));
    const auto bound = m_parent.WaitFor<BindCustomerResult>(WM_BIND_DEMO_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->customerNumber, "80002");
    EXPECT_TRUE(Ended(dialog));
    EXPECT_FALSE(m_parent.HasReceived(WM_BIND_DEMO_RESULT)) << "passed on once";
}

} // namespace
} // namespace pxr9::login
