#pragma once
// The configuration and the English language tables loaded for a chart dialog, and the dialog run
// modally with a step that acts on it once it shows.

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/WinTypes.h"
#include "ui/LangPublic.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace pxr9::widgets::testing {

class EnglishDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CLangPublic::GetInstance()->SetLanguage(2);
    }
    void TearDown() override
    {
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }
    // Runs the dialog modally and lets `act` work on it once it shows; the dialog's result.
    template <typename Dialog, typename Act>
    static INT_PTR Run(Dialog& dialog, Act act)
    {
        QTimer::singleShot(0, [&dialog, act] { act(dialog); });
        return dialog.DoModal();
    }
};

} // namespace pxr9::widgets::testing
