#pragma once
// Plays the trade sounds' wav files on the default audio output through the sound output module
// (SoundOutputFront.h), which is loaded beside the program when the first sound plays. Play returns
// at once: each file is loaded once (off the UI thread, by the module) and played as soon as it is
// ready. A missing or unreadable file, a module that cannot be loaded and the lack of an audio
// output are written to the run log once each; nothing else happens then. UI thread.

#include "platform/core/CString.h"

#include <memory>
#include <set>
#include <string>

namespace pxr9::orders {

class TradeSoundOutput final
{
public:
    enum class Outcome
    {
        kStarted,       // handed to the audio output
        kMissingFile,   // no such file
        kNoAudioOutput, // the file is there, the machine has no audio output (or no sound module)
    };

    Outcome Play(const CString& path);

private:
    // The report keys already written; shared with the module's failure calls, which may come
    // after this object has gone.
    std::shared_ptr<std::set<std::wstring>> m_reported = std::make_shared<std::set<std::wstring>>();
};

} // namespace pxr9::orders
