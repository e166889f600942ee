/*
 * Tests SystemSound, which reads a sound's length from its WAV header and plays named prompts
 * through either a recording player or the real one. The fixture selects the manual PlatformClock
 * and the recording player before each test and clears both afterwards. As a result, plays are
 * logged with their clock time and completions fire only when a test advances the clock. The
 * helpers build WAV files byte by byte: chunk writes a tag, a little-endian size and an
 * even-padded body, fmtChunk fills in a format chunk, and riff wraps the chunks in the file
 * header.
 */
#include "platform/PlatformClock.h"
#include "platform/SystemSound.h"
#include "support/AppTestCase.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QtEndian>

#include <optional>
#include <vector>

namespace {

// The prompts are named as .mp3, but each one is loaded from the .wav resource with the same stem.
const QStringList kPrompts{
    QStringLiteral("before-connect.mp3"),      QStringLiteral("after-connect.mp3"),
    QStringLiteral("measuring.mp3"),           QStringLiteral("measuring-di.mp3"),
    QStringLiteral("measuring-over.mp3"),      QStringLiteral("measuring-failed.mp3"),
    QStringLiteral("measuring-over-ding.mp3"), QStringLiteral("measuring-failed-ding.mp3"),
};

class SystemSounds : public AppTestCase {
protected:
    void SetUp() override
    {
        AppTestCase::SetUp();
        // Plays and completions run on the manual clock, so advance decides when sounds end.
        useManualClock();
        SystemSound::setConfiguredKind(SystemSound::Kind::Recording);
        SystemSound::resetRecording();
    }
    void TearDown() override
    {
        // nullopt drops the configured kind, so the kind set in SetUp does not carry into other
        // tests.
        SystemSound::setConfiguredKind(std::nullopt);
        SystemSound::resetRecording();
        AppTestCase::TearDown();
    }

    static void advance(qint64 ms) { PlatformClock::instance().advance(ms); }
    static qint64 now() { return PlatformClock::instance().elapsedMs(); }

    static QStringList playedNames()
    {
        QStringList names;
        // Each play becomes "name@ms", e.g. "measuring.mp3@200" for a play at clock time 200.
        for (const SystemSound::Play& play : SystemSound::recordedPlays())
            names << QStringLiteral("%1@%2").arg(play.name).arg(play.atMs);
        return names;
    }
};

QByteArray le16(quint16 v)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

QByteArray le32(quint32 v)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray& id, const QByteArray& body, std::optional<quint32> declared = std::nullopt)
{
    // A declared size, when given, is written in place of the body's real length, letting a case
    // claim more bytes than it holds. The body itself is written unchanged.
    QByteArray bytes = id + le32(declared.value_or(quint32(body.size()))) + body;
    // RIFF chunks start on even offsets, so an odd body gets one zero pad byte that the size field
    // does not count.
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits, std::optional<quint16> frameBytes = {})
{
    // The frame size defaults to channels times bytes per sample: 1 x 16 / 8 = 2 for mono 16-bit.
    // Passing frameBytes writes an inconsistent value. The byte rate is always the rate times
    // whichever frame size is used.
    const quint16 align = frameBytes.value_or(quint16(channels * bits / 8));
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits));
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts the "WAVE" tag plus all chunks, not the 8-byte RIFF header itself.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// 0.1 s of mono 16-bit at 22.05 kHz.
const QByteArray kTenthOfASecond(2205 * 2, '\x01');

} // namespace

// The header alone says how long a sound lasts; anything that is not PCM WAV
// is refused with its reason, so a bad file is silent rather than mistimed.
TEST_F(SystemSounds, wavLengthComesFromTheHeader)
{
    const QByteArray mono16 = fmtChunk(1, 1, 22050, 16);
    struct Case {
        const char* what;
        QByteArray wav;
        std::optional<qint64> length;
        const char* reason;
    };
    // The plain case has 4410 bytes of 2-byte frames, and 2205 frames at 22050 Hz make 100 ms.
    // Stereo 8-bit frames are 2 bytes, so 24000 bytes are 12000 frames, or 1.5 s at 8000 Hz. The
    // 45-byte body holds 22 whole frames, just under 1 ms, reported as 1. The body declared as
    // 0xFFFFFFFF still gives 100 ms, from the bytes actually present.
    const std::vector<Case> cases{
        {"plain", riff(mono16 + chunk("data", kTenthOfASecond)), 100, ""},
        {"stereo 8-bit at 8 kHz, 1.5 s", riff(fmtChunk(1, 2, 8000, 8) + chunk("data", QByteArray(24000, 'x'))), 1500, ""},
        {"extensible PCM", riff(fmtChunk(0xFFFE, 1, 22050, 16) + chunk("data", kTenthOfASecond)), 100, ""},
        {"odd chunk before fmt, padded", riff(chunk("LIST", "abc") + mono16 + chunk("data", kTenthOfASecond)), 100, ""},
        {"declared longer than the file", riff(mono16 + chunk("data", kTenthOfASecond, 0xFFFFFFFFu)), 100, ""},
        {"a frame cut in half is not counted", riff(mono16 + chunk("data", QByteArray(45, 'x'))), 1, ""},
        {"empty", QByteArray(), std::nullopt, "not a RIFF WAVE file"},
        {"MP3 bytes", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10), std::nullopt, "not a RIFF WAVE file"},
        {"RIFF of another kind", "RIFF" + le32(4) + "AVI ", std::nullopt, "not a RIFF WAVE file"},
        {"float samples", riff(fmtChunk(3, 1, 22050, 32) + chunk("data", kTenthOfASecond)), std::nullopt, "format 3 is not PCM"},
        {"no frame rate", riff(fmtChunk(1, 1, 0, 16) + chunk("data", kTenthOfASecond)), std::nullopt, "1 channels of 16 bits at 0 Hz"},
        {"frame size that does not add up", riff(fmtChunk(1, 1, 22050, 16, 4) + chunk("data", kTenthOfASecond)),
         std::nullopt, "4 bytes per frame for 1 channels of 16 bits"},
        {"format chunk cut short", riff(chunk("fmt ", le16(1) + le16(1))), std::nullopt, "format chunk too short"},
        {"samples before the format", riff(chunk("data", kTenthOfASecond) + mono16), std::nullopt, "samples before the format"},
        {"no samples chunk", riff(mono16), std::nullopt, "no samples"},
        {"no samples in it", riff(mono16 + chunk("data", QByteArray())), std::nullopt, "no samples"},
        {"nothing but RIFF WAVE", riff(QByteArray()), std::nullopt, "no format"},
    };
    for (const Case& c : cases) {
        QString error;
        // Each case checks both the optional length and the reason written to error; the readable
        // cases expect no reason.
        EXPECT_EQ(SystemSound::wavLengthMs(c.wav, &error), c.length) << c.what;
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.what;
    }
}

// The prompts the app ships: where the player looks for them, in the one
// format, small, and about as long as each is meant to be.
TEST_F(SystemSounds, thePromptsAreShortMonoWavResources)
{
    for (const QString& name : kPrompts) {
        // chopped(4) drops ".mp3", so "measuring.mp3" is read from ":/sounds/measuring.wav".
        const QString path = QStringLiteral(":/sounds/%1.wav").arg(name.chopped(4));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray wav = file.readAll();
        // 80 KiB is under two seconds at this format's 22050 x 2 = 44100 bytes a second.
        EXPECT_LT(wav.size(), 80 * 1024) << path.toStdString();
        // Forty-four bytes cover the canonical header read below. In it, "fmt " must be the first
        // chunk at offset 12, channels sit at 22, the sample rate at 24 and bits per sample at 34.
        ASSERT_GE(wav.size(), 44);
        EXPECT_EQ(wav.mid(12, 4), "fmt ");
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1) << "mono " << path.toStdString();
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 22050u) << path.toStdString();
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16) << path.toStdString();
        const std::optional<qint64> length = SystemSound::wavLengthMs(wav);
        ASSERT_TRUE(length) << path.toStdString();
        // The beep must last 150 ms within 30, the measuring prompt 1000 ms within 200, and every
        // other prompt at most two seconds.
        if (name == QLatin1String("measuring-di.mp3"))
            EXPECT_NEAR(double(*length), 150, 30);
        else if (name == QLatin1String("measuring.mp3"))
            EXPECT_NEAR(double(*length), 1000, 200);
        else
            EXPECT_LE(*length, 2000) << path.toStdString();
    }
}

// The real player on a machine without an audio device: every prompt loads,
// plays without complaint and ends on the platform clock after its length.
TEST_F(SystemSounds, realPlayerEndsEachPromptAfterItsLength)
{
    // Switches from the fixture's recording player to the real one for this test only; TearDown
    // clears it again.
    SystemSound::setConfiguredKind(SystemSound::Kind::Real);
    LogCapture log;
    for (const QString& name : kPrompts) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(name.chopped(4)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The length is -1 when the header is refused, which the next assertion rejects.
        const qint64 length = SystemSound::wavLengthMs(file.readAll()).value_or(-1);
        ASSERT_GT(length, 0);

        const SystemSound::Id id = SystemSound::create(name);
        ASSERT_NE(id, 0u) << name.toStdString();
        int ended = 0;
        SystemSound::setCompletion(id, [&ended] { ++ended; });
        SystemSound::play(id);
        // With the clock manual, the completion must not fire one millisecond early and must fire
        // exactly at the WAV length.
        advance(length - 1);
        EXPECT_EQ(ended, 0) << name.toStdString();
        advance(1);
        EXPECT_EQ(ended, 1) << name.toStdString();
        SystemSound::dispose(id);
    }
    // The real player records no plays, and each disposed sound leaves the live count.
    EXPECT_TRUE(SystemSound::recordedPlays().isEmpty());
    EXPECT_EQ(SystemSound::liveSoundCount(), 0);
    // Neither our warnings nor the player's own complaint about the device.
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.startsWith(QLatin1String("sound "))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("No audio device"))) << line.toStdString();
    }
}

TEST_F(SystemSounds, recordingPlayerLogsPlaysAndEndsAfterTheScriptedLength)
{
    // The recording player ends measuring.mp3 after the scripted 1000 ms instead of its file's
    // length.
    SystemSound::setRecordedLength(QStringLiteral("measuring.mp3"), 1000);
    const SystemSound::Id jingle = SystemSound::create(QStringLiteral("measuring.mp3"));
    // Not scripted: the file's own length.
    const SystemSound::Id beep = SystemSound::create(QStringLiteral("measuring-di.mp3"));
    ASSERT_NE(jingle, 0u);
    ASSERT_NE(beep, jingle);
    QStringList ends;
    SystemSound::setCompletion(jingle, [&ends] { ends << QStringLiteral("jingle@%1").arg(now()); });
    SystemSound::setCompletion(beep, [&ends] { ends << QStringLiteral("beep@%1").arg(now()); });

    // Trace: both sounds play at 200, and the beep ends at 350 after its 150 ms file length. The
    // jingle, played again at 600, ends once at 600 + 1000 = 1600 and not at 1200.
    advance(200);
    SystemSound::play(jingle);
    SystemSound::play(beep);
    advance(400);
    // Played again before it ended: it starts over and ends once.
    SystemSound::play(jingle);
    advance(5000);
    EXPECT_EQ(playedNames(), (QStringList{"measuring.mp3@200", "measuring-di.mp3@200", "measuring.mp3@600"}));
    EXPECT_EQ(ends, (QStringList{"beep@350", "jingle@1600"}));

    // A completion stays until removed; a released sound is silent and ends
    // no more, even when it was playing.
    ends.clear();
    // The clock is at 5600 here, so this beep ends at 5750. At 6600 the beep's completion is
    // removed and both sounds play again. At 7100 the still-running jingle is disposed, so neither
    // of those plays reports an end.
    SystemSound::play(beep);
    advance(1000);
    SystemSound::removeCompletion(beep);
    SystemSound::play(beep);
    SystemSound::play(jingle);
    advance(500);
    SystemSound::dispose(jingle);
    SystemSound::play(jingle);
    advance(5000);
    EXPECT_EQ(ends, (QStringList{"beep@5750"}));
    // Six plays: the three above, plus the beep at 5600 and the beep and jingle at 6600. The play
    // after dispose is not recorded.
    EXPECT_EQ(SystemSound::recordedPlays().size(), 6);
    // Only the beep is still live until it, too, is disposed.
    EXPECT_EQ(SystemSound::liveSoundCount(), 1);
    SystemSound::dispose(beep);
    EXPECT_EQ(SystemSound::liveSoundCount(), 0);
}

// A sound whose file is missing gets id 0, and everything done with 0 is
// silent, whichever player was asked.
TEST_F(SystemSounds, aMissingFileIsSilent)
{
    for (const SystemSound::Kind kind : {SystemSound::Kind::Recording, SystemSound::Kind::Real}) {
        SystemSound::setConfiguredKind(kind);
        LogCapture log;
        EXPECT_EQ(SystemSound::create(QStringLiteral("no-such-prompt.mp3")), 0u);
        EXPECT_EQ(SystemSound::create(QString()), 0u);
        // The log names the resource path derived from the prompt name, showing where the lookup
        // went.
        EXPECT_TRUE(log.contains(QStringLiteral("sound no-such-prompt.mp3: no file :/sounds/no-such-prompt.wav")));
        bool ended = false;
        // Every call with id 0 is accepted without effect, and ten seconds of clock never fire the
        // completion.
        SystemSound::setCompletion(0, [&ended] { ended = true; });
        SystemSound::play(0);
        advance(10000);
        SystemSound::removeCompletion(0);
        SystemSound::dispose(0);
        EXPECT_FALSE(ended);
    }
    EXPECT_TRUE(SystemSound::recordedPlays().isEmpty());
    EXPECT_EQ(SystemSound::liveSoundCount(), 0);
}
