#pragma once
// Plays the trade sounds' wav files on the default audio output with Qt Multimedia. Play returns
// at once: each file is loaded once (off the UI thread, by the multimedia module) and played as
// soon as it is ready. A missing or unreadable file and the lack of an audio output are written to
// the run log once each; nothing else happens then. UI thread.

#include "platform/core/CString.h"

#include <QPointer>

#include <map>
#include <set>
#include <string>

class QSoundEffect;

namespace pxr9::orders {

class TradeSoundOutput final
{
public:
    enum class Outcome
    {
        kStarted,       // handed to the audio output
        kMissingFile,   // no such file
        kNoAudioOutput, // the file is there, the machine has no audio output
    };

    TradeSoundOutput() = default;
    ~TradeSoundOutput();
    TradeSoundOutput(const TradeSoundOutput&) = delete;
    TradeSoundOutput& operator=(const TradeSoundOutput&) = delete;

    Outcome Play(const CString& path);

private:
    QSoundEffect* EffectOf(const std::wstring& path);
    void ReportOnce(const std::wstring& key, const wchar_t* format, const CString& path);

    // Owned by the application object, so they go before the multimedia module does.
    std::map<std::wstring, QPointer<QSoundEffect>> m_effects;
    std::set<std::wstring> m_reported;
};

} // namespace pxr9::orders
