/*
 * Loads real shared libraries through ProgramModule and checks both outcomes: an entry that
 * resolves and can be called, and entries that come back null with an explaining Error(). The
 * successful case asks the dynamic linker where the running C library lies and splits that path
 * into the folder and file name the constructor takes. The failing cases are rows of a table run
 * through one parameterised body.
 */
#include "platform/core/ProgramModule.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pxr9::core {
namespace {

using testing::TemporaryFolder;
using Absolute = int (*)(int);

// The C library this program runs with: a module every machine has, in an absolute folder.
std::filesystem::path CLibraryFile()
{
    Dl_info info{};
    // The typed pointer picks the int overload of std::abs, which has several; dladdr needs one
    // plain address.
    const Absolute absolute = &std::abs;
    EXPECT_NE(dladdr(std::bit_cast<void*>(absolute), &info), 0);
    return info.dli_fname != nullptr ? std::filesystem::path(info.dli_fname) : std::filesystem::path();
}

TEST(ProgramModule, OffersTheFunctionsOfAModuleInItsFolderAndSaysWhichItLacks)
{
    const std::filesystem::path library = CLibraryFile();
    ProgramModule module(library.parent_path(), library.filename().c_str());

    const auto absolute = module.Entry<Absolute>("abs");
    // Ends the test on null, because the next line calls through the pointer.
    ASSERT_NE(absolute, nullptr) << module.Error();
    EXPECT_EQ(absolute(-3), 3);

    EXPECT_EQ(module.Entry<Absolute>("pxr9_no_such_entry"), nullptr);
    EXPECT_NE(module.Error().find("pxr9_no_such_entry"), std::string::npos) << module.Error();
}

TEST(ProgramModule, TheExecutableFolderIsTheAbsoluteFolderOfTheRunningProgram)
{
    const std::filesystem::path folder = ExecutableFolder();
    EXPECT_TRUE(folder.is_absolute());
    // equivalent compares the folders themselves, so two spellings of one folder still match.
    EXPECT_TRUE(std::filesystem::equivalent(folder, std::filesystem::read_symlink("/proc/self/exe").parent_path()));
}

struct UnloadableCase
{
    const char* name;
    // Whether the folder is the test's temporary folder (else the relative folder "lib").
    bool inTemporaryFolder;
    // What the file holds, written when not null.
    const char* content;
    // A part of the error.
    const char* saying;
};

class UnloadableModules : public ::testing::TestWithParam<UnloadableCase>
{};

TEST_P(UnloadableModules, OfferNoEntryAndSayWhy)
{
    const UnloadableCase& item = GetParam();
    // Declared before the module and so destroyed after it: the folder is still there when the
    // module goes.
    const TemporaryFolder temporary("pxr9-program-module");
    const std::filesystem::path folder = item.inTemporaryFolder ? temporary.Path() : std::filesystem::path("lib");
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the module object exists.
    if (item.content != nullptr)
        std::ofstream(folder / "libmodule.so") << item.content;

    ProgramModule module(folder, "libmodule.so");

    EXPECT_EQ(module.Entry<Absolute>("abs"), nullptr);
    EXPECT_NE(module.Error().find(item.saying), std::string::npos) << module.Error();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnloadableModules,
                         ::testing::Values(UnloadableCase{"RelativeFolder", false, nullptr,
                                                          "the program's folder cannot be read"},
                                           UnloadableCase{"NoFile", true, nullptr, "libmodule.so"},
                                           UnloadableCase{"NotAModule", true, "plain text", "libmodule.so"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::core
