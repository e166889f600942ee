#pragma once

#include "platform/PlatformClock.h"
#include "platform/SystemSound.h"

#include <QObject>
#include <QPointer>

class ImageView;

// The weighing prompts of one screen that weighs (the main screen, the guest
// weighing screen). They play only while the music icon of the owner's home
// view animates; 60 s after the last prompt that icon stops, and the prompts
// stay silent until the person switches them on again.
//
// The beep that follows the weighing jingle belongs to the player that
// played the jingle: its stopSound() stops it, and once that player is gone
// no beep starts.
class PlaySoundHelper : public QObject {
    Q_OBJECT
public:
    explicit PlaySoundHelper(QObject* parent = nullptr);
    ~PlaySoundHelper() override;

    // The player made last; null once it is gone.
    static PlaySoundHelper* helper();

    // The screen whose music icon gates the prompts, a ScaleWeighingScreen;
    // not owned.
    QObject* user_object() const { return m_userObject; }
    void setUser_object(QObject* owner) { m_userObject = owner; }
    // The prompt playSound() plays: 0 before connecting, 1 after connecting,
    // 2 weighing (then the beep), 3 the beep, 4 a good result, 5 a failed one.
    quint64 sound_type() const { return m_soundType; }
    void setSound_type(quint64 type) { m_soundType = type; }

    void playSound();
    // Stops the beep, cancels the pending time-out and releases the sounds.
    void stopSound();

    // The sounds loaded for the current prompt; 0 once released or when the
    // file could not be loaded.
    SystemSound::Id before_connect_soundID() const { return m_before_connect_soundID; }
    SystemSound::Id after_connect_soundID() const { return m_after_connect_soundID; }
    SystemSound::Id beginscale_soundID() const { return m_beginscale_soundID; }
    SystemSound::Id beginscale_di_soundID() const { return m_beginscale_di_soundID; }
    SystemSound::Id endscale_success_soundID() const { return m_endscale_success_soundID; }
    SystemSound::Id endscale_failed_soundID() const { return m_endscale_failed_soundID; }
    SystemSound::Id endscale_success_ding_soundID() const { return m_endscale_success_ding_soundID; }
    SystemSound::Id endscale_failed_ding_soundID() const { return m_endscale_failed_ding_soundID; }
    // The repeating beep while it runs; null otherwise.
    PlatformTimer* diTimer() const { return m_diTimer; }

    static constexpr qint64 kTimeOutMs = 60000;
    static constexpr qint64 kBeepIntervalMs = 1500;

private:
    void loadSoundWavs();
    void releaseSoundWavs();
    // The jingle has ended: the beep at once, then every 1.5 s.
    void beginScaleSoundComplete();
    void playDIDI();
    // 60 s after the last prompt: the owner's music icon stops, the main
    // screen's (timeOut) or a guest screen's (customerTimeOut).
    void timeOut(QObject* owner);
    void customerTimeOut(QObject* owner);

    SystemSound::Id m_before_connect_soundID = 0;
    SystemSound::Id m_after_connect_soundID = 0;
    SystemSound::Id m_beginscale_soundID = 0;
    SystemSound::Id m_beginscale_di_soundID = 0;
    SystemSound::Id m_endscale_success_soundID = 0;
    SystemSound::Id m_endscale_failed_soundID = 0;
    SystemSound::Id m_endscale_success_ding_soundID = 0;
    SystemSound::Id m_endscale_failed_ding_soundID = 0;
    PlatformTimer* m_diTimer = nullptr;
    QPointer<QObject> m_userObject;
    quint64 m_soundType = 0;
};
