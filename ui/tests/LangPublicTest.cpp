/*
 * Tests how the interface language is chosen, stored and announced, against language tables and
 * settings written to a temporary application folder. The language object and the text table are
 * single shared instances, so each test starts and ends by discarding them. A setting is written
 * first, then read through Init or LoadSetting, or a language is set directly; the loaded text or
 * the default locale shows the effect.
 */
#include "ui/LangPublic.h"

#include "marketdata/DataNotifyKinds.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <fstream>

namespace {

using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TempFolder;
using pxr9::ui::testing::TopLevelFrame;

// Replaces an existing file. The stream is a temporary that closes at the end of the statement, so
// the text can be read by the next line.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class LangPublicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The three tables share one id with different texts, so the loaded text tells which table
        // is in use. There is none for language 3.
        WriteText(folder.Path() / "Glossa/GlossaGB.txt", "21024\t选择日期\n");
        WriteText(folder.Path() / "Glossa/GlossaBig5.txt", "21024\t選擇日期\n");
        WriteText(folder.Path() / "Glossa/GlossaEn.txt", "21024\tChoose a date\n");
        CLangPublic::FreeLanguage();
        CTextRes::DestroyInstance();
    }
    void TearDown() override
    {
        CLangPublic::FreeLanguage();
        CTextRes::DestroyInstance();
    }

    void WriteUserLanguage(int language)
    {
        WriteText(folder.Path() / "UserData/User.ini", "[INFO]\nnLang=" + std::to_string(language) + "\n");
    }

    TempFolder folder;
    // Needs the folder's path, so it must stay declared after folder; it is also destroyed before
    // it.
    pxr9::core::ScopedAppDir appDir{CString(folder.Path().string())};
};

TEST_F(LangPublicTest, ReadsTheUsersLanguageAndTellsTheWindows)
{
    TopLevelFrame window;
    ASSERT_TRUE(window.Create(CRect(0, 0, 10, 10)));
    WriteUserLanguage(2);
    CLangPublic* lang = CLangPublic::GetInstance();
    // Getting the instance reads nothing yet; the setting is read by Init.
    EXPECT_EQ(lang->GetLanguage(), CLangPublic::kUnread);
    lang->AddWnd(window.GetSafeHwnd());
    EXPECT_TRUE(lang->Init());
    EXPECT_EQ(lang->GetLanguage(), 2);
    EXPECT_EQ(CLangPublic::CurrentLanguage(), 2);
    EXPECT_EQ(CTextRes::GetInstance()->GetLangType(), 2);
    EXPECT_EQ(LoadLangText(21024), CString(L"Choose a date"));
    // Pending messages are handled before the window's record is read, and exactly one notice is
    // expected.
    Pump();
    ASSERT_EQ(window.userMessages.size(), 1u);
    EXPECT_EQ(window.userMessages[0], (std::pair<UINT, WPARAM>{WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED}));
}

TEST_F(LangPublicTest, MissingOrOutOfRangeSettingGivesSimplifiedChinese)
{
    for (const int stored : {1000, -1, 7}) {
        // Discards the instance, so each stored value is read afresh and a 0 cannot be left over
        // from the round before.
        CLangPublic::FreeLanguage();
        WriteUserLanguage(stored);
        CLangPublic::GetInstance()->LoadSetting();
        EXPECT_EQ(CLangPublic::GetInstance()->GetLanguage(), 0) << stored;
    }
    std::filesystem::remove(folder.Path() / "UserData/User.ini");
    CLangPublic::FreeLanguage();
    CLangPublic::GetInstance()->LoadSetting();
    EXPECT_EQ(CLangPublic::GetInstance()->GetLanguage(), 0);
}

TEST_F(LangPublicTest, RefusedLanguagesChangeNothing)
{
    CLangPublic* lang = CLangPublic::GetInstance();
    // Starting from 1 rather than the fallback 0 shows that a refusal keeps the current language.
    // 4 is out of range, and 2 is refused once its table is deleted.
    ASSERT_TRUE(lang->SetLanguage(1));
    EXPECT_FALSE(lang->SetLanguage(4));
    std::filesystem::remove(folder.Path() / "Glossa/GlossaEn.txt");
    EXPECT_FALSE(lang->SetLanguage(2));
    EXPECT_EQ(lang->GetLanguage(), 1);
    EXPECT_TRUE(lang->SetLanguage(3)) << "Vietnamese reads the simplified table";
    EXPECT_EQ(lang->GetLanguage(), 3);
    EXPECT_EQ(LoadLangText(21024), CString(L"选择日期"));
}

TEST_F(LangPublicTest, DatePickersAndCalendarsSpeakTheTerminalsLanguage)
{
    CLangPublic* lang = CLangPublic::GetInstance();
    const struct
    {
        int language;
        QLocale::Language spoken;
        QLocale::Territory territory;
    } cases[] = {
        {2, QLocale::English, QLocale::UnitedStates},
        {0, QLocale::Chinese, QLocale::China},
        {1, QLocale::Chinese, QLocale::Taiwan},
        {3, QLocale::Chinese, QLocale::China}, // Vietnamese shows the simplified texts
    };
    for (const auto& each : cases) {
        ASSERT_TRUE(lang->SetLanguage(each.language));
        // A default-constructed QLocale is the default locale of the whole process, which date
        // widgets use unless given another.
        EXPECT_EQ(QLocale().language(), each.spoken) << each.language;
        EXPECT_EQ(QLocale().territory(), each.territory) << each.language;
    }
    ASSERT_TRUE(lang->SetLanguage(2));
}

TEST_F(LangPublicTest, OnlySimplifiedSwitchForcesSimplifiedChinese)
{
    WriteText(folder.Path() / "company/0/config/qkclt.ini", "[FUNCCTL]\nonlychsimple=1\n");
    CLangPublic* lang = CLangPublic::GetInstance();
    // Succeeds although the language asked for is not the one set, so callers have to read
    // GetLanguage to know the result.
    EXPECT_TRUE(lang->SetLanguage(2));
    EXPECT_EQ(lang->GetLanguage(), 0);
}

} // namespace
