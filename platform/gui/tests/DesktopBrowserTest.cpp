// The desktop's browser: only web addresses go to the desktop's opener, and the trader is told
// (through the program's notice, after the caller is done) when there is no opener or it failed.

#include "platform/gui/DesktopBrowser.h"
#include "testsupport/TemporaryFolder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pxr9::gui {
namespace {

// An opener that hands every page on: it notes its process id and ends well.
class SucceedingOpener final
{
public:
    SucceedingOpener()
    {
        std::ofstream(Command()) << "#!/bin/sh\necho $$ > '" << PidFile().string() << "'\nexit 0\n";
        std::filesystem::permissions(Command(), std::filesystem::perms::owner_all);
    }

    [[nodiscard]] std::string Command() const { return (m_folder.Path() / "opener").string(); }

    // Whether the opener has ended and the program has taken its end: the process is reaped as its
    // end is reported to the UI thread, so once it is gone the report is handled with the next
    // events, and whatever notice that queued is delivered with the posted events.
    [[nodiscard]] bool EndTaken() const
    {
        std::ifstream file(PidFile());
        long long pid = 0;
        if (!(file >> pid) || std::filesystem::exists("/proc/" + std::to_string(pid)))
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        return true;
    }

private:
    [[nodiscard]] std::filesystem::path PidFile() const { return m_folder.Path() / "pid"; }

    core::testing::TemporaryFolder m_folder{"pxr9-opener"};
};

class DesktopBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetWebAddressFailureNotice([this](const CString& url) { told.push_back(url.ToUtf8()); });
    }
    void TearDown() override { SetWebAddressFailureNotice({}); }

    std::vector<std::string> told;
};

TEST_F(DesktopBrowserTest, TheTraderIsToldWhenNoOpenerIsInstalledOrItFails)
{
    const CString page(L"https://broker.example/pages/faq");
    const SucceedingOpener succeeding;
    const struct
    {
        const char* name;
        std::string command;
        bool started;
        bool told;
    } cases[] = {
        {"no opener installed", "pxr9-no-such-opener", false, true},
        {"the opener fails (no browser)", "false", true, true},
        {"the opener hands the page on", succeeding.Command(), true, false},
    };
    for (const auto& c : cases) {
        told.clear();
        EXPECT_EQ(OpenWithDesktopCommand(page, c.command), c.started) << c.name;
        EXPECT_TRUE(told.empty()) << c.name << ": told only after the caller is done";
        if (c.told)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000)) << c.name;
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return succeeding.EndTaken(); }, 5000)) << c.name;
        EXPECT_EQ(told,
                  c.told ? std::vector<std::string>{"https://broker.example/pages/faq"} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(DesktopBrowserTest, OnlyWebAddressesReachTheOpener)
{
    std::vector<std::string> opened;
    const ScopedWebAddressOpener recorder([&](const CString& url) {
        opened.push_back(url.ToUtf8());
        return true;
    });
    for (const wchar_t* address : {L"file:///etc/passwd", L"javascript:alert(1)", L"https://", L"not an address"})
        EXPECT_FALSE(OpenWebAddress(address)) << CString(address).ToUtf8();
    EXPECT_TRUE(OpenWebAddress(L"https://broker.example/pages/service?account=80001"));
    EXPECT_TRUE(OpenWebAddress(L"http://broker.example/"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://broker.example/pages/service?account=80001",
                                                "http://broker.example/"}));
    // A notice is queued for after the caller: every queued one is delivered before the check.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(told.empty());
}

// A page the settings name no address for is told to the trader after the caller is done, with no
// address.
TEST_F(DesktopBrowserTest, APageWithNoAddressIsToldAfterTheCallerIsDone)
{
    TellPageHasNoAddress();
    EXPECT_TRUE(told.empty()) << "told only after the caller is done";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    EXPECT_EQ(told, std::vector<std::string>{""});
}

} // namespace
} // namespace pxr9::gui
