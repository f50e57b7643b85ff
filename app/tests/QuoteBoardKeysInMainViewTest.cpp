// Keys pressed over the quote board of the main view pass the application's key handling as in the
// program: a key press the user made a hot key runs its command and nothing more, while a letter or
// digit that is no hot key opens the board's keyboard wizard with it, once.

#include "app/ProgramPaneContents.h"
#include "app/tests/FrameKeyHandling.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"

#include "foundation/Config.h"
#include "quotes/DlgKeyAngel.h"
#include "quotes/KBWizard.h"
#include "quotes/ReportView.h"
#include "ui/GridCtrl.h"

namespace pxr9::app {
namespace {

// The hot key that maximises or restores the active pane, and the key the trader gives it.
constexpr int kPaneToggleHotKey = 33;
constexpr const wchar_t* kShiftLetterKey = L"SHIFT+M";

class QuoteBoardKeysInMainViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        CConfig::GetInstance()->LoadHotKeys(); // the default list
        // As the hot-key dialog's OK stores a key the trader typed.
        for (const std::shared_ptr<HotKeyRecord>& record : CConfig::GetInstance()->GetHotKeyList())
            if (record->nId == kPaneToggleHotKey)
                record->SetKeys(kShiftLetterKey);
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        boardPane_ = FirstPane(kPaneQuoteBoard);
        ASSERT_NE(nullptr, boardPane_);
        IBusinessWnd::SetActiveWnd(boardPane_);
        board_ = ActiveQuoteBoard();
        ASSERT_NE(nullptr, board_);
        ASSERT_NE(nullptr, board_->GetGridManager().GetGrid());
    }

    void TearDown() override
    {
        IBusinessWnd::SetActiveWnd(nullptr);
        frame.reset(); // the panes go before their maker
        MainFrameTest::TearDown();
    }

    // A key pressed while the board's grid has the keyboard and the main window is active.
    void PressOverBoard(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        CGridCtrl& grid = *board_->GetGridManager().GetGrid();
        testing::ActivateWindow(*frame);
        grid.SetFocus();
        testing::PressKey(grid.GetWidget(), key, modifiers, text);
    }

    [[nodiscard]] bool WizardShown() const
    {
        return board_->GetKeyWizard() != nullptr && board_->GetKeyWizard()->IsWindowVisible();
    }

    ProgramPaneContents contents_;
    testing::InstalledKeyHandling keys_{
        [this] { return frame != nullptr ? frame->GetHotKeyTargets() : HotKeyTargets{}; }};
    IBusinessWnd* boardPane_ = nullptr;
    CReportView* board_ = nullptr;
};

TEST_F(QuoteBoardKeysInMainViewTest, AShiftLetterHotKeyRunsItsCommandAndOpensNoKeyboardWizard)
{
    PressOverBoard(Qt::Key_M, Qt::ShiftModifier, QStringLiteral("M"));

    ASSERT_TRUE(PumpUntil([this] { return frame->MainView()->MaximisedPane() == boardPane_; }))
        << "the hot key maximises the board's pane";
    EXPECT_FALSE(WizardShown()) << "the key press taken as a hot key opened the keyboard wizard as well";
}

TEST_F(QuoteBoardKeysInMainViewTest, ALetterOrDigitThatIsNoHotKeyOpensTheBoardsKeyboardWizardWithItOnce)
{
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        CString opened;
    } cases[] = {
        {"a letter", Qt::Key_K, Qt::NoModifier, QStringLiteral("k"), L"K"},
        {"a letter with Shift that is no hot key", Qt::Key_K, Qt::ShiftModifier, QStringLiteral("K"), L"K"},
        {"the hot key's letter without Shift", Qt::Key_M, Qt::NoModifier, QStringLiteral("m"), L"M"},
        {"a digit", Qt::Key_6, Qt::NoModifier, QStringLiteral("6"), L"6"},
    };
    for (const auto& c : cases) {
        if (board_->GetKeyWizard() != nullptr)
            board_->GetKeyWizard()->ShowWindow(SW_HIDE);
        PressOverBoard(c.key, c.modifiers, c.text);
        ASSERT_TRUE(WizardShown()) << c.name;
        EXPECT_EQ(c.opened, board_->GetKeyWizard()->GetWizard().GetText()) << c.name;
    }
    EXPECT_EQ(nullptr, frame->MainView()->MaximisedPane()) << "no key ran the hot key";
}

// The wizard's Enter (or Esc) hides it and hands the keyboard back to the active pane: the next
// key pressed goes to the board, which opens the wizard again with it.
TEST_F(QuoteBoardKeysInMainViewTest, AfterTheWizardsEnterOrEscTheNextKeyReachesTheBoard)
{
    for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape}) {
        PressOverBoard(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        ASSERT_TRUE(WizardShown());
        CDLGKeyAngel& wizard = *board_->GetKeyWizard();
        testing::ActivateWindow(wizard);
        wizard.GetWizard().GetEdit().SetFocus();
        testing::PressKey(wizard.GetWizard().GetEdit().GetWidget(), closing);
        ASSERT_TRUE(PumpUntil([&] { return !WizardShown(); })) << closing;

        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(nullptr, focus) << closing;
        EXPECT_TRUE(focus == boardPane_->KeyboardWindow() || boardPane_->IsChild(focus) != FALSE)
            << closing << ": the keyboard stayed with the hidden wizard";
        testing::PressKey(focus->GetWidget(), Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        ASSERT_TRUE(WizardShown()) << closing << ": the next key reached the board";
        EXPECT_EQ(CString(L"6"), wizard.GetWizard().GetText()) << closing;
        wizard.ShowWindow(SW_HIDE);
        pxr9::gui::MessagePump::ProcessPending();
    }
}

} // namespace
} // namespace pxr9::app
