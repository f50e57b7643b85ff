/*
 * Calls the updater's script functions by name, as a script does, and checks what they do to the
 * context and to files. m_functions makes them available over m_context; Call looks one up,
 * invokes it and frees the arguments. The tests change m_context after that, so the functions must
 * read it at the time of the call.
 */
#include "updater/lib/ScriptFunctions.h"

#include "UpdaterTestSupport.h"

#include <gtest/gtest.h>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;

zv::ScriptValue Integer(std::int32_t value)
{
    zv::ScriptValue v;
    zv::SetIntegerResult(v, value);
    return v;
}

zv::ScriptValue Text(const std::string& text)
{
    zv::ScriptValue v;
    zv::SetTextResult(v, text);
    return v;
}

class ScriptFunctionsTest : public ::testing::Test
{
protected:
    // Takes over the arguments and releases them after the call; the result belongs to the caller,
    // who releases it when it holds text. An unknown name fails the test but returns an empty
    // result instead of calling through null.
    zv::ScriptValue Call(const char* name, std::vector<zv::ScriptValue> arguments)
    {
        zv::uiCalcFunc* function = zv::FindScriptFunction(name);
        EXPECT_NE(function, nullptr) << name;
        zv::ScriptValue result;
        if (function)
            function->Invoke(result, arguments.data(), nullptr);
        for (zv::ScriptValue& argument : arguments)
            zv::ReleaseValue(argument);
        return result;
    }

    // Must stay before m_functions, which refers to it: members are built in this order and
    // destroyed in reverse.
    UpdateContext m_context;
    UpdaterScriptFunctions m_functions{m_context};
};

TEST_F(ScriptFunctionsTest, UpdateConfigFillsThePackageLists)
{
    // The number selects the target: 1 adds a package address, 2 sets the spare value, 3 adds a
    // resource package but only with a company tag, and 9 changes nothing.
    Call("update_config", {Integer(1), Text("https://a/main.zip")});
    Call("update_config", {Integer(3), Text("https://a/rs.zip")}); // no company tag: ignored
    Call("update_config", {Integer(2), Text("spare")});
    Call("update_config", {Integer(9), Text("ignored")});
    m_context.companyTag = "acme";
    // A script may pass a variable by reference: the kind carries the reference bit and the
    // payload points at code. The function must follow the pointer to find the 3.
    zv::ScriptValue reference;
    zv::ScriptValue code = Integer(3);
    reference.kind = zv::ScriptValue::kInteger | zv::ScriptValue::kReferenceBit;
    reference.payload.reference = &code;
    Call("update_config", {reference, Text("https://a/rs.zip")});
    // One address in each list shows that the early call with 3 left nothing behind, even after
    // the tag was set.
    EXPECT_EQ(m_context.packageUrls, std::vector<std::string>{"https://a/main.zip"});
    EXPECT_EQ(m_context.resourcePackageUrls, std::vector<std::string>{"https://a/rs.zip"});
    EXPECT_EQ(m_context.spareConfig, "spare");
}

TEST_F(ScriptFunctionsTest, FolderFunctionsAnswerTheContext)
{
    m_context.extractFolder = "/tmp/x/";
    m_context.installFolder = "/opt/pxr9/";
    m_context.companyTag = "acme";
    for (const auto& [name, expected] :
         {std::pair{"update_src_folder", "/tmp/x/"}, std::pair{"update_des_folder", "/opt/pxr9/"},
          std::pair{"update_cmy_name", "acme"}}) {
        zv::ScriptValue result = Call(name, {});
        EXPECT_EQ(zv::TextOf(result), expected) << name;
        zv::ReleaseValue(result);
        // Starts at 7 so that the 0 below proves that ParamCount wrote it.
        int out = 7;
        EXPECT_EQ(zv::FindScriptFunction(name)->ParamCount(out), 0);
        EXPECT_EQ(out, 0);
    }
}

TEST_F(ScriptFunctionsTest, CopyFolderCopiesAndLogsIntoTheDestination)
{
    core::testing::TemporaryFolder folder("pxr9-script");
    testing::WriteFile(folder.Path() / "src/a.txt", "a");
    testing::WriteFile(folder.Path() / "src/sub/b.txt", "b");
    const fs::path destination = folder.Path() / "dest";
    zv::ScriptValue result = Call("copy_folder", {Text((folder.Path() / "src").string()), Text(destination.string())});
    // The function answers 1 when the copy succeeded.
    EXPECT_EQ(zv::IntegerOf(result), 1);
    EXPECT_EQ(testing::ReadFile(destination / "sub/b.txt"), "b");
    // The searches below include the closing quote. Without it, the path of "src" would also match
    // the line for "src/sub", and the first check would fail.
    const std::string log = testing::ReadFile(destination / "Update2.log");
    // The first folder's line was logged before the folder existed; its subfolder's line is there.
    EXPECT_EQ(log.find("src folder path \"" + (folder.Path() / "src").string() + "\""), std::string::npos);
    EXPECT_NE(log.find("src folder path \"" + (folder.Path() / "src/sub").string() + "\""), std::string::npos);
    EXPECT_NE(log.find("copy file, src file path"), std::string::npos);
}

} // namespace
} // namespace pxr9::updater
