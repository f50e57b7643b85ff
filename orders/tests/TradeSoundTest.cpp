// The trade sounds' files as shipped beside the program, and the default player on a machine
// without audio output (the offscreen test platform): it finds every file, tells a missing one,
// and returns at once.

#include "orders/TradeSound.h"
#include "orders/TradeSoundOutput.h"

#include "foundation/AppMessenger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace pxr9::orders {
namespace {

constexpr TradeSoundKind kKinds[] = {TradeSoundKind::DealOpened, TradeSoundKind::PositionClosed,
                                     TradeSoundKind::PendingOrderResult, TradeSoundKind::StopLevelsResult,
                                     TradeSoundKind::MarginWarning};

std::filesystem::path SoundProgramFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path ShippedSoundFile(TradeSoundKind kind)
{
    return SoundProgramFolder() / TradeSoundFile(kind).ToUtf8();
}

CString SoundPathText(const std::filesystem::path& path)
{
    return CString(path.wstring().c_str());
}

std::uint32_t WavField(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(TradeSound, TheDefaultPlayerFindsEveryShippedFile)
{
    TradeSoundOutput output;
    for (const TradeSoundKind kind : kKinds) {
        const std::filesystem::path file = ShippedSoundFile(kind);
        EXPECT_NE(TradeSoundOutput::Outcome::kMissingFile, output.Play(SoundPathText(file))) << file;
        // Played again, it is not loaded a second time and still returns at once.
        EXPECT_NE(TradeSoundOutput::Outcome::kMissingFile, output.Play(SoundPathText(file))) << file;
    }
    EXPECT_EQ(TradeSoundOutput::Outcome::kMissingFile,
              output.Play(SoundPathText(SoundProgramFolder() / "sound/none.wav")));
}

// This program links no Qt Multimedia: a sound played loads the sound output module beside it,
// which brings Qt Multimedia.
TEST(TradeSound, APlayedSoundLoadsTheSoundOutputModuleBesideTheProgram)
{
    TradeSoundOutput output;
    output.Play(SoundPathText(ShippedSoundFile(TradeSoundKind::DealOpened)));
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find((SoundProgramFolder() / "libpxr9_sound_output.so").string()));
    EXPECT_NE(std::string::npos, text.find("libQt6Multimedia"));
}

// Short, distinct, 16-bit mono PCM at 22050 Hz.
TEST(TradeSound, EveryShippedFileIsAShortDistinctMonoTone)
{
    std::set<std::string> contents;
    for (const TradeSoundKind kind : kKinds) {
        const std::filesystem::path file = ShippedSoundFile(kind);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44U) << file;
        EXPECT_EQ("RIFF", bytes.substr(0, 4)) << file;
        EXPECT_EQ("WAVEfmt ", bytes.substr(8, 8)) << file;
        EXPECT_EQ(1U, WavField(bytes, 20, 2)) << file << ": PCM";
        EXPECT_EQ(1U, WavField(bytes, 22, 2)) << file << ": mono";
        EXPECT_EQ(22050U, WavField(bytes, 24, 4)) << file;
        EXPECT_EQ(16U, WavField(bytes, 34, 2)) << file;
        const std::uint32_t dataBytes = WavField(bytes, 40, 4);
        EXPECT_GT(dataBytes, 0U) << file;
        EXPECT_LT(dataBytes, 22050U * 2U) << file << ": under a second";
        contents.insert(bytes);
    }
    EXPECT_EQ(std::size(kKinds), contents.size()) << "each event has its own sound";
}

// With the switch on and no audio output, every kind goes through the default player: the kind is
// recorded and the call returns.
TEST(TradeSound, EveryKindThroughTheDefaultPlayerWithoutAudioOutputReturns)
{
    const TradeSoundPlayer previous = SetTradeSoundPlayer({}); // the default
    GetAppMessenger()->m_nSoundEnabled = 1;
    for (const TradeSoundKind kind : kKinds) {
        PlayTradeSound(kind);
        EXPECT_EQ(static_cast<int>(kind), GetAppMessenger()->m_nLastSoundKind);
    }
    SetTradeSoundPlayer(previous);
}

} // namespace
} // namespace pxr9::orders
