#pragma once
// A run log of the test's own: for the object's lifetime the program folder is a temporary one and
// its log/ file takes every line up to the level; Lines reads back those that hold a text. The run
// log is reset (no file, threshold 0) afterwards.

#include "foundation/RunLog.h"
#include "testsupport/TempProgramFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pxr9::foundation::testing {

class RunLogCapture final
{
public:
    explicit RunLogCapture(int level) : m_program("pxr9-run-log")
    {
        std::filesystem::create_directories(m_program.Path("log"));
        OpenRunLog(L"run.txt");
        SetRunLogLevel(level);
    }
    ~RunLogCapture() { ResetRunLogForTesting(); }
    RunLogCapture(const RunLogCapture&) = delete;
    RunLogCapture& operator=(const RunLogCapture&) = delete;

    // The lines holding the text (all lines for an empty one), in the order written.
    [[nodiscard]] std::vector<std::string> Lines(const std::string& holding = {}) const
    {
        std::ifstream file(m_program.Path("log/run.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            if (line.find(holding) != std::string::npos)
                lines.push_back(line);
        return lines;
    }

private:
    core::testing::TempProgramFolder m_program;
};

} // namespace pxr9::foundation::testing
