// The texts of the positions panel fit their boxes and are in the script of the interface's
// language: every tab with rows, expanded and collapsed, in simplified Chinese and English.

#include "tradelists/tests/PanelBookScene.h"

#include "marketdata/DisplayLanguage.h"
#include "testsupport/WindowTextCheck.h"
#include "ui/LangPublic.h"
#include "workspace/PaneManager.h"

#include <string>

namespace pxr9::tradelists {
namespace {

class PanelTexts : public testing::PanelBookScene
{
protected:
    PanelTexts() : PanelBookScene(3, 2) {}

    void TearDown() override
    {
        UseLanguage(CTextRes::kSimplifiedChinese);
        PanelBookScene::TearDown();
    }

    // The program's language switch as the trade windows take it.
    void UseLanguage(int language)
    {
        CLangPublic::GetInstance()->SetLanguage(language);
        CTextRes::GetInstance()->SetLangType(language);
        marketdata::SetDisplayLanguage(language);
        windows.ApplyLanguage();
        gui::MessagePump::ProcessPending();
    }
};

TEST_F(PanelTexts, EveryTabsTextsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    // The panel's band as tall as the main view gives it on a large screen and on a small one.
    for (const int height : {360, CPaneManager::kCompactBandHeight}) {
        Panel().SetWindowPos(nullptr, 0, 0, 1200, height, SWP_NOZORDER);
        for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
            UseLanguage(language.id);
            for (const bool expanded : {true, false}) {
                if (Panel().IsExpanded() != expanded)
                    Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
                for (int tab = 0; tab < 5; ++tab) {
                    Panel().SelectTab(tab);
                    gui::MessagePump::ProcessPending();
                    EXPECT_TRUE(ui::testing::TextsReadWell(Panel(), language.script))
                        << language.name << " tab " << tab << (expanded ? " expanded" : " collapsed") << ", " << height
                        << " px high";
                }
            }
        }
    }
}

} // namespace
} // namespace pxr9::tradelists
