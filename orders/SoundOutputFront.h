#pragma once
// What the sound output module (libpxr9_sound_output.so, beside the programs) offers the terminal:
// the trade sounds' wav files played on the default audio output with Qt Multimedia. The module is
// loaded when the first sound plays, so a terminal starts without Qt Multimedia and the audio
// libraries it brings. Its entry function, looked up by kSoundEntryName:
//   extern "C" pxr9::orders::SoundOutput* pxr9_sound_output();
// answers the module's one output, which lives as long as the program. UI thread.

#include <functional>
#include <string>

namespace pxr9::orders {

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // False when the machine has no audio output (or no application runs).
    [[nodiscard]] virtual bool HasAudioOutput() const = 0;
    // Returns at once: the file is loaded once (off the UI thread, by Qt Multimedia) and played as
    // soon as it is ready. `failed` runs on the UI thread when the file cannot be played.
    virtual void Play(const std::wstring& path, std::function<void()> failed) = 0;
};

inline constexpr const char* kSoundModuleFile = "libpxr9_sound_output.so";
inline constexpr const char* kSoundEntryName = "pxr9_sound_output";
using SoundEntry = SoundOutput* (*)();

} // namespace pxr9::orders
