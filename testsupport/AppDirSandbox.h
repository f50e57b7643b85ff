#pragma once
// A temporary program folder for tests: made the answer of GetAppDir for the object's lifetime,
// and removed with everything in it afterwards. It starts with the shipped config/keys.ini (found
// beside the test program, where the build copies the resources) and nothing else.

#include "platform/core/Paths.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::foundation::testing {

class AppDirSandbox final : public core::testing::TempProgramFolder
{
public:
    // The shipped file is found before the sandbox takes GetAppDir's answer over.
    AppDirSandbox() : AppDirSandbox(std::filesystem::path(GetAppDir().ToUtf8()) / "config/keys.ini") {}

private:
    explicit AppDirSandbox(const std::filesystem::path& shippedKeys) : TempProgramFolder("pxr9-app")
    {
        std::filesystem::create_directories(Path("config"));
        std::error_code copyError;
        std::filesystem::copy_file(shippedKeys, Path("config/keys.ini"), copyError);
        if (copyError) {
            ADD_FAILURE() << "cannot copy " << shippedKeys << ": " << copyError.message();
        }
    }
};

} // namespace pxr9::foundation::testing
