/*
 * Runs ConfigureTraceLogs in a sandboxed program folder, logs through Easylogging++ and reads the
 * written files back. Without a log.conf the function returns false and the built-in settings
 * apply; with one it returns true and the settings in that file are used. The logger is global to
 * the process, so each test configures it before it logs.
 */
#include "foundation/TraceLog.h"

#include "testsupport/AppDirSandbox.h"

#include <easylogging++.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pxr9::foundation::testing::AppDirSandbox;

// The files of the log folder whose names start with `prefix`, read whole.
std::string ReadLogs(const AppDirSandbox& sandbox, const std::string& prefix)
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.Path("log"))) {
        // Matching files are joined in directory order, which is unspecified, so callers may
        // search the text but not rely on the order of files.
        if (entry.path().filename().string().starts_with(prefix))
            all += sandbox.Read("log/" + entry.path().filename().string());
    }
    return all;
}

TEST(TraceLog, WritesTraceAndErrorFilesUnderTheProgramsLogFolder)
{
    AppDirSandbox sandbox;
    EXPECT_FALSE(pxr9::foundation::ConfigureTraceLogs());
    LOG(TRACE) << "trace line";
    LOG(ERROR) << "error line";
    LOG(INFO) << "info line"; // disabled

    EXPECT_NE(ReadLogs(sandbox, "trace_").find("[TRACE | "), std::string::npos);
    EXPECT_NE(ReadLogs(sandbox, "trace_").find("]  trace line"), std::string::npos);
    EXPECT_NE(ReadLogs(sandbox, "error_").find("error line"), std::string::npos);
    EXPECT_EQ(ReadLogs(sandbox, "trace_").find("info line"), std::string::npos);
    EXPECT_EQ(ReadLogs(sandbox, "error_").find("info line"), std::string::npos);
}

TEST(TraceLog, LogConfBesideTheProgramReplacesTheBuiltInSetUp)
{
    AppDirSandbox sandbox;
    const std::string custom = sandbox.Path("log/custom.log").string();
    sandbox.Write("log.conf", "* GLOBAL:\n  ENABLED = true\n  TO_FILE = true\n  TO_STANDARD_OUTPUT = false\n"
                              "  FILENAME = \"" +
                                  custom + "\"\n  FORMAT = \"%msg\"\n");
    EXPECT_TRUE(pxr9::foundation::ConfigureTraceLogs());
    // INFO is disabled in the built-in set-up, so this line reaching the file shows that the
    // settings from log.conf are in force.
    LOG(INFO) << "configured line";
    EXPECT_NE(sandbox.Read("log/custom.log").find("configured line"), std::string::npos);
}

} // namespace
