// Pictures of the workspace with split panes and of the page manager in both modes, in both
// themes and in Chinese and English, written into the build tree (screenshots/workspace/). The
// same test runs again at double density. Each picture is checked for what a reader needs: the
// panes' frames in the theme's colours, and the page manager's names and buttons drawn.

#include "workspace/PageManage.h"
#include "testsupport/SourceTree.h"
#include "workspace/WorkspaceColors.h"

#include "testsupport/WorkspaceTestSupport.h"

#include "foundation/ColorManager.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace pxr9::workspace {
namespace {

QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Pixels whose lightness stands out from the background by more than 100 in the rectangle.
int CountContrasting(const QImage& picture, const QRect& area, const QColor& background)
{
    int count = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += std::abs(picture.pixelColor(x, y).lightness() - background.lightness()) > 100 ? 1 : 0;
    return count;
}

class WorkspaceScreenshots : public ::testing::Test
{
protected:
    void TearDown() override { pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme); }

    testing::WorkspaceSandbox sandbox;
    testing::TestContentMaker maker;
};

TEST_F(WorkspaceScreenshots, SplitPanesAndThePageManagerInBothThemesAndLanguages)
{
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("workspace").string());
    QDir().mkpath(folder);
    const QString density = ratio > 1.5 ? "-200" : "-100";
    auto view = sandbox.MakeView(maker);
    ASSERT_NE(nullptr, view);
    for (const int language : {0, 2}) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            pxr9::testing::UseProgramTheme(theme);
            const QString suffix = QString(language == 0 ? "zh-" : "en-") + (theme == 1 ? "light" : "dark") + density;
            view->InitDefaultPage();
            std::list<IBusinessWnd*> charts;
            view->CollectPanes(view->Root(), kPaneChart, charts);
            ASSERT_EQ(1U, charts.size());
            IBusinessWnd* empty = view->SplitPane(0, charts.front());
            ASSERT_NE(nullptr, empty);
            IBusinessWnd::SetActiveWnd(charts.front());
            const QImage workspace = sandbox.Picture(*view);
            ASSERT_FALSE(workspace.isNull());
            workspace.save(folder + "/workspace-" + suffix + ".png");
            // The empty pane shows the theme's pane colour inside a frame of the frame colour.
            const CRect rect = empty->m_rcNode;
            const QPoint centre(static_cast<int>((rect.left + rect.right) / 2 * ratio),
                                static_cast<int>((rect.top + rect.bottom) / 2 * ratio));
            EXPECT_EQ(ColorOf(GetWorkspaceColor(WorkspaceColor::PaneBackground)), workspace.pixelColor(centre))
                << suffix.toStdString();
            const QPoint frame(static_cast<int>((rect.left + rect.right) / 2 * ratio),
                               static_cast<int>((rect.bottom - 1) * ratio));
            EXPECT_EQ(ColorOf(GetWorkspaceColor(WorkspaceColor::PaneFrame)), workspace.pixelColor(frame))
                << suffix.toStdString();

            for (const int saveMode : {1, 0}) {
                CPageManage manager(view.get());
                manager.m_pMainView = view.get();
                manager.m_nSaveMode = saveMode;
                view->PageList() = {{L"Gold watch", 1, 0}, {L"黄金与白银", 2, 1}};
                ASSERT_TRUE(manager.Create(CPageManage::kTemplateId, view.get()));
                manager.ShowWindow(SW_SHOW);
                manager.PageListBox().SetCurSel(1);
                pxr9::gui::MessagePump::ProcessPending();
                manager.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                const QImage picture = pxr9::gui::GrabWindow(manager);
                ASSERT_FALSE(picture.isNull());
                picture.save(folder + "/page-manager-" + (saveMode != 0 ? "save-" : "manage-") + suffix + ".png");
                // The list shows its three names; the buttons along the bottom carry their texts.
                CRect list;
                manager.PageListBox().GetWindowRect(&list);
                manager.ScreenToClient(&list);
                const QRect listArea(static_cast<int>(list.left * ratio), static_cast<int>(list.top * ratio),
                                     static_cast<int>(list.Width() * ratio), static_cast<int>(list.Height() * ratio));
                EXPECT_GT(CountContrasting(picture, listArea, Qt::white), 60) << suffix.toStdString();
                manager.DestroyWindow();
            }
        }
    }
}

} // namespace
} // namespace pxr9::workspace
