// The sound output module: the trade sounds played with Qt Multimedia's sound effects, one per file.

#include "orders/SoundOutputFront.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <utility>

namespace {

class EffectOutput final : public pxr9::orders::SoundOutput
{
public:
    [[nodiscard]] bool HasAudioOutput() const override
    {
        return QCoreApplication::instance() != nullptr && !QMediaDevices::defaultAudioOutput().isNull();
    }

    void Play(const std::wstring& path, std::function<void()> failed) override
    {
        QPointer<QSoundEffect>& effect = m_effects[path];
        if (effect.isNull()) {
            // Owned by the application object, so they go before Qt Multimedia does.
            effect = new QSoundEffect(QCoreApplication::instance());
            QObject::connect(effect, &QSoundEffect::statusChanged, effect,
                             [sound = effect.data(), failed = std::move(failed)] {
                                 if (sound->status() == QSoundEffect::Error)
                                     failed();
                             });
            effect->setSource(QUrl::fromLocalFile(QString::fromStdWString(path)));
        }
        effect->play(); // plays once loaded; never waits
    }

private:
    std::map<std::wstring, QPointer<QSoundEffect>> m_effects;
};

} // namespace

extern "C" __attribute__((visibility("default"))) pxr9::orders::SoundOutput* pxr9_sound_output()
{
    static EffectOutput output;
    return &output;
}
