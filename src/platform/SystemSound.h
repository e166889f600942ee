#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Short sounds that come with the app (the weighing prompts), played without
// waiting. A sound is asked for by the name the app has always used for it
// ("measuring.mp3") and is the WAV of the same base name among the app's
// resources (":/sounds/measuring.wav"). Its end is timed on the platform
// clock from the file's own length, whether or not the machine has an audio
// output, so what follows a sound runs alike everywhere.
//
// Two players: the real one on Qt Multimedia, and a recording one for tests
// that plays nothing, logs each play and ends a sound after a scripted
// length. The configured kind picks the player of each sound made.
class SystemSound {
public:
    using Id = quint32;
    enum class Kind { Real, Recording };

    // 0 when the file is missing or is no usable WAV; 0 plays silently.
    static Id create(const QString& fileName);
    // Plays from the start (again, when it is playing).
    static void play(Id id);
    // Runs on the main loop whenever the sound has ended, until removed.
    static void setCompletion(Id id, std::function<void()> ended);
    static void removeCompletion(Id id);
    // One of the phone's own sounds by its number (4095: the vibration).
    // There is no vibrator here: the real player only logs it; the recording
    // player logs it as "system:<number>".
    static void playSystemSound(Id systemSoundId);
    static constexpr Id kVibrate = 4095;
    // Stops and releases it; its completion no longer runs.
    static void dispose(Id id);
    // Sounds made and not yet released.
    static int liveSoundCount();

    // Real unless a test asks for the recording player.
    static Kind configuredKind();
    // Applies to the sounds made from now on; nullopt drops the override.
    static void setConfiguredKind(std::optional<Kind> kind);

    // The recording player's log: each play's file name and the platform
    // clock's elapsedMs() when it started.
    struct Play {
        QString name;
        qint64 atMs = 0;
    };
    static QList<Play> recordedPlays();
    // The length the recording player gives the sounds of that name made
    // from now on (the file's own otherwise).
    static void setRecordedLength(const QString& fileName, qint64 ms);
    // Forgets the log and the scripted lengths.
    static void resetRecording();

    // The length of a PCM WAV file from its header, rounded to the
    // millisecond; nullopt, with the reason in error, for anything else.
    static std::optional<qint64> wavLengthMs(const QByteArray& wav, QString* error = nullptr);
};
