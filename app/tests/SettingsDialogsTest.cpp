// The hot-key dialog and the system settings dialog: what they show, the key checks, and that
// nothing is stored before OK but the autorun setting, which follows the desktop's entry; OK stores
// everything and a failed autorun entry is reported.

#include "app/DlgHotKey.h"
#include "app/DlgSysSetting.h"
#include "testsupport/ModalDriver.h"
#include "trading/session/DlgSetWeb.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/SysSetting.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Profile.h"
#include "platform/gui/MessagePump.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

// These tests drive the two settings dialogs through their own controls and compare what the
// configuration, the ini files and the recorded callbacks hold before and after an edit is stored.
// Most dialogs are created without a modal loop, so a test can edit, call SaveKeys or Apply itself
// and look at the result. The tests that need DoModal or a nested dialog queue their steps in a
// ModalDriver first. The autorun entry is replaced by a pair of callables, one that reads it and
// one that writes it, set before the dialog is created. SetUp and TearDown build and release the
// shared singletons around each test.
class SettingsDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        // The account decides where the user's own settings are kept: the tests below look for
        // them in UserData/80001/setting.ini.
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        CConfig::GetInstance()->LoadHotKeys();
        CLangPublic::GetInstance()->SetLanguage(0);
    }

    void TearDown() override
    {
        // The singletons belong to the process and not to the fixture, so they are released here;
        // otherwise the edited keys and the chosen language would reach the next test.
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    // Reads the stored key from the configuration, not from the grid, so a test can tell an edit
    // that is only on screen from one that was saved. The "(none)" result marks an unknown id,
    // which keeps it apart from a command whose key is empty.
    [[nodiscard]] static CString KeyOf(int id)
    {
        for (const std::shared_ptr<HotKeyRecord>& record : CConfig::GetInstance()->GetHotKeyList())
            if (record->nId == id)
                return record->GetKeys();
        return L"(none)";
    }

    // Finds a command by the record pointer kept as item data in column 0, so the tests do not
    // depend on the order of the list. The search starts at 1 because row 0 is the heading; -1
    // means that no row carries the id.
    [[nodiscard]] static int RowOf(CDlgHotKey& dialog, int id)
    {
        for (int row = 1; row < dialog.Grid().GetRowCount(); ++row)
            if (reinterpret_cast<HotKeyRecord*>(dialog.Grid().GetItemData(row, 0))->nId == id)
                return row;
        return -1;
    }

    // The user typed `text` into the row's key cell: the grid keeps it and asks the dialog.
    static LRESULT Type(CDlgHotKey& dialog, int row, const CString& text)
    {
        // The old text is read first because OnEndLabelEdit gets only the row and column, so the
        // new text has to be in the cell before the call.
        const CString old = dialog.Grid().GetItemText(row, 1);
        dialog.Grid().SetItemText(row, 1, text);
        const LRESULT result = dialog.OnEndLabelEdit(row, 1);
        // A result other than 0 refuses the edit, and the helper puts the old text back in the
        // grid's place. After an accepted edit the cell is left alone, since the dialog may have
        // rewritten it.
        if (result != 0)
            dialog.Grid().SetItemText(row, 1, old);
        return result;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the configuration is
    // opened and released while the folder object exists.
    testing::ShellTestFolder folder_{"pxr9-settings"};
    // Text ids of the refused edits in the order they came; it fills only in a test that installs
    // the refusal sink.
    std::vector<UINT> refusals;
};

TEST_F(SettingsDialogsTest, TheHotKeyDialogListsEveryKeyAndChecksEachEdit)
{
    CDlgHotKey dialog(nullptr);
    dialog.SetRefusalSink([this](UINT text) { refusals.push_back(text); });
    ASSERT_TRUE(dialog.Create(CDlgHotKey::kTemplateId, nullptr));
    const auto list = CConfig::GetInstance()->GetHotKeyList();
    // One row more than there are hot keys: the heading.
    ASSERT_EQ(static_cast<int>(list.size()) + 1, dialog.Grid().GetRowCount());
    const int settings = RowOf(dialog, 16);
    const int account = RowOf(dialog, 38);
    ASSERT_GT(settings, 0);
    EXPECT_EQ(CString(L"CTRL+O"), dialog.Grid().GetItemText(settings, 1));

    // An accepted key is stored in one spelling: the spaces go and the letters become capitals, so
    // "ctrl + p" shows as "CTRL+P". That is also why "ctrl+p" on the next command counts as the
    // same key.
    EXPECT_EQ(0, Type(dialog, settings, L"ctrl + p"));
    EXPECT_EQ(CString(L"CTRL+P"), dialog.Grid().GetItemText(settings, 1));
    EXPECT_EQ(-1, Type(dialog, account, L"ctrl+p")); // now the settings' key
    EXPECT_EQ(-1, Type(dialog, account, L"HOME"));
    EXPECT_EQ(-1, Type(dialog, account, CString(L' ', 45)));
    // The key already taken gives 26240; HOME and the 45 spaces give 19576 each. A cell of blanks
    // is thus refused, while the empty text further down is accepted as "no key".
    EXPECT_EQ((std::vector<UINT>{26240, 19576, 19576}), refusals);
    EXPECT_EQ(CString(L"F12"), dialog.Grid().GetItemText(account, 1));
    // This refusal returns -1 without a call to the sink, which is why the count is still 3 at the
    // end of the edits.
    EXPECT_EQ(-1, dialog.OnEndLabelEdit(account, 0)) << "the command column is never edited";

    // Two commands may be without a key at the same time.
    EXPECT_EQ(0, Type(dialog, settings, CString()));
    EXPECT_EQ(0, Type(dialog, account, CString()));
    EXPECT_EQ(3u, refusals.size());

    // Nothing reached the configuration before OK.
    EXPECT_EQ(CString(L"CTRL+O"), KeyOf(16));
    EXPECT_EQ(CString(L"F12"), KeyOf(38));
    dialog.DestroyWindow();
    EXPECT_EQ(CString(L"CTRL+O"), KeyOf(16)) << "closing without OK keeps every key";
}

// Calls SaveKeys directly in place of a press on OK. The two edits cover a changed key and a
// removed one.
TEST_F(SettingsDialogsTest, OkWritesTheEditedKeysIntoTheConfiguration)
{
    CDlgHotKey dialog(nullptr);
    ASSERT_TRUE(dialog.Create(CDlgHotKey::kTemplateId, nullptr));
    ASSERT_EQ(0, Type(dialog, RowOf(dialog, 16), L"shift+f12"));
    ASSERT_EQ(0, Type(dialog, RowOf(dialog, 38), CString()));
    dialog.SaveKeys();
    EXPECT_EQ(CString(L"SHIFT+F12"), KeyOf(16));
    // A removed key is stored as an empty text and its record stays in the list; if the record
    // were gone, KeyOf would return "(none)".
    EXPECT_EQ(CString(), KeyOf(38));
    // The lookup also works the other way, from the stored spelling of the key back to the
    // command's id.
    EXPECT_EQ(16, CConfig::GetInstance()->FindHotKeyCommand(L"SHIFT+F12"));
    dialog.DestroyWindow();
}

// The first half checks how the path is put together: the base name, then the language's ending,
// then "_white" for the second argument, so (2, true) gives hotkeyhelppage_en_white.html. The
// second half opens the dialog and follows the page until its text can be read.
TEST_F(SettingsDialogsTest, TheHelpTabShowsThePageOfTheLanguage)
{
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage.html"), CDlgHotKey::HelpPagePath(0, false));
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage_tr.html"), CDlgHotKey::HelpPagePath(1, false));
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage_en.html"), CDlgHotKey::HelpPagePath(2, false));
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage_vi.html"), CDlgHotKey::HelpPagePath(3, false));
    // A language number without a page of its own falls back to the page without an ending.
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage.html"), CDlgHotKey::HelpPagePath(7, false));
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage_white.html"), CDlgHotKey::HelpPagePath(0, true));
    EXPECT_EQ(CString(L"htmlpage/hotkeyhelppage_en_white.html"), CDlgHotKey::HelpPagePath(2, true));

    // The language is chosen before the dialog is created, as the view is expected to load the
    // "_en" page from the start.
    CLangPublic::GetInstance()->SetLanguage(2);
    CDlgHotKey dialog(nullptr);
    ASSERT_TRUE(dialog.Create(CDlgHotKey::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CCjrlView& help = dialog.HelpView();
    ASSERT_NE(help.GetSafeHwnd(), nullptr) << "the help view took its placeholder's place";
    EXPECT_EQ(dialog.GetDlgItem(CDlgHotKey::kHelpId), &help);
    // The page loads asynchronously, so the address is polled for up to 20 seconds. Only the last
    // 22 characters are compared, the length of "hotkeyhelppage_en.html", which leaves the folder
    // in front out of the check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.GetLocationURL().Right(22) == L"hotkeyhelppage_en.html"; }, 20000))
        << help.GetLocationURL().ToUtf8();
    EXPECT_FALSE(help.IsWindowVisible()) << "the list tab shows first";

    // The help tab's header, clicked as the user does.
    const CPoint header = dialog.TabHeader(CDlgHotKey::kTabHelp).CenterPoint();
    // The pointer moves onto the header before the button is released there; no button-down
    // message is sent, and the tab is still expected to change.
    dialog.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(header.x, header.y));
    dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(header.x, header.y));
    EXPECT_EQ(dialog.CurrentTab(), CDlgHotKey::kTabHelp);
    EXPECT_TRUE(help.IsWindowVisible());
    EXPECT_FALSE(dialog.Grid().IsWindowVisible());
    auto* web = qobject_cast<QWebEngineView*>(help.GetWidget());
    ASSERT_NE(web, nullptr);
    QString text;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // toPlainText answers through a callback, so the inner wait runs the event loop until
            // the answer is there. The outer wait asks again while the text lacks "CTRL+S",
            // because a page that is still loading gives an empty or partial text.
            bool done = false;
            web->page()->toPlainText([&](const QString& plain) {
                text = plain;
                done = true;
            });
            return QTest::qWaitFor([&] { return done; }, 5000) && text.contains(QStringLiteral("CTRL+S"));
        },
        20000))
        << text.toStdString();
    // With this policy the view shows no context menu of its own.
    EXPECT_EQ(help.GetWidget()->contextMenuPolicy(), Qt::NoContextMenu);
    dialog.DestroyWindow();
}

TEST_F(SettingsDialogsTest, CancellingTheSystemSettingsStoresNothingButKeepsTheAutorunSettingInStep)
{
    struct Case
    {
        const char* name;
        const wchar_t* stored; // syssetting.ini's autorun
        bool entry;            // the desktop's autorun entry exists
    };
    // The four rows are every combination of the stored setting and the real entry, so both ways
    // of disagreeing are covered.
    const Case cases[] = {
        {"an entry the file does not know", L"0", true},
        {"an entry removed by hand", L"1", false},
        {"both agree on", L"1", true},
        {"both agree off", L"0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the dialog exists, so the dialog meets the file and the entry in the
        // state of this case.
        WritePrivateProfileString(L"system", L"autorun", c.stored, GetAppDir() + L"config/syssetting.ini");
        const int themeBefore = CUserUsageHabit::GetInstance()->GetTheme();
        const bool trayBefore = IsSysAutoTray();
        int writes = 0;
        {
            CDlgSysSetting dialog(nullptr);
            // The reader reports the case's entry and the writer only counts its calls, so a write
            // to the entry shows up as a number other than 0.
            dialog.SetAutorunAccess({[&c] { return c.entry; },
                                     [&writes](bool) {
                                         ++writes;
                                         return true;
                                     }});
            ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
            // The box follows the entry and not the file: in the first case the file says 0, the
            // entry exists, and the box is checked.
            EXPECT_EQ(c.entry, dialog.AutorunBox().m_bChecked != FALSE);
            // Each control is set to the opposite of its present value, here and in the two lines
            // below. Setting the same value again would let an unwanted store go unnoticed.
            dialog.DefaultPage().SelectBox(themeBefore == 1 ? CDlgDefaultSetting::kBlackSkin
                                                            : CDlgDefaultSetting::kWhiteSkin);
            dialog.TrayBox().m_bChecked = trayBefore ? FALSE : TRUE;
            dialog.AutorunBox().m_bChecked = c.entry ? FALSE : TRUE;
            dialog.DestroyWindow();
        }
        // The file says what the desktop does, so the next start neither adds nor keeps a stale entry.
        EXPECT_EQ(c.entry, IsSysAutorun());
        EXPECT_EQ(0, writes) << "the entry itself is left as it is";
        EXPECT_EQ(trayBefore, IsSysAutoTray());
        EXPECT_EQ(themeBefore, CUserUsageHabit::GetInstance()->GetTheme());
    }
}

// Apply stands in for OK. The reader and the writer share one variable, so the entry behaves like
// a real one that can be read back after it was written.
TEST_F(SettingsDialogsTest, OkStoresBothTabsAndTheAutorunEntry)
{
    bool entry = false;
    CDlgSysSetting dialog(nullptr);
    dialog.SetAutorunAccess({[&entry] { return entry; },
                             [&entry](bool on) {
                                 entry = on;
                                 return true;
                             }});
    ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
    // The three choices belong to separate groups: the last selection does not undo the earlier
    // ones, as the theme, chart mode and colour mode checks below show.
    dialog.DefaultPage().SelectBox(CDlgDefaultSetting::kWhiteSkin);
    dialog.DefaultPage().SelectBox(CDlgDefaultSetting::kFourCharts);
    dialog.DefaultPage().SelectBox(CDlgDefaultSetting::kRiseRed);
    dialog.AutorunBox().m_bChecked = TRUE;
    dialog.TrayBox().m_bChecked = TRUE;
    dialog.Apply();
    EXPECT_TRUE(entry);
    EXPECT_TRUE(IsSysAutorun());
    EXPECT_TRUE(IsSysAutoTray());
    EXPECT_EQ(1, CUserUsageHabit::GetInstance()->GetTheme());
    EXPECT_EQ(2, CUserUsageHabit::GetInstance()->GetChartMode());
    EXPECT_EQ(1, CUserUsageHabit::GetInstance()->GetUpDownColorMode());
    EXPECT_EQ(1, CColorManager::GetInstance()->GetTheme());
    // The same choice has two forms: four charts is 2 in CUserUsageHabit but 4 in the account's
    // file, so the two numbers must not be compared with each other.
    EXPECT_EQ(4, static_cast<int>(GetPrivateProfileInt(L"DefaultMode", L"ChartMode", 0,
                                                       GetAppDir() + L"UserData/80001/setting.ini")));
    dialog.DestroyWindow();
    // TearDown leaves the colour table and the user's habits as they are, so the test puts theme 0
    // back itself; later tests would otherwise start in theme 1.
    pxr9::testing::UseProgramTheme(0);
    CUserUsageHabit::GetInstance()->SetTheme(0);
}

// Regression: a failed autorun registration was recorded as on and never shown to the user.
TEST_F(SettingsDialogsTest, AFailedAutorunEntryIsReportedAndNotRecordedAsOn)
{
    std::vector<UINT> failures;
    CDlgSysSetting dialog(nullptr);
    // The writer's false return is the failure; the reader goes on saying that there is no entry.
    dialog.SetAutorunAccess({[] { return false; }, [](bool) { return false; }});
    dialog.SetFailureSink([&failures](UINT text) { failures.push_back(text); });
    ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
    dialog.AutorunBox().m_bChecked = TRUE;
    dialog.Apply();
    // Comparing the whole list proves that the failure is reported exactly once and with the
    // expected text id.
    EXPECT_EQ((std::vector<UINT>{CDlgSysSetting::kTextAutorunFailed}), failures);
    EXPECT_FALSE(IsSysAutorun());
    EXPECT_FALSE(CTextRes::GetInstance()->LoadStringW(CDlgSysSetting::kTextAutorunFailed).IsEmpty());
    dialog.DestroyWindow();
}

// Regression: Enter pressed OK (storing the skin, the charts, autorun and the tray) and Escape
// closed the dialog.
TEST_F(SettingsDialogsTest, EnterAndEscapeInTheSystemSettingsStoreNothingAndLeaveItOpen)
{
    const int themeBefore = CUserUsageHabit::GetInstance()->GetTheme();
    const bool trayBefore = IsSysAutoTray();
    int writes = 0;
    bool stayedOpen = false;
    // Changes on both tabs, then the keys as the keyboard gives them to the box clicked last.
    const auto changeAndPressTheKeys = [&] {
        // The step returns false while the dialog cannot be found and true once its work is done.
        CDlgSysSetting* dialog = pxr9::testing::ModalDriver::Find<CDlgSysSetting>();
        if (dialog == nullptr)
            return false;
        dialog->DefaultPage().SelectBox(themeBefore == 1 ? CDlgDefaultSetting::kBlackSkin
                                                         : CDlgDefaultSetting::kWhiteSkin);
        // The check boxes are on the second tab, so the tab is changed, and the change processed,
        // before the keys go to one of them.
        dialog->TabBar().SetCurSel(1);
        pxr9::gui::MessagePump::ProcessPending();
        dialog->TrayBox().m_bChecked = trayBefore ? FALSE : TRUE;
        dialog->AutorunBox().m_bChecked = TRUE;
        QWidget* focus = dialog->TrayBox().GetWidget();
        // Qt has separate codes for the main Return key and the keypad's Enter, so both are
        // pressed.
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(focus, Qt::Key_Escape);
        return true;
    };
    const auto cancelWhatIsStillOpen = [&] {
        CDlgSysSetting* dialog = pxr9::testing::ModalDriver::Find<CDlgSysSetting>();
        // Whether the dialog survived the keys is noted before it is closed here. EndDialog is
        // what lets DoModal return when the keys left the dialog open.
        stayedOpen = dialog != nullptr;
        if (dialog != nullptr)
            dialog->EndDialog(IDCANCEL);
        return true;
    };
    // The steps have to be queued before DoModal, which does not return until the dialog has
    // ended.
    pxr9::testing::ModalDriver driver({changeAndPressTheKeys, cancelWhatIsStillOpen});
    CDlgSysSetting dialog(nullptr);
    dialog.SetAutorunAccess({[] { return false; },
                             [&writes](bool) {
                                 ++writes;
                                 return true;
                             }});
    // The second step supplies this result, and an Escape that closed the dialog could give the
    // same one; stayedOpen tells the two apart.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(stayedOpen) << "neither key closed the dialog";
    EXPECT_EQ(0, writes) << "no autorun entry was written";
    EXPECT_FALSE(IsSysAutorun());
    EXPECT_EQ(trayBefore, IsSysAutoTray());
    EXPECT_EQ(themeBefore, CUserUsageHabit::GetInstance()->GetTheme());
    EXPECT_EQ(CString(L"<none>"), pxr9::core::ReadProfileString(GetAppDir() + L"UserData/80001/setting.ini",
                                                                L"DefaultMode", L"Theme", L"<none>"));
}

TEST_F(SettingsDialogsTest, TheSecondTabShowsTheCheckBoxesInPlaceOfThePage)
{
    CDlgSysSetting dialog(nullptr);
    dialog.SetAutorunAccess({[] { return false; }, [](bool) { return true; }});
    ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.DefaultPage().IsWindowVisible());
    EXPECT_FALSE(dialog.AutorunBox().IsWindowVisible());
    // The selection alone is not enough for the checks: the pending messages are processed before
    // the visibility of either tab is read.
    dialog.TabBar().SetCurSel(1);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(dialog.DefaultPage().IsWindowVisible());
    EXPECT_TRUE(dialog.AutorunBox().IsWindowVisible());
    EXPECT_TRUE(dialog.TrayBox().IsWindowVisible());
    dialog.DestroyWindow();
}

TEST_F(SettingsDialogsTest, TheSecondTabsButtonOpensTheProxySettings)
{
    CDlgSysSetting dialog(nullptr);
    dialog.SetAutorunAccess({[] { return false; }, [](bool) { return true; }});
    ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_FALSE(dialog.ProxyButton().IsWindowVisible()) << "the first tab is the display defaults'";
    dialog.TabBar().SetCurSel(1);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_TRUE(dialog.ProxyButton().IsWindowVisible());
    CString caption;
    dialog.ProxyButton().GetWindowText(caption);
    EXPECT_FALSE(caption.IsEmpty());

    bool shown = false;
    // The driver is set up before the click, because the proxy dialog runs modally and the test
    // regains control only after a step has ended it.
    pxr9::testing::ModalDriver driver({[&] {
        CDlgSetWeb* proxy = pxr9::testing::ModalDriver::Find<CDlgSetWeb>();
        if (proxy == nullptr)
            return false;
        shown = true;
        proxy->EndDialog(IDCANCEL);
        return true;
    }});
    CRect button;
    dialog.ProxyButton().GetClientRect(&button);
    // Mouse messages carry coordinates relative to the window that gets them, hence the button's
    // client rectangle and not its place in the dialog.
    const LPARAM at = MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y);
    dialog.ProxyButton().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    dialog.ProxyButton().SendMessage(WM_LBUTTONUP, 0, at);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(shown) << "the button opened no proxy settings";
    dialog.DestroyWindow();
}

} // namespace
} // namespace pxr9::app
