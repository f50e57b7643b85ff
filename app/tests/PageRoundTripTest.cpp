// A page the user arranged with the program's own panes (a quote board beside a K-line chart, a
// second chart below that one) and saved under a name comes back the same, pixel for pixel, in
// the next run's main frame.

#include "app/AppMessages.h"
#include "testsupport/SourceTree.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "app/tests/ShellTestFolder.h"
#include "workspace/WorkspaceMessages.h"

#include "outside/stashbook/Stashbook.h"
#include "platform/gui/Screenshot.h"

#include <QImage>

#include <list>

namespace pxr9::app {
namespace {

class PageRoundTrip : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(0, CStashbook::GetInstance()->OpenDb(L"80001"));
    }
    void TearDown() override
    {
        frame.reset(); // the panes go before their maker
        CStashbook::ReleaseInstance();
        MainFrameTest::TearDown();
    }
    // A shown frame with its main view on the user's start page.
    void OpenFrame()
    {
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
    }
    QImage ViewPicture()
    {
        pxr9::gui::MessagePump::ProcessPending();
        CMainView& view = *frame->MainView();
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return pxr9::gui::GrabWindow(view);
    }
    std::list<IBusinessWnd*> Panes(int kind) const
    {
        std::list<IBusinessWnd*> panes;
        frame->MainView()->CollectPanes(frame->MainView()->Root(), kind, panes);
        return panes;
    }

    ProgramPaneContents contents_;
};

TEST_F(PageRoundTrip, ANamedPageOfRealPanesComesBackPixelForPixelInTheNextRun)
{
    OpenFrame();
    CMainView& view = *frame->MainView();
    view.SendMessage(WM_COMMAND, pxr9::workspace::ID_PAGE_NEW, 0);
    IBusinessWnd* board = view.ChangePaneKind(view.Root()->AsPane(), kPaneQuoteBoard, nullptr);
    ASSERT_NE(nullptr, board);
    // Split after it was made: the board shrinks to half the page, its columns with it.
    IBusinessWnd* beside = view.SplitPane(0, board);
    ASSERT_NE(nullptr, beside);
    IBusinessWnd* chart = view.ChangePaneKind(beside, kPaneChart, nullptr);
    ASSERT_NE(nullptr, chart);
    IBusinessWnd* below = view.SplitPane(1, chart);
    ASSERT_NE(nullptr, below);
    ASSERT_NE(nullptr, view.ChangePaneKind(below, kPaneChart, nullptr));
    int size = 0;
    ASSERT_EQ(1, view.SavePage(L"Mine", view.NextPageId(), 0, &size));
    view.PageList().push_back({L"Mine", 0, 0});
    view.SetDefaultPage(L"Mine");
    const QImage before = ViewPicture();
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(2u, Panes(kPaneChart).size());

    // The next run: a new frame over the same store.
    frame.reset();
    frame = std::make_unique<CMainFrame>(host);
    ASSERT_TRUE(frame->CreateFrame());
    OpenFrame();
    EXPECT_EQ("Mine", frame->MainView()->CurrentPageName().ToUtf8());
    EXPECT_EQ(2u, Panes(kPaneChart).size());
    EXPECT_EQ(1u, Panes(kPaneQuoteBoard).size());
    const QImage after = ViewPicture();
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(0, differing) << "pixels that differ from the page as it was saved, within " << where.x() << ","
                            << where.y() << " " << where.width() << "x" << where.height();
    if (differing != 0) {
        before.save(QString::fromStdString((pxr9::testing::PictureFolder() / "page-before.png").string()));
        after.save(QString::fromStdString((pxr9::testing::PictureFolder() / "page-after.png").string()));
    }
}

} // namespace
} // namespace pxr9::app
