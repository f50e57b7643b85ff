#pragma once
// Records the trade sounds instead of playing them while it lives, with the messenger's sound
// switch on; puts the player and the switch back after.

#include "orders/TradeSound.h"

#include "foundation/AppMessenger.h"

#include <string>
#include <vector>

namespace pxr9::orders::testing {

class TradeSoundRecorder final
{
public:
    TradeSoundRecorder()
        : m_previousSwitch(GetAppMessenger()->m_nSoundEnabled),
          m_previousPlayer(SetTradeSoundPlayer([this](const CString& path) { sounds.push_back(path); }))
    {
        GetAppMessenger()->m_nSoundEnabled = 1;
    }
    ~TradeSoundRecorder()
    {
        SetTradeSoundPlayer(std::move(m_previousPlayer));
        GetAppMessenger()->m_nSoundEnabled = m_previousSwitch;
    }
    TradeSoundRecorder(const TradeSoundRecorder&) = delete;
    TradeSoundRecorder& operator=(const TradeSoundRecorder&) = delete;

    // The played files' names ("deal_build.wav"), in order.
    [[nodiscard]] std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CString& path : sounds) {
            const std::string text = path.ToUtf8();
            names.push_back(text.substr(text.find_last_of('/') + 1));
        }
        return names;
    }

    std::vector<CString> sounds; // the full paths played, in order

private:
    int m_previousSwitch;
    TradeSoundPlayer m_previousPlayer;
};

} // namespace pxr9::orders::testing
