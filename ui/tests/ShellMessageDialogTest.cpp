// The terminal's message dialog as the windows below the shell reach it: the dialog the shell
// installs gets every message with its owner; without one, no window-layer box stands in.
#include "platform/gui/DialogTypes.h"
#include "platform/gui/MessageBox.h"
#include "ui/ShellServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ShellMessageDialog, TheInstalledDialogGetsTheTextCaptionFlagsAndOwner)
{
    std::vector<std::string> shown;
    const pxr9::ui::ScopedMessageDialog dialog(
        [&shown](const CString& text, const CString& caption, UINT flags, HWND owner) {
            shown.push_back(text.ToUtf8() + "|" + caption.ToUtf8() + "|" + std::to_string(flags) + "|" +
                            std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
            return 1;
        });
    const HWND owner = reinterpret_cast<HWND>(std::uintptr_t{42});
    EXPECT_TRUE(pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(L"Delete?", MB_YESNO, owner)));
    EXPECT_TRUE(pxr9::ui::Accepted(pxr9::ui::ShowMessageDlgEx(L"Saved", L"Notice", MB_OK)));
    EXPECT_EQ(shown, (std::vector<std::string>{"Delete?||" + std::to_string(MB_YESNO) + "|42",
                                               "Saved|Notice|" + std::to_string(MB_OK) + "|0"}));
}

// Before the shell has installed its dialog nobody is asked: the question is declined and no
// stock message box shows.
TEST(ShellMessageDialog, WithoutTheShellsDialogNoStockBoxShowsAndTheQuestionIsDeclined)
{
    int boxes = 0;
    const pxr9::gui::ScopedMessageBoxPresenter presenter([&boxes](const pxr9::gui::MessageBoxRequest&) {
        ++boxes;
        return IDYES;
    });
    const pxr9::ui::ScopedMessageDialog none({});
    EXPECT_FALSE(pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(L"Delete?", MB_YESNO)));
    EXPECT_FALSE(pxr9::ui::Accepted(pxr9::ui::ShowMessageDlgEx(L"Delete?", L"Question", MB_YESNO)));
    EXPECT_EQ(boxes, 0);
}

} // namespace
