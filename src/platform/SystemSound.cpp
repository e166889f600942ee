#include "platform/SystemSound.h"

#include "platform/LogCategories.h"
#include "platform/MediaModule.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QtEndian>

#include <map>

namespace {

struct SoundEntry {
    QString name;
    QString path;
    qint64 lengthMs = 0;
    SystemSound::Kind kind = SystemSound::Kind::Real;
    std::function<void()> completion;
    PlatformClock::CallId pendingEnd = 0;
    // Made at the first play, and only where there is an audio output.
    MediaSound* effect = nullptr;
};

// Every sound of the process, and the recording player's log. Owned by the
// application object; the ends it timed are dropped with it.
class SoundBank : public QObject {
public:
    static SoundBank& instance()
    {
        if (current().isNull())
            current() = new SoundBank(QCoreApplication::instance());
        return *current();
    }

    // Without making one: a sound released after the application object is
    // gone has nothing left to release.
    static SoundBank* existing() { return current().data(); }

    SoundEntry* find(SystemSound::Id id)
    {
        const auto it = sounds.find(id);
        return it == sounds.end() ? nullptr : &it->second;
    }

    std::map<SystemSound::Id, SoundEntry> sounds;
    SystemSound::Id lastId = 0;
    std::optional<SystemSound::Kind> kindOverride;
    QList<SystemSound::Play> plays;
    QHash<QString, qint64> scriptedLengths;

private:
    using QObject::QObject;

    static QPointer<SoundBank>& current()
    {
        static QPointer<SoundBank> bank;
        return bank;
    }
};

// The app's sounds keep the names they were always asked for by; the files
// are WAVs of the same base name.
QString soundResourcePath(const QString& fileName)
{
    return QStringLiteral(":/sounds/%1.wav").arg(QFileInfo(fileName).completeBaseName());
}

void soundPlayOut(SoundEntry& sound, QObject* owner)
{
    // Without an output device a sound effect would stay "playing" for ever
    // and complain at every play; the sound is timed all the same.
    MediaModule* media = PlatformModule::load<MediaModule>(QString::fromLatin1(PlatformModule::kMedia));
    if (!media || !media->hasAudioOutput())
        return;
    if (!sound.effect) {
        const QString name = sound.name;
        sound.effect = media->createSound(QUrl(QStringLiteral("qrc") + sound.path), owner, [name] {
            qCWarning(lcPlatform).noquote() << QStringLiteral("sound %1 cannot be played").arg(name);
        });
    }
    sound.effect->play();
}

SoundEntry* soundFind(SystemSound::Id id)
{
    SoundBank* bank = SoundBank::existing();
    return bank ? bank->find(id) : nullptr;
}

void soundEnded(SystemSound::Id id)
{
    SoundEntry* sound = soundFind(id);
    if (!sound)
        return;
    sound->pendingEnd = 0;
    // A copy: the completion may remove itself or release the sound.
    const std::function<void()> completion = sound->completion;
    if (completion)
        completion();
}

quint16 wavU16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 wavU32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

SystemSound::Id SystemSound::create(const QString& fileName)
{
    if (fileName.isEmpty())
        return 0;
    const QString path = soundResourcePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("sound %1: no file %2").arg(fileName, path);
        return 0;
    }
    QString error;
    const std::optional<qint64> length = wavLengthMs(file.readAll(), &error);
    if (!length) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("sound %1: %2 is no usable WAV (%3)").arg(fileName, path, error);
        return 0;
    }
    SoundBank& bank = SoundBank::instance();
    SoundEntry sound;
    sound.name = fileName;
    sound.path = path;
    sound.kind = configuredKind();
    sound.lengthMs = *length;
    if (sound.kind == Kind::Recording && bank.scriptedLengths.contains(fileName))
        sound.lengthMs = bank.scriptedLengths.value(fileName);
    // 0 is never a sound, even after the count wraps.
    if (++bank.lastId == 0)
        ++bank.lastId;
    const Id id = bank.lastId;
    bank.sounds.emplace(id, std::move(sound));
    return id;
}

void SystemSound::play(Id id)
{
    SoundEntry* sound = soundFind(id);
    if (!sound)
        return;
    SoundBank& bank = SoundBank::instance();
    PlatformClock& clock = PlatformClock::instance();
    if (sound->kind == Kind::Recording)
        bank.plays.append({sound->name, clock.elapsedMs()});
    else
        soundPlayOut(*sound, &bank);
    // Played again before it ended: it starts over, and ends once.
    if (sound->pendingEnd)
        clock.cancel(sound->pendingEnd);
    sound->pendingEnd = clock.callAfter(sound->lengthMs, &bank, [id] { soundEnded(id); });
}

void SystemSound::playSystemSound(Id systemSoundId)
{
    if (configuredKind() == Kind::Recording) {
        SoundBank::instance().plays.append(
            {QStringLiteral("system:%1").arg(systemSoundId), PlatformClock::instance().elapsedMs()});
        return;
    }
    qCDebug(lcPlatform) << "system sound" << systemSoundId;
}

void SystemSound::setCompletion(Id id, std::function<void()> ended)
{
    if (SoundEntry* sound = soundFind(id))
        sound->completion = std::move(ended);
}

void SystemSound::removeCompletion(Id id)
{
    if (SoundEntry* sound = soundFind(id))
        sound->completion = nullptr;
}

void SystemSound::dispose(Id id)
{
    SoundBank* bank = SoundBank::existing();
    if (!bank)
        return;
    const auto it = bank->sounds.find(id);
    if (it == bank->sounds.end())
        return;
    if (it->second.pendingEnd)
        PlatformClock::instance().cancel(it->second.pendingEnd);
    delete it->second.effect;
    bank->sounds.erase(it);
}

int SystemSound::liveSoundCount()
{
    SoundBank* bank = SoundBank::existing();
    return bank ? int(bank->sounds.size()) : 0;
}

SystemSound::Kind SystemSound::configuredKind()
{
    return SoundBank::instance().kindOverride.value_or(Kind::Real);
}

void SystemSound::setConfiguredKind(std::optional<Kind> kind)
{
    SoundBank::instance().kindOverride = kind;
}

QList<SystemSound::Play> SystemSound::recordedPlays()
{
    return SoundBank::instance().plays;
}

void SystemSound::setRecordedLength(const QString& fileName, qint64 ms)
{
    SoundBank::instance().scriptedLengths.insert(fileName, qMax<qint64>(0, ms));
}

void SystemSound::resetRecording()
{
    SoundBank& bank = SoundBank::instance();
    bank.plays.clear();
    bank.scriptedLengths.clear();
}

// RIFF "WAVE": chunks of a four-letter id, a 32-bit little-endian length and
// the body, padded to an even length. "fmt " (format tag, channels, frame
// rate, byte rate, bytes per frame, bits per sample) comes before "data".
std::optional<qint64> SystemSound::wavLengthMs(const QByteArray& wav, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<qint64> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const qint64 size = wav.size();
    if (size < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("not a RIFF WAVE file"));

    bool haveFormat = false;
    quint32 frameRate = 0;
    quint16 frameBytes = 0;
    for (qint64 at = 12; at + 8 <= size;) {
        const QByteArray chunk = wav.mid(at, 4);
        const qint64 length = wavU32(wav, at + 4);
        const qint64 body = at + 8;
        if (chunk == "fmt ") {
            if (length < 16 || body + 16 > size)
                return fail(QStringLiteral("format chunk too short"));
            const quint16 tag = wavU16(wav, body);
            const quint16 channels = wavU16(wav, body + 2);
            frameRate = wavU32(wav, body + 4);
            frameBytes = wavU16(wav, body + 12);
            const quint16 bits = wavU16(wav, body + 14);
            // 1: PCM; 0xFFFE: PCM described by an extension (more channels or bits).
            if (tag != 1 && tag != 0xFFFE)
                return fail(QStringLiteral("format %1 is not PCM").arg(tag));
            if (channels == 0 || frameRate == 0 || bits == 0 || bits % 8 != 0 || bits > 32)
                return fail(QStringLiteral("%1 channels of %2 bits at %3 Hz").arg(channels).arg(bits).arg(frameRate));
            if (frameBytes != channels * (bits / 8))
                return fail(QStringLiteral("%1 bytes per frame for %2 channels of %3 bits").arg(frameBytes).arg(channels).arg(bits));
            haveFormat = true;
        } else if (chunk == "data") {
            if (!haveFormat)
                return fail(QStringLiteral("samples before the format"));
            // A length larger than the file (a recording cut short, or
            // "unknown" from a stream) counts what is there.
            const qint64 frames = std::min(length, size - body) / frameBytes;
            if (frames == 0)
                return fail(QStringLiteral("no samples"));
            return (frames * 1000 + frameRate / 2) / frameRate;
        }
        at = body + length + (length & 1);
    }
    return fail(haveFormat ? QStringLiteral("no samples") : QStringLiteral("no format"));
}
