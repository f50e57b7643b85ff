// The texts of the shell's windows fit their boxes and are in the script of the interface's
// language, and the check that finds text wider than its box or in the wrong script finds it.

#include "app/DlgHotKey.h"
#include "app/DlgSysSetting.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/WindowTextCheck.h"
#include "ui/LangPublic.h"

#include "outside/plinthkit/SkinCheckBox.h"
#include "platform/gui/Button.h"
#include "platform/gui/Static.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/MySkinRadioButton.h"
#include "ui/PngButton2.h"
#include "ui/PngButtonEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace pxr9::app {
namespace {

using pxr9::ui::testing::CheckTexts;
using pxr9::ui::testing::Describe;
using pxr9::ui::testing::TextFault;
using pxr9::ui::testing::TextReport;
using pxr9::ui::testing::TextScript;

// A shown frame with one control of a kind, its caption and width.
class OneControl
{
public:
    enum class Kind
    {
        PaintedButton,
        SkinCheckBox,
        Static,
        PushButton,
        SkinRadioButton,
        PictureButton,
    };

    // Failures are reported with EXPECT_TRUE, since ASSERT_TRUE returns from the function and
    // can't be used in a constructor. A failed Create is therefore recorded and the construction
    // goes on.
    OneControl(Kind kind, const CString& caption, int width)
    {
        EXPECT_TRUE(m_frame.Create(CRect(0, 0, 400, 100)));
        // The width is the only measure that varies: 30 gives a box from x 10 to 40, 300 one from
        // 10 to 310, still inside the 400 wide frame.
        const CRect box(10, 10, 10 + width, 40);
        switch (kind) {
        case Kind::PaintedButton: {
            auto button = std::make_unique<CPngButtonEx>();
            EXPECT_TRUE(button->Create(caption, box, &m_frame, 1, 0));
            m_control = std::move(button);
            break;
        }
        case Kind::SkinCheckBox: {
            auto checkBox = std::make_unique<CSkinCheckBox>();
            EXPECT_TRUE(checkBox->Create(caption, box, &m_frame, 1, 0, FALSE));
            m_control = std::move(checkBox);
            break;
        }
        case Kind::Static: {
            auto label = std::make_unique<CStatic>();
            EXPECT_TRUE(label->Create(caption, WS_CHILD | WS_VISIBLE, box, &m_frame));
            m_control = std::move(label);
            break;
        }
        case Kind::SkinRadioButton: {
            auto radio = std::make_unique<CMySkinRadioButton>();
            EXPECT_TRUE(radio->Create(caption, box, &m_frame, 1, 0));
            m_control = std::move(radio);
            break;
        }
        case Kind::PictureButton: {
            auto button = std::make_unique<CPngButton2>();
            EXPECT_TRUE(button->Create(caption, box, &m_frame, 1));
            m_control = std::move(button);
            break;
        }
        case Kind::PushButton: {
            auto button = std::make_unique<CButton>();
            EXPECT_TRUE(button->Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, box, &m_frame, 1));
            m_control = std::move(button);
            break;
        }
        }
        // The check passes over hidden controls, and just the static and the push button are given
        // WS_VISIBLE above, so each kind is shown here.
        m_control->ShowWindow(SW_SHOW);
    }

    // Looks through the whole frame, whose one control supplies the only text expected in the
    // report.
    [[nodiscard]] TextReport Check(TextScript script) { return CheckTexts(m_frame, script); }
    CWnd& Control() { return *m_control; }

private:
    // Declared before the control so that it is destroyed after it: the child goes before its
    // parent window.
    pxr9::ui::testing::TopLevelFrame m_frame;
    std::unique_ptr<CWnd> m_control;
};

using Kind = OneControl::Kind;

// The tests loop over this table, not over the enum, so a new Kind is covered only once it has a
// row here. The names appear in failure messages.
const std::pair<const char*, Kind> kKinds[] = {
    {"painted button", Kind::PaintedButton},
    {"skin check box", Kind::SkinCheckBox},
    {"static", Kind::Static},
    {"push button", Kind::PushButton},
    {"skin radio button", Kind::SkinRadioButton},
    {"picture button", Kind::PictureButton},
};

TEST(WindowTextCheck, FindsACaptionWiderThanItsBox)
{
    for (const auto& [name, kind] : kKinds) {
        // The same caption is tried at 30 pixels, where it must be cut, and at 300, where it must
        // fit. The second half guards against a check that reports every caption.
        OneControl cut(kind, L"Previous close", 30);
        const std::vector<TextFault> faults = cut.Check(TextScript::Latin).faults;
        // Stops the test at the first kind that fails, because faults[0] below may be read only
        // when there is a fault.
        ASSERT_EQ(faults.size(), 1u) << name << "\n" << Describe(faults);
        EXPECT_EQ(faults[0].kind, TextFault::Kind::CutByItsBox) << name;
        EXPECT_GT(faults[0].size.cx, faults[0].box.cx) << name;
        OneControl roomy(kind, L"Previous close", 300);
        const TextReport report = roomy.Check(TextScript::Latin);
        EXPECT_EQ(report.texts, std::vector<std::string>{"Previous close"}) << name;
        EXPECT_TRUE(report.faults.empty()) << name << "\n" << Describe(report.faults);
    }
}

TEST(WindowTextCheck, FindsHanCharactersOnlyInAnEnglishInterface)
{
    for (const auto& [name, kind] : kKinds) {
        // The box is wide enough for two characters, so the wrong script is the only fault to
        // expect. The same control is then checked as Chinese and must have none.
        OneControl chinese(kind, L"\u4E70\u5165", 300); // "buy"
        const std::vector<TextFault> faults = chinese.Check(TextScript::Latin).faults;
        ASSERT_EQ(faults.size(), 1u) << name << "\n" << Describe(faults);
        EXPECT_EQ(faults[0].kind, TextFault::Kind::WrongScript) << name;
        EXPECT_TRUE(chinese.Check(TextScript::Chinese).faults.empty()) << name;
    }
}

TEST(WindowTextCheck, SkipsHiddenControls)
{
    OneControl hidden(Kind::PaintedButton, L"\u5356\u51FA", 5); // "sell", cut
    // One text can carry two faults. Counting them while the control is shown proves that the
    // empty report below comes from hiding it.
    ASSERT_EQ(hidden.Check(TextScript::Latin).faults.size(), 2u) << "cut and in the wrong script while shown";
    hidden.Control().ShowWindow(SW_HIDE);
    const TextReport report = hidden.Check(TextScript::Latin);
    EXPECT_TRUE(report.texts.empty());
    EXPECT_TRUE(report.faults.empty());
}

// The shell's dialogs in Chinese (0) and English (2).
class ShellWindowTexts : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The hot keys are loaded for the account set just before, and their names are updated
        // last, once the language is chosen.
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        CConfig::GetInstance()->LoadHotKeys();
        CLangPublic::GetInstance()->SetLanguage(GetParam());
        CConfig::GetInstance()->UpdateHotKeyNames();
    }

    void TearDown() override
    {
        // The shared instances are released after each test, so that one language's state isn't
        // carried into the next run.
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    // Only 2 maps to Latin; any other number counts as Chinese. A further language needs a case
    // here and in the name function of the suite below.
    [[nodiscard]] TextScript Script() const { return GetParam() == 2 ? TextScript::Latin : TextScript::Chinese; }

    // Shows the window and checks its texts; a window with no text to look at fails here.
    void ExpectTextsFit(CWnd& window, const std::string& where) const
    {
        window.ShowWindow(SW_SHOW);
        // Lets the messages queued by showing the window or switching a tab be handled before its
        // texts are measured.
        pxr9::gui::MessagePump::ProcessPending();
        const TextReport report = CheckTexts(window, Script());
        EXPECT_FALSE(report.texts.empty()) << where << ": no text found";
        EXPECT_TRUE(report.faults.empty()) << where << "\n" << Describe(report.faults);
    }

    // A member, so it is made before SetUp runs and removed after TearDown has released the
    // configuration.
    testing::ShellTestFolder folder_{"pxr9-texts"};
};

TEST_P(ShellWindowTexts, TheHotKeyDialog)
{
    CDlgHotKey dialog(nullptr);
    ASSERT_TRUE(dialog.Create(CDlgHotKey::kTemplateId, nullptr));
    ExpectTextsFit(dialog, "hot keys");
    // The window is closed while the dialog object still lives and before TearDown releases the
    // shared instances.
    dialog.DestroyWindow();
}

TEST_P(ShellWindowTexts, TheSystemSettingsDialogOnBothTabs)
{
    CDlgSysSetting dialog(nullptr);
    // Set before the dialog is created: the two functions that read and write the autorun state
    // are replaced by ones that answer true and change nothing.
    dialog.SetAutorunAccess({[] { return true; }, [](bool) { return true; }});
    ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
    // Hidden controls are skipped by the check, so one pass could miss the texts of the tab that
    // isn't selected. The same dialog is checked once for each tab.
    for (const int tab : {0, 1}) {
        dialog.TabBar().SetCurSel(tab);
        ExpectTextsFit(dialog, "settings tab " + std::to_string(tab));
    }
    dialog.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellWindowTexts, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest needs a different name for each parameter: 0 gives
                             // Chinese and 2 English, while a third value would repeat Chinese.
                             return info.param == 2 ? std::string("English") : std::string("Chinese");
                         });

} // namespace
} // namespace pxr9::app
