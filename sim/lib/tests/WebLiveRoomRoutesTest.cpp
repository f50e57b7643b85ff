// The broker's live-room page: written in the language its address asks for (simplified Chinese
// for none or another), with the broker's band of that page and language; the schedule beside it
// stays as the file holds it.

#include "sim/lib/WebLiveRoomRoutes.h"
#include "sim/lib/WebPageMark.h"
#include "sim/lib/WebServices.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pxr9::sim {
namespace {

// Writes a pages folder holding one page and one schedule, mounts the live-room routes on a plain
// HTTP broker and asks for the page once per language. The files are written before the first
// request and the routes are mounted before the start, and the client is made last because it
// needs the port of the running server.
TEST(WebLiveRoomRoutes, ServeTheLiveRoomInTheAskedLanguageWithItsBand)
{
    core::testing::TemporaryFolder folder("pxr9-live-room-routes");
    std::filesystem::create_directories(folder.Path() / "pages");
    // The unnamed stream ends with this statement, which flushes and closes the file before
    // anything reads it.
    std::ofstream(folder.Path() / "pages" / "live-room.html")
        << "<html lang=\"{{lang}}\">\n<body>\n<p>Live room {{lang}}</p>\n</body>\n</html>\n";
    std::ofstream(folder.Path() / "pages" / "schedule.json") << R"({"result":0,"msg":"{{lang}}","data":[]})";
    WebServicesOptions options;
    options.dataFolder = folder.Path() / "data";
    options.plainHttp = true;
    WebServices services(options);
    WebLiveRoomRoutes routes(folder.Path() / "pages");
    services.Mount(routes);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    httplib::Client client("127.0.0.1", services.Port());

    const struct
    {
        const char* query;
        const char* lang;
    } cases[] = {{"", "zh-CN"}, {"?lang=zh-TW", "zh-TW"}, {"?lang=en", "en"}, {"?lang=fr", "zh-CN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto page = client.Get(std::string("/pages/live-room") + c.query);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos) << page->body;
        // The expected colour is worked out from the same path and language, so the check does not
        // fix any one colour.
        EXPECT_NE(page->body.find("background: " + PageMarkColour("/pages/live-room", c.lang) + ";"), std::string::npos)
            << page->body;
        // The paragraph repeats the placeholder of the html tag on purpose: replacing it
        // throughout the text would fail here.
        EXPECT_NE(page->body.find("Live room {{lang}}"), std::string::npos)
            << "only the page's own language is written";
    }
    const auto schedule = client.Get("/pages/live-room/schedule?lang=en");
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->body, R"({"result":0,"msg":"{{lang}}","data":[]})");
}

} // namespace
} // namespace pxr9::sim
