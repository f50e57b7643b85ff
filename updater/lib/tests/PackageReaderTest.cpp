/*
 * Builds small zip packages, unpacks them with ExtractPackage and checks the files, the modes and
 * the error messages. Package and staging folder share one temporary folder, so a file that left
 * the staging folder by one level can be found there. Damage is done to the bytes of a finished
 * package, after WritePackage has written it.
 */
#include "updater/lib/PackageReader.h"

#include "UpdaterTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using packaging::PackageEntry;
using testing::ReadFile;
using testing::WriteFile;

class PackageReaderTest : public ::testing::Test
{
protected:
    // The path is the same on each call, so a test has one package at a time and a later call
    // takes the place of the earlier one.
    fs::path Package(const std::vector<PackageEntry>& entries)
    {
        const fs::path zip = m_folder.Path() / "package.zip";
        EXPECT_TRUE(packaging::WritePackage(zip, entries));
        return zip;
    }
    fs::path Staging() const { return m_folder.Path() / "staging"; }

    core::testing::TemporaryFolder m_folder{"pxr9-reader"};
};

TEST_F(PackageReaderTest, UnpacksFilesFoldersAndModes)
{
    // The last field of an entry chooses compression; false stores the bytes as they are. The
    // first entry has no folder entries before it, so the reader must create "data/deep" itself,
    // and the backslash name must end up below "img".
    const fs::path zip = Package({
        {"data/deep/file.bin", std::string(500000, 'z'), 0644, true}, // before (and without) its folder entry
        {"img/", "", 0755, true},
        {"img\\logo.png", "stored logo", 0644, false},
        {"PXR9", "#!/bin/sh\n", 0755, true},
        {"empty.txt", "", 0644, true},
    });
    const ExtractResult result = ExtractPackage(Staging(), zip);
    ASSERT_TRUE(result.ok) << result.message;
    // Five entries but four files: the folder entry "img/" is not counted.
    EXPECT_EQ(result.files, 4u);
    EXPECT_EQ(ReadFile(Staging() / "data/deep/file.bin"), std::string(500000, 'z'));
    EXPECT_EQ(ReadFile(Staging() / "img/logo.png"), "stored logo");
    EXPECT_TRUE(fs::exists(Staging() / "empty.txt"));
    struct stat status
    {};
    ASSERT_EQ(::stat((Staging() / "PXR9").c_str(), &status), 0);
    // The mode 0755 in the entry must reach the disk, or an unpacked program could not be started.
    EXPECT_TRUE(status.st_mode & S_IXUSR);
}

TEST_F(PackageReaderTest, RefusesHostileEntryNamesWithNothingOutside)
{
    const char* names[] = {"../escaped.txt", "/tmp/absolute.txt", "C:\\escaped.txt", "a/../../escaped.txt"};
    for (const char* name : names) {
        // The good entry comes first, so the bad name must fail the whole extraction even after a
        // valid one.
        const fs::path zip = Package({{"good.txt", "good", 0644, true}, {name, "evil", 0644, true}});
        const ExtractResult result = ExtractPackage(Staging(), zip);
        EXPECT_FALSE(result.ok) << name;
        EXPECT_NE(result.message.find("Failed to extract update package"), std::string::npos);
        EXPECT_FALSE(fs::exists(m_folder.Path() / "escaped.txt")) << name;
        // Emptied so that files from this name cannot affect the next round.
        fs::remove_all(Staging());
    }
}

TEST_F(PackageReaderTest, RefusesAnOverLongName)
{
    const fs::path zip = Package({{std::string(300, 'n'), "x", 0644, true}});
    const ExtractResult result = ExtractPackage(Staging(), zip);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("too long"), std::string::npos);
}

TEST_F(PackageReaderTest, CrcMismatchFailsTheExtraction)
{
    // Stored without compression, the marker appears unchanged in the archive and can be searched
    // for. Changing one byte inside it keeps the length and the headers intact, which leaves the
    // checksum to reveal the damage.
    const std::string marker(4000, 'M');
    const fs::path zip = Package({{"stored.bin", marker, 0644, false}});
    std::string bytes = ReadFile(zip);
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 100] = 'X';
    WriteFile(zip, bytes);
    const ExtractResult result = ExtractPackage(Staging(), zip);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("CRC"), std::string::npos) << result.message;
}

TEST_F(PackageReaderTest, DamagedArchivesFailWithoutCrashing)
{
    const fs::path good = Package(testing::NewVersionEntries());
    const std::string bytes = ReadFile(good);
    const fs::path damaged = m_folder.Path() / "damaged.zip";
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Changes the bytes at offsets 30, 127, 224 and so on. XOR with a non-zero value changes each
    // byte it touches, so none stays the same by chance.
    std::string flipped = bytes;
    for (std::size_t i = 30; i < flipped.size(); i += 97)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    // A zip is read from the end record in its last bytes, at least 22 long, so cutting off 30
    // removes it although the file data is still there.
    const Case cases[] = {
        {"empty file", ""},
        {"not a zip", "just some text"},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"directory cut off", bytes.substr(0, bytes.size() - 30)},
        {"bytes flipped", flipped},
    };
    for (const Case& c : cases) {
        WriteFile(damaged, c.bytes);
        const ExtractResult result = ExtractPackage(Staging(), damaged);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.message.empty()) << c.name;
        fs::remove_all(Staging());
    }
    EXPECT_FALSE(ExtractPackage(Staging(), m_folder.Path() / "missing.zip").ok);
}

} // namespace
} // namespace pxr9::updater
