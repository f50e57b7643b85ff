// The page manager on a real store: saving under new, existing and selected names (the new page
// saved before anything is deleted), the name and delete refusals, the start page and the order
// that manage mode applies.

#include "workspace/PageManage.h"
#include "workspace/WorkspaceTexts.h"

#include "testsupport/WindowTestSupport.h"
#include "testsupport/WorkspaceTestSupport.h"

#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/gui/MessagePump.h"

#include <gtest/gtest.h>

namespace pxr9::workspace {
namespace {

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

// Passes a null buffer, so only the size of the blob is asked for. Both a nonzero result and a
// size above 0 are needed: a record with an empty blob counts as not stored.
bool Stored(const CString& name)
{
    int size = 0;
    return CStashbook::GetInstance()->LoadUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, name, nullptr, size) != 0 &&
           size > 0;
}

class PageManageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        view->InitDefaultPage();
        // Each entry is name, id and flag. The larger id stands first, so that a new id taken from
        // the last entry or from the count differs from one taken from the largest.
        view->PageList() = {{L"a", 4, 0}, {L"b", 1, 0}};
        // The list and the store are separate: Entry() looks in the list and Stored() in the
        // store, so each page has to be put in both.
        ASSERT_EQ(1, view->SavePage(L"a", 4, 0, nullptr));
        ASSERT_EQ(1, view->SavePage(L"b", 1, 0, nullptr));
    }

    // Opens the dialog in save mode (1) or manage mode (0); the view and the mode are set before
    // Create so that they are in place while the window is set up. The returned reference lasts
    // until the next Open(), which replaces the dialog.
    CPageManage& Open(int saveMode)
    {
        dialog = std::make_unique<CPageManage>(view.get());
        dialog->m_pMainView = view.get();
        dialog->m_nSaveMode = saveMode;
        EXPECT_TRUE(dialog->Create(CPageManage::kTemplateId, view.get()));
        return *dialog;
    }

    // Saves the current page from the dialog under `name` with item `selected` chosen.
    void SaveAs(const CString& name, int selected = -1)
    {
        CPageManage& manager = Open(1);
        manager.PageListBox().SetCurSel(selected);
        manager.NameEdit().SetWindowText(name);
        // Button 1, as the user clicks it (Enter sends the same).
        manager.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(manager.GetSafeHwnd()));
    }

    // Returns null when the name is not in the list. The pointer goes into the view's own list, so
    // it must not be kept across a save or delete.
    [[nodiscard]] const _LayoutInfo* Entry(const CString& name) const
    {
        for (const _LayoutInfo& entry : view->PageList()) {
            if (entry.strName == name)
                return &entry;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order: the dialog goes before the view it points to, and
    // the view before the maker and sandbox it was made with.
    testing::WorkspaceSandbox sandbox;
    testing::TestContentMaker maker;
    std::unique_ptr<CMainView> view;
    std::unique_ptr<CPageManage> dialog;
};

TEST_F(PageManageTest, ANewPageTakesTheIdAfterTheLargestAndIsStored)
{
    SaveAs(L"c");
    ASSERT_NE(nullptr, Entry(L"c"));
    // The largest id is 4, so the new one is 5; the last entry would have given 2 and the count 3.
    EXPECT_EQ(5, Entry(L"c")->nId);
    EXPECT_TRUE(Stored(L"c"));
    EXPECT_EQ("c", view->CurrentPageName().ToUtf8());
    EXPECT_TRUE(sandbox.prompts.empty());
}

TEST_F(PageManageTest, AnExistingNameIsOverwrittenAfterTheQuestion)
{
    sandbox.answer = IDCANCEL;
    SaveAs(L"a");
    ASSERT_EQ(1U, sandbox.prompts.size());
    EXPECT_EQ(Text(text::kAskOverwrite), sandbox.prompts.front());
    EXPECT_EQ(2U, view->PageList().size());
    sandbox.answer = IDOK;
    SaveAs(L"a");
    EXPECT_EQ(2U, view->PageList().size());
    // Still 4: overwriting keeps the entry's id and does not take 5.
    EXPECT_EQ(4, Entry(L"a")->nId);
}

TEST_F(PageManageTest, ReplacingTheSelectedPageKeepsItsIdUnderTheNewName)
{
    SaveAs(L"d", 2); // item 2 is "b" (item 0 is the system page)
    ASSERT_EQ(1U, sandbox.prompts.size());
    ASSERT_NE(nullptr, Entry(L"d"));
    // The id of "b", not the next free one, which would be 5.
    EXPECT_EQ(1, Entry(L"d")->nId);
    EXPECT_EQ(nullptr, Entry(L"b"));
    EXPECT_TRUE(Stored(L"d"));
    EXPECT_FALSE(Stored(L"b"));
}

TEST_F(PageManageTest, AFailedSaveDeletesNothing)
{
    // The store refuses the write (an empty page has nothing to save): the old page stays.
    view->ClearPage();
    SaveAs(L"d", 2);
    EXPECT_NE(nullptr, Entry(L"b"));
    EXPECT_TRUE(Stored(L"b"));
    EXPECT_FALSE(Stored(L"d"));
    // The last prompt is read because the question about replacing the page comes before the
    // failure message.
    EXPECT_EQ(Text(text::kSaveFailed), sandbox.prompts.back());
}

TEST_F(PageManageTest, NamesThatCannotBeUsedAreRefusedBeforeAnyQuestion)
{
    // The start marker is tried behind another character, as part of a name; the other cases are
    // the whole name.
    const struct
    {
        CString name;
        UINT refusal;
    } cases[] = {
        {L"x" + Text(text::kStartMarker), text::kRefuseNameMarker},
        {Text(text::kSystemPage), text::kRefuseNameSystem},
        {Text(text::kLatestPage), text::kRefuseNameLatest},
        {Text(text::kNewPage), text::kRefuseNameNew},
        {CString(), text::kRefuseNameEmpty},
    };
    for (const auto& refused : cases) {
        // Cleared for each case, so a count of one means the refusal came alone, with no question
        // before it.
        sandbox.prompts.clear();
        SaveAs(refused.name);
        ASSERT_EQ(1U, sandbox.prompts.size()) << refused.name.ToUtf8();
        EXPECT_EQ(Text(refused.refusal), sandbox.prompts.front()) << refused.name.ToUtf8();
        EXPECT_EQ(2U, view->PageList().size());
    }
}

TEST_F(PageManageTest, APageListOfAHundredTakesNoMore)
{
    // Only the list is filled and nothing is stored for these pages: the limit goes by the entries
    // in the list.
    view->PageList().clear();
    for (int page = 0; page < CMainView::kPageListLimit; ++page)
        view->PageList().push_back({CString(L"p") + CString(std::to_wstring(page).c_str()), page, 0});
    SaveAs(L"one more");
    EXPECT_EQ(Text(text::kPageListFull), sandbox.prompts.back());
    EXPECT_EQ(static_cast<std::size_t>(CMainView::kPageListLimit), view->PageList().size());
}

TEST_F(PageManageTest, DeletingIsRefusedForTheStartSystemLatestAndCurrentPage)
{
    view->PageList().push_back({Text(text::kLatestPage), 7, 0});
    view->SetDefaultPage(L"a");
    view->NotePageSaved(L"b");
    CPageManage& manager = Open(0);
    // In the order of the items: 0 is the system page, 1 is "a" (start page), 2 is "b" (current
    // page) and 3 the latest page added above.
    const UINT refusals[] = {text::kRefuseDeleteSystem, text::kRefuseDeleteStart, text::kRefuseDeleteInUse,
                             text::kRefuseDeleteLatest};
    for (int item = 0; item < 4; ++item) {
        manager.PageListBox().SetCurSel(item);
        manager.DeleteSelected();
        EXPECT_EQ(Text(refusals[item]), sandbox.prompts.back()) << item;
    }
    EXPECT_EQ(3U, view->PageList().size());
    // The three saved pages plus the system page, which is shown in the list box but is not in
    // PageList().
    EXPECT_EQ(4, manager.PageListBox().GetCount());
}

// A click on a page of the list puts its name in the name box, also a click on the page selected
// already: a name typed over it goes back to the page's.
TEST_F(PageManageTest, EveryClickOnAPageOfTheListPutsItsNameInTheNameBox)
{
    CPageManage& manager = Open(1);
    // The list gets a real mouse click at a row's position, so the window is shown and its pending
    // messages are handled first.
    manager.ShowWindow(SW_SHOW);
    pxr9::gui::MessagePump::ProcessPending();
    CListBox& list = manager.PageListBox();
    CString page;
    list.GetText(1, page);
    CRect row;
    list.GetItemRect(1, &row);
    CString name;
    for (const char* click : {"the click that selects it", "a click on it selected"}) {
        // Typed again in each pass, so the name left by the first click cannot satisfy the check
        // after the second.
        manager.NameEdit().SetWindowText(L"typed over");
        pxr9::ui::testing::ClickList(list, row.CenterPoint());
        ASSERT_EQ(list.GetCurSel(), 1);
        manager.NameEdit().GetWindowText(name);
        EXPECT_EQ(name.ToUtf8(), page.ToUtf8()) << click;
    }
}

TEST_F(PageManageTest, DeletingAPageAsksAndRemovesItFromListAndStore)
{
    CPageManage& manager = Open(0);
    manager.PageListBox().SetCurSel(1);
    manager.DeleteSelected();
    EXPECT_NE(std::string::npos, sandbox.prompts.back().ToUtf8().find("a"));
    EXPECT_EQ(nullptr, Entry(L"a"));
    EXPECT_FALSE(Stored(L"a"));
    EXPECT_EQ(2, manager.PageListBox().GetCount());
}

TEST_F(PageManageTest, TheSystemPageIsTheStartPageWhenNoSavedPageIs)
{
    CPageManage& manager = Open(0);
    // A flag of 1 marks the start page. Both saved pages have 0 from SetUp, so the mark falls to
    // the system page.
    EXPECT_EQ(1, manager.Entries().front()->nFlag);
    manager.PageListBox().SetCurSel(2);
    manager.SetStartPage();
    EXPECT_EQ(0, manager.Entries().front()->nFlag);
    // Read from the view's list: the flag changes there at once, without the dialog being
    // confirmed.
    EXPECT_EQ(1, Entry(L"b")->nFlag);
    manager.PageListBox().SetCurSel(0);
    manager.SetStartPage();
    EXPECT_EQ(1, manager.Entries().front()->nFlag);
    EXPECT_EQ(0, Entry(L"b")->nFlag);
}

TEST_F(PageManageTest, ManageModeAppliesTheShownOrderWithIdsFromOne)
{
    // The shown order starts as system, a, b. Moving the system page down gives a, system, b;
    // moving item 2 up then gives a, b, system.
    CPageManage& manager = Open(0);
    manager.PageListBox().SetCurSel(0);
    manager.MoveDown(); // the system page among the saved ones
    manager.PageListBox().SetCurSel(2);
    manager.MoveUp(); // b before the system page
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The system page is left out when the order is applied, and the ids 4 and 1 become 1 and 2 by
    // position.
    ASSERT_EQ(2U, view->PageList().size());
    EXPECT_EQ("a", view->PageList().front().strName.ToUtf8());
    EXPECT_EQ(1, view->PageList().front().nId);
    EXPECT_EQ("b", view->PageList().back().strName.ToUtf8());
    EXPECT_EQ(2, view->PageList().back().nId);
}

} // namespace
} // namespace pxr9::workspace
