#include "Measure/PlaySoundHelper.h"

#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/State/AppScreens.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/ViewController.h"

namespace {

// Guarded: a screen's player goes with its screen, and nothing may reach it
// afterwards through here.
QPointer<PlaySoundHelper>& playSoundLastHelper()
{
    static QPointer<PlaySoundHelper> helper;
    return helper;
}

// The music icon of a screen that weighs; null without one.
ImageView* playSoundMusicIcon(QObject* owner)
{
    auto* screen = dynamic_cast<ScaleWeighingScreen*>(owner);
    return screen ? screen->playMudictImageView() : nullptr;
}

// A closing jingle: the ding, then the words. The words travel with the
// ding's completion, so each player's ding leads to its own words.
void playSoundDingThen(SystemSound::Id ding, SystemSound::Id words)
{
    SystemSound::play(ding);
    SystemSound::setCompletion(ding, [words] {
        qCDebug(lcUi) << "completion Callback";
        SystemSound::play(words);
    });
}

} // namespace

PlaySoundHelper::PlaySoundHelper(QObject* parent)
    : QObject(parent)
{
    playSoundLastHelper() = this;
}

PlaySoundHelper::~PlaySoundHelper()
{
    // The beep timer and the time-out go with this object; the sounds are
    // the process's and must be given back.
    releaseSoundWavs();
}

PlaySoundHelper* PlaySoundHelper::helper()
{
    return playSoundLastHelper().data();
}

void PlaySoundHelper::playSound()
{
    ImageView* icon = playSoundMusicIcon(m_userObject);
    if (!icon || !icon->isAnimating())
        return;
    stopSound();
    loadSoundWavs();
    switch (m_soundType) {
    case 0:
        SystemSound::play(m_before_connect_soundID);
        break;
    case 1:
        SystemSound::play(m_after_connect_soundID);
        break;
    case 2: {
        const SystemSound::Id jingle = m_beginscale_soundID;
        SystemSound::play(jingle);
        // The beep belongs to this player; none starts once it is gone.
        SystemSound::setCompletion(jingle, [player = QPointer<PlaySoundHelper>(this), jingle] {
            qCDebug(lcUi) << "completion Callback";
            SystemSound::removeCompletion(jingle);
            if (player)
                player->beginScaleSoundComplete();
        });
        break;
    }
    case 3:
        SystemSound::play(m_beginscale_di_soundID);
        break;
    case 4:
        playSoundDingThen(m_endscale_success_ding_soundID, m_endscale_success_soundID);
        break;
    case 5:
        playSoundDingThen(m_endscale_failed_ding_soundID, m_endscale_failed_soundID);
        break;
    default:
        break;
    }
    // Every prompt re-arms the time-out; stopSound() above cancelled the last.
    const QPointer<QObject> owner = m_userObject;
    const bool mainScreen = owner == AppScreens::mainScreen();
    PlatformClock::instance().callAfter(kTimeOutMs, this, [this, owner, mainScreen] {
        if (mainScreen)
            timeOut(owner);
        else
            customerTimeOut(owner);
    });
}

void PlaySoundHelper::stopSound()
{
    delete m_diTimer;
    m_diTimer = nullptr;
    PlatformClock::instance().cancelCalls(this);
    releaseSoundWavs();
}

void PlaySoundHelper::loadSoundWavs()
{
    m_before_connect_soundID = SystemSound::create(QStringLiteral("before-connect.mp3"));
    m_after_connect_soundID = SystemSound::create(QStringLiteral("after-connect.mp3"));
    m_beginscale_soundID = SystemSound::create(QStringLiteral("measuring.mp3"));
    m_beginscale_di_soundID = SystemSound::create(QStringLiteral("measuring-di.mp3"));
    m_endscale_success_soundID = SystemSound::create(QStringLiteral("measuring-over.mp3"));
    m_endscale_failed_soundID = SystemSound::create(QStringLiteral("measuring-failed.mp3"));
    m_endscale_success_ding_soundID = SystemSound::create(QStringLiteral("measuring-over-ding.mp3"));
    m_endscale_failed_ding_soundID = SystemSound::create(QStringLiteral("measuring-failed-ding.mp3"));
}

void PlaySoundHelper::releaseSoundWavs()
{
    for (SystemSound::Id* id : {&m_before_connect_soundID, &m_after_connect_soundID, &m_beginscale_soundID,
                                &m_beginscale_di_soundID, &m_endscale_success_soundID, &m_endscale_failed_soundID,
                                &m_endscale_success_ding_soundID, &m_endscale_failed_ding_soundID}) {
        SystemSound::dispose(*id);
        *id = 0;
    }
}

void PlaySoundHelper::beginScaleSoundComplete()
{
    delete m_diTimer;
    playDIDI();
    m_diTimer = new PlatformTimer(this);
    connect(m_diTimer, &PlatformTimer::timeout, this, &PlaySoundHelper::playDIDI);
    m_diTimer->start(kBeepIntervalMs, true);
}

void PlaySoundHelper::playDIDI()
{
    SystemSound::play(m_beginscale_di_soundID);
}

void PlaySoundHelper::timeOut(QObject* owner)
{
    if (ImageView* icon = playSoundMusicIcon(owner))
        icon->stopAnimating();
}

void PlaySoundHelper::customerTimeOut(QObject* owner)
{
    if (ImageView* icon = playSoundMusicIcon(owner))
        icon->stopAnimating();
}
