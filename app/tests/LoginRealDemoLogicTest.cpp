// The real/demo switch's requests served by the login logic against the broker's web services over
// verified TLS: each answer reaches the asking window as the switch's own record under the
// switch's message, converted from the login logic's record, and a failure arrives as one.

#include "app/LoginRealDemoLogic.h"

#include "foundation/HttpTrust.h"
#include "foundation/KeySettings.h"
#include "testsupport/RecordingWindow.h"
#include "login/windows/DLgBindDemoAccount.h"
#include "login/windows/DlgConfirmPwd.h"
#include "testsupport/BindTestRig.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"
#include "trading/session/RealDemoRecords.h"

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

using namespace trading::session;

// A step of a modal loop: once the switch's password confirmation shows, keeps its prompt, types
// the demo password and confirms.
login::testing::ModalDriver::Step ConfirmsWithThePassword(CString& prompt)
{
    // The lambda writes through a reference to the caller's string, so that string has to outlive
    // the driver that runs the step. It returns false while the dialog cannot be found yet and
    // true once it has done its work.
    return [&prompt] {
        CDlgConfirmPwd* dialog = login::testing::ModalDriver::Find<CDlgConfirmPwd>();
        if (dialog == nullptr)
            return false;
        // The prompt is copied out while the dialog still exists; the caller compares it after the
        // modal call has returned.
        prompt = dialog->GetPrompt();
        dialog->PasswordEdit().SetWindowText(L"123456");
        // Posted, not sent, so the step returns first and the dialog's own message loop handles
        // the confirmation afterwards.
        dialog->PostMessage(login::BindDialogBase::WM_BIND_CONFIRM);
        return true;
    };
}

// Joins a local web service, a login logic pointed at it, the adapter under test and a window that
// records the posted results. Each test calls the adapter, then waits on the window for the
// message and its record.
class LoginRealDemoLogicTest : public ::testing::Test
{
protected:
    // The order matters: the service must be running before Base() can name its port, its
    // certificate file must be set before the first request, and the login logic must exist before
    // the adapter uses it.
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        options.accounts.signKey = "tst123";
        // The program's own keys (config/keys.ini beside the test program), as the terminal reads them.
        options.accounts.appKey = foundation::KeySettings::Read(L"app-key");
        options.accounts.loginLogicKey = foundation::KeySettings::Read(L"login-logic-key");
        // Longer than the 800 ms timeout given to the login logic below, so an answer held back
        // this long comes too late for it.
        options.slowDelay = std::chrono::milliseconds(1500);
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        // The services' certificate is issued under their own CA file, so verified TLS needs this
        // setting. It outlives the fixture's objects, which is why TearDown sets it back to empty.
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());

        login::LoginLogicSettings settings;
        settings.centre.centreUrl = Base();
        settings.centre.loginName = "pxr9";
        settings.centre.keyFile = m_services->CentreKeys().publicKeyFile.string();
        settings.phoneWebUrl = Base() + "/pages/phone";
        settings.timeout = std::chrono::milliseconds(800);
        m_logic = std::make_unique<login::CLoginLogic>(settings);
        // The adapter gets two callables instead of values: one yields the login logic by
        // reference, the other builds the settings from the current base address. Both capture the
        // fixture, so the adapter must not outlive it.
        m_adapter = std::make_unique<CLoginRealDemoLogic>([this]() -> login::CLoginLogic& { return *m_logic; },
                                                          [this] {
                                                              return LoginRealDemoSettings{9, Base()};
                                                          });
        // Calls that take no window of their own, such as NewDemoAccount and ConfirmPassword,
        // deliver their results to this one.
        m_adapter->InstallResultCallbacks(m_window.Handle());
    }
    void TearDown() override
    {
        // The adapter goes first because its callable dereferences m_logic. GoogleTest also runs
        // TearDown after a fatal failure in SetUp, where resetting a pointer that is still null
        // does nothing.
        m_adapter.reset();
        m_logic.reset();
        foundation::SetHttpCaFile({});
    }

    // Valid once the services have started, since the port is read from them on each call.
    [[nodiscard]] std::string Base() const { return "https://localhost:" + std::to_string(m_services->Port()); }

    // Declared first and so destroyed last: the web services keep their data in this folder and
    // are gone before it is removed.
    core::testing::TemporaryFolder m_data{"pxr9-realdemo-sim"};
    std::unique_ptr<sim::WebServices> m_services;
    std::unique_ptr<login::CLoginLogic> m_logic;
    std::unique_ptr<CLoginRealDemoLogic> m_adapter;
    login::testing::RecordingWindow m_window;
};

// One phone number is asked about three times, and the switch kind alone decides which message
// carries the answer. Real to demo gives 80001, demo to real gives 90001, and registering gives
// the real account with its agreed flag.
TEST_F(LoginRealDemoLogicTest, LookupsAnswerUnderTheSwitchsMessagesWithItsRecords)
{
    m_adapter->QueryBindAccount(L"13800000002", L"888888", kSwitchRealToDemo, m_window.Handle());
    const auto toDemo = m_window.WaitFor<BoundAccountResult>(WM_REAL2DEMO_RESULT);
    ASSERT_TRUE(toDemo);
    EXPECT_EQ(toDemo->failed, 0);
    EXPECT_EQ(toDemo->status, 3);
    EXPECT_EQ(toDemo->number, CString(L"80001"));
    EXPECT_EQ(toDemo->match, 1);
    EXPECT_GE(toDemo->errorNumber, 4100);
    EXPECT_LE(toDemo->errorNumber, 4114);

    m_adapter->QueryBindAccount(L"13800000002", L"888888", kSwitchDemoToReal, m_window.Handle());
    const auto toReal = m_window.WaitFor<BoundAccountResult>(WM_DEMO2REAL_RESULT);
    ASSERT_TRUE(toReal);
    EXPECT_EQ(toReal->status, 4);
    EXPECT_EQ(toReal->number, CString(L"90001"));

    m_adapter->QueryBindAccount(L"13800000002", L"888888", kSwitchRegisterReal, m_window.Handle());
    const auto list = m_window.WaitFor<BoundAccountResult>(WM_BINDACCOUNT_RESULT);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->agreed, 1);
    EXPECT_EQ(list->number, CString(L"90001"));

    // From here the service answers this path with a server error. The lookup still posts a full
    // record under the same message, so the asking window learns of the failure instead of waiting
    // on.
    m_services->Server().SetFault("/invokeApi/invoke", sim::WebFault::ServerError);
    m_adapter->QueryBindAccount(L"13800000002", L"888888", kSwitchRealToDemo, m_window.Handle());
    const auto failed = m_window.WaitFor<BoundAccountResult>(WM_REAL2DEMO_RESULT);
    ASSERT_TRUE(failed);
    // The field holds the HTTP status, not a plain flag: 0 for the successful lookup above, 500
    // here.
    EXPECT_EQ(failed->failed, 500);
    EXPECT_FALSE(failed->reply.IsEmpty()) << "the user text of the failed transfer";
}

// The stored login tells its environment as the login window writes it: 1 real, 0 demo.
TEST_F(LoginRealDemoLogicTest, TheStoredLoginNamesItsEnvironmentAsTheLoginWindowDoes)
{
    for (const bool real : {true, false}) {
        m_adapter->SetLoginInfo(CString(), L"90001", L"888888", real);
        EXPECT_EQ(m_logic->GetEnvironment(), real ? 1 : 0) << (real ? "real" : "demo");
        EXPECT_EQ(m_logic->GetAccount(), CString(L"90001"));
    }
}

// NewDemoAccount takes no window, so both answers arrive at the one given to
// InstallResultCallbacks.
TEST_F(LoginRealDemoLogicTest, ANewDemoAccountReachesTheInstalledWindow)
{
    m_adapter->SetLoginInfo(L"13800000000", L"90001", L"888888", true);
    m_adapter->NewDemoAccount(L"uuid-9-0", L"90001", L"13800000000");
    const auto created = m_window.WaitFor<NewDemoResult>(WM_NEWDEMO_RESULT);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->code, 0);
    // Just the prefix of the new account number is compared, and the password need only be
    // present.
    EXPECT_EQ(created->account.Left(3), CString(L"850"));
    EXPECT_FALSE(created->password.IsEmpty());

    m_adapter->NewDemoAccount(L"uuid-unknown", L"90001", L"13800000000");
    const auto refused = m_window.WaitFor<NewDemoResult>(WM_NEWDEMO_RESULT);
    ASSERT_TRUE(refused);
    // A refusal still carries a record, with a negative code and an empty account, unlike a failed
    // bind, which posts none.
    EXPECT_EQ(refused->code, -2);
    EXPECT_TRUE(refused->account.IsEmpty());
}

// The boolean argument picks the message: false answers under WM_BINDDEMO_RESULT, true under
// WM_BINDREAL_RESULT.
TEST_F(LoginRealDemoLogicTest, BindAnswersAreConvertedAndAFailedOneCarriesNoRecord)
{
    m_adapter->StartBindCustomer(L"80002", L"123456", false, m_window.Handle());
    const auto bound = m_window.WaitFor<BindResult>(WM_BINDDEMO_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_FALSE(bound->real);
    EXPECT_EQ(bound->account, CString(L"80002"));
    EXPECT_EQ(bound->password, CString(L"123456"));

    m_adapter->StartBindCustomer(L"90001", L"wrong", true, m_window.Handle());
    // Starts at 0 so that the two empty outcomes differ: a message without a record sets it to 1,
    // while a wait that ran out would leave it at 0.
    WPARAM failed = 0;
    EXPECT_FALSE(m_window.WaitFor<BindResult>(WM_BINDREAL_RESULT, &failed)) << "no record: the switch hides its wait";
    EXPECT_EQ(failed, 1u);
}

// The switch's password confirmation runs the binding dialog; its result reaches the switch as
// the switch's own record, and a cancelled dialog answers "not confirmed" with nothing posted.
TEST_F(LoginRealDemoLogicTest, TheConfirmationDialogBindsAndTheSwitchGetsItsOwnRecord)
{
    using login::testing::ModalDriver;
    CString prompt;
    // The driver must be in place before ConfirmPassword, which runs a modal loop and returns
    // after the dialog has closed.
    ModalDriver typing({ConfirmsWithThePassword(prompt)});
    EXPECT_EQ(m_adapter->ConfirmPassword(L"90001", L"80002", L"Enter the password of demo account 80002", 4100,
                                         BindConfirmation{false, false}),
              1);
    EXPECT_EQ(prompt, CString(L"Enter the password of demo account 80002"));
    // The return value 1 tells just that the user confirmed; the account and password come
    // separately, in the posted record.
    const auto bound = m_window.WaitFor<BindResult>(WM_BINDDEMO_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_FALSE(bound->real);
    EXPECT_EQ(bound->account, CString(L"80002"));
    EXPECT_EQ(bound->password, CString(L"123456"));

    ModalDriver cancelling({[] {
        CDlgConfirmPwd* dialog = ModalDriver::Find<CDlgConfirmPwd>();
        if (dialog == nullptr)
            return false;
        dialog->PostMessage(login::BindDialogBase::WM_BIND_CANCEL);
        return true;
    }});
    EXPECT_EQ(m_adapter->ConfirmPassword(L"90001", L"80002", L"?", 4100, BindConfirmation{false, true}), 0);
    // Both messages are checked, so a result posted under the wrong environment would be noticed
    // too.
    EXPECT_FALSE(m_window.HasReceived(WM_BINDDEMO_RESULT));
    EXPECT_FALSE(m_window.HasReceived(WM_BINDREAL_RESULT));
}

// The switch's demo accounts become the list dialog's rows; the chosen one, confirmed, reaches the
// switch as its own record.
TEST_F(LoginRealDemoLogicTest, TheDemoAccountChoiceBindsTheChosenAccountForTheSwitch)
{
    using login::testing::ModalDriver;
    int rows = 0;
    ModalDriver choosing({[&] {
                              CDLgBindDemoAccount* list = ModalDriver::Find<CDLgBindDemoAccount>();
                              if (list == nullptr)
                                  return false;
                              // Read inside the step, because the list is gone by the time
                              // ShowBindDemoAccounts returns.
                              rows = list->GetRowCount();
                              list->Row(1).SetCheck(TRUE); // the row checks itself, then tells the list
                              // Rows count from 0 in the order of the accounts passed in, so row 1
                              // is 80002, the account expected in the result.
                              list->SelectRow(1);
                              list->PostMessage(login::BindDialogBase::WM_BIND_CONFIRM);
                              return true;
                          },
                          [] {
                              // The second step serves the password confirmation that follows the
                              // choice in the list.
                              CDlgConfirmPwd* confirm = ModalDriver::Find<CDlgConfirmPwd>();
                              if (confirm == nullptr)
                                  return false;
                              confirm->PasswordEdit().SetWindowText(L"123456");
                              confirm->PostMessage(login::BindDialogBase::WM_BIND_CONFIRM);
                              return true;
                          }});
    m_adapter->ShowBindDemoAccounts({{L"80001", 0}, {L"80002", 0}}, L"90001", 4100);
    EXPECT_EQ(rows, 2);
    const auto bound = m_window.WaitFor<BindResult>(WM_BINDDEMO_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_FALSE(bound->real);
    EXPECT_EQ(bound->account, CString(L"80002"));
}

// A real account's phone with one demo account of its own, not yet bound: the switch to demo names
// that account, and the password confirmed for it binds it at the config centre, whose record then
// holds it as the phone's demo account.
TEST_F(LoginRealDemoLogicTest, ThePhonesOneUnboundDemoAccountIsTheOneTheSwitchBinds)
{
    m_adapter->QueryBindAccount(L"13800000006", L"888888", kSwitchRealToDemo, m_window.Handle());
    const auto toDemo = m_window.WaitFor<BoundAccountResult>(WM_REAL2DEMO_RESULT);
    ASSERT_TRUE(toDemo);
    EXPECT_EQ(toDemo->failed, 0);
    // These two checks are fatal because the rest of the test feeds the number into the
    // confirmation. Status 4 stands for the account before it is bound; the same query gives 3
    // afterwards.
    ASSERT_EQ(toDemo->status, 4);
    ASSERT_EQ(toDemo->number, CString(L"80003")) << "the switch confirms and binds the account it names";

    // The switch's confirmation of that account (its handling of status 4).
    using login::testing::ModalDriver;
    CString prompt;
    ModalDriver typing({ConfirmsWithThePassword(prompt)});
    EXPECT_EQ(m_adapter->ConfirmPassword(L"90001", toDemo->number, L"Enter the password of " + toDemo->number,
                                         toDemo->errorNumber, BindConfirmation{false, false}),
              1);
    // Find returns -1 when the text is absent, so any other value means the prompt names the
    // account.
    EXPECT_NE(prompt.Find(L"80003"), -1) << prompt.ToUtf8();
    const auto bound = m_window.WaitFor<BindResult>(WM_BINDDEMO_RESULT);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->account, CString(L"80003"));

    // Asking again shows that the bind changed the centre's record and not merely what was posted
    // to the window.
    m_adapter->QueryBindAccount(L"13800000006", L"888888", kSwitchRealToDemo, m_window.Handle());
    const auto after = m_window.WaitFor<BoundAccountResult>(WM_REAL2DEMO_RESULT);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 3) << "the centre holds the bound demo account";
    EXPECT_EQ(after->number, CString(L"80003"));
}

TEST_F(LoginRealDemoLogicTest, TheSignOnAndTheRealAccountPageQuery)
{
    const CString url = m_adapter->BuildConfigCenterUrl(L"90001", L"888888", true);
    // The path "/loginApi?" has 10 characters. With a five-digit port the base has 23, so the
    // first 33 characters are compared and the parameters after them are left open.
    EXPECT_EQ(url.Left(static_cast<int>(Base().size()) + 10), CString(Base() + "/loginApi?"));
    // The caller chooses both the message and the kind, and the kind comes back in WPARAM. That
    // differs from a bind result, where WPARAM marks a failure.
    m_adapter->StartConfigCenterLogin(url, m_window.Handle(), WM_CONFIGCENTER_REAL2DEMO, kSwitchRealToDemo);
    WPARAM kind = 0;
    const auto signedOn = m_window.WaitFor<ConfigCenterResult>(WM_CONFIGCENTER_REAL2DEMO, &kind);
    ASSERT_TRUE(signedOn);
    EXPECT_EQ(kind, static_cast<WPARAM>(kSwitchRealToDemo));
    EXPECT_EQ(signedOn->outcome, 200);
    // The outcome of 200 tells that the transfer worked; whether the sign-on succeeded stands in
    // the reply's own code field, so both are checked.
    EXPECT_NE(signedOn->reply.find(R"("code":"success")"), std::string::npos);

    const CString query = m_adapter->BuildAddInfoQuery(9, L"90001", L"13800000001", L"uuid-9-1");
    EXPECT_EQ(query.Left(7), CString(L"?login="));
    // The first argument decides whether there is a query at all: 9 gives one, 5 gives an empty
    // string.
    EXPECT_TRUE(m_adapter->BuildAddInfoQuery(5, L"90001", L"1", L"u").IsEmpty());
}

} // namespace
} // namespace pxr9::app
