#include "orders/TradeSoundOutput.h"

#include "foundation/RunLog.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace pxr9::orders {

TradeSoundOutput::~TradeSoundOutput()
{
    // Those the application object has not deleted yet go now: their handlers refer to this.
    for (auto& [path, effect] : m_effects)
        delete effect.data();
}

TradeSoundOutput::Outcome TradeSoundOutput::Play(const CString& path)
{
    const QString file = QString::fromStdWString(path.GetString());
    if (!QFileInfo(file).isFile()) {
        ReportOnce(L"file:" + std::wstring(path.GetString()), L"trade sound: no file %s", path);
        return Outcome::kMissingFile;
    }
    if (QCoreApplication::instance() == nullptr || QMediaDevices::defaultAudioOutput().isNull()) {
        ReportOnce(L"output", L"trade sound: no audio output, %s not played", path);
        return Outcome::kNoAudioOutput;
    }
    EffectOf(path.GetString())->play(); // plays once loaded; never waits
    return Outcome::kStarted;
}

QSoundEffect* TradeSoundOutput::EffectOf(const std::wstring& path)
{
    QPointer<QSoundEffect>& effect = m_effects[path];
    if (effect.isNull()) {
        effect = new QSoundEffect(QCoreApplication::instance());
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [this, path, sound = effect.data()] {
            if (sound->status() == QSoundEffect::Error)
                ReportOnce(L"decode:" + path, L"trade sound: cannot play %s", CString(path.c_str()));
        });
        effect->setSource(QUrl::fromLocalFile(QString::fromStdWString(path)));
    }
    return effect;
}

void TradeSoundOutput::ReportOnce(const std::wstring& key, const wchar_t* format, const CString& path)
{
    if (m_reported.insert(key).second)
        WriteRunLog(1, format, path.GetString());
}

} // namespace pxr9::orders
