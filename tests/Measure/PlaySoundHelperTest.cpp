#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/State/AppScreens.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/SystemSound.h"
#include "platform/ViewController.h"
#include "support/AppTestCase.h"

#include <QPixmap>

#include <memory>
#include <vector>

namespace {

// A screen that weighs, with the music icon of its home view switched on:
// four frames in a 2 s cycle, for ever.
template <typename Base>
class MusicScreen : public Base, public ScaleWeighingScreen {
public:
    MusicScreen()
        : icon(std::make_unique<ImageView>())
    {
        icon->setAnimationImages(QList<QPixmap>(4, QPixmap(8, 8)));
        icon->setAnimationDuration(2000);
        icon->startAnimating();
    }
    void theScaleBeginLoading() override {}
    ImageView* playMudictImageView() const override { return icon.get(); }

    std::unique_ptr<ImageView> icon;
};
using MainScreenDouble = MusicScreen<ViewController>;
using GuestScreenDouble = MusicScreen<QObject>;

class WeighingPrompts : public AppTestCase {
protected:
    void SetUp() override
    {
        AppTestCase::SetUp();
        useManualClock();
        SystemSound::setConfiguredKind(SystemSound::Kind::Recording);
        SystemSound::resetRecording();
        // Lengths of our own, so the timings below do not follow the files.
        const std::vector<std::pair<const char*, qint64>> lengths{
            {"before-connect.mp3", 1300},      {"after-connect.mp3", 1600},   {"measuring.mp3", 1000},
            {"measuring-di.mp3", 150},         {"measuring-over.mp3", 900},   {"measuring-failed.mp3", 1700},
            {"measuring-over-ding.mp3", 700}, {"measuring-failed-ding.mp3", 750},
        };
        for (const auto& [name, ms] : lengths)
            SystemSound::setRecordedLength(QString::fromLatin1(name), ms);
        mainScreen = std::make_unique<MainScreenDouble>();
        AppScreens::setMainScreen(mainScreen.get());
        guestScreen = std::make_unique<GuestScreenDouble>();
    }
    void TearDown() override
    {
        guestScreen.reset();
        mainScreen.reset();
        SystemSound::setConfiguredKind(std::nullopt);
        SystemSound::resetRecording();
        AppTestCase::TearDown();
    }

    static void advance(qint64 ms) { PlatformClock::instance().advance(ms); }

    // What was heard, as "name@ms" from the test's start or the last restart().
    QStringList heard() const
    {
        QStringList names;
        for (const SystemSound::Play& play : SystemSound::recordedPlays().mid(m_firstPlay))
            names << QStringLiteral("%1@%2").arg(play.name).arg(play.atMs - m_start);
        return names;
    }
    void restart()
    {
        m_firstPlay = SystemSound::recordedPlays().size();
        m_start = PlatformClock::instance().elapsedMs();
    }

    static std::unique_ptr<PlaySoundHelper> playerFor(QObject* owner)
    {
        auto player = std::make_unique<PlaySoundHelper>();
        player->setUser_object(owner);
        return player;
    }

    static void play(PlaySoundHelper& player, quint64 type)
    {
        player.setSound_type(type);
        player.playSound();
    }

    std::unique_ptr<MainScreenDouble> mainScreen;
    std::unique_ptr<GuestScreenDouble> guestScreen;

private:
    qsizetype m_firstPlay = 0;
    qint64 m_start = 0;
};

} // namespace

TEST_F(WeighingPrompts, eachTypePlaysItsPromptAndWhatFollows)
{
    struct Case {
        quint64 type;
        QStringList heard;
    };
    const std::vector<Case> cases{
        {0, {"before-connect.mp3@0"}},
        {1, {"after-connect.mp3@0"}},
        // The jingle, then the beep as it ends and every 1.5 s.
        {2, {"measuring.mp3@0", "measuring-di.mp3@1000", "measuring-di.mp3@2500", "measuring-di.mp3@4000",
             "measuring-di.mp3@5500"}},
        {3, {"measuring-di.mp3@0"}},
        {4, {"measuring-over-ding.mp3@0", "measuring-over.mp3@700"}},
        {5, {"measuring-failed-ding.mp3@0", "measuring-failed.mp3@750"}},
        {6, {}},
        {quint64(-1), {}},
    };
    for (const Case& c : cases) {
        restart();
        auto player = playerFor(mainScreen.get());
        play(*player, c.type);
        advance(6000);
        EXPECT_EQ(heard(), c.heard) << "sound_type " << c.type;
        EXPECT_EQ(player->diTimer() != nullptr, c.type == 2) << "sound_type " << c.type;
        // Every prompt, even an unknown one, arms the time-out.
        EXPECT_TRUE(PlatformClock::instance().hasPendingCalls(player.get())) << "sound_type " << c.type;
    }
}

// The gate: without a screen that weighs, its music icon, or with the icon
// switched off, nothing plays, nothing is loaded and no time-out is armed.
TEST_F(WeighingPrompts, nothingPlaysUnlessTheOwnersMusicIconAnimates)
{
    QObject notAScreen;
    GuestScreenDouble withoutIcon;
    withoutIcon.icon.reset();
    mainScreen->icon->stopAnimating();
    for (QObject* owner : std::vector<QObject*>{nullptr, &notAScreen, &withoutIcon, mainScreen.get()}) {
        auto player = playerFor(owner);
        play(*player, 2);
        EXPECT_FALSE(PlatformClock::instance().hasPendingCalls(player.get()));
        EXPECT_EQ(player->beginscale_soundID(), 0u);
        EXPECT_EQ(SystemSound::liveSoundCount(), 0);
        advance(61000);
        EXPECT_EQ(player->diTimer(), nullptr);
    }
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_FALSE(mainScreen->icon->isAnimating());
}

TEST_F(WeighingPrompts, aGoodResultReplacesTheBeep)
{
    auto player = playerFor(mainScreen.get());
    play(*player, 2);
    advance(3000);
    play(*player, 4);
    advance(10000);
    EXPECT_EQ(heard(), (QStringList{"measuring.mp3@0", "measuring-di.mp3@1000", "measuring-di.mp3@2500",
                                    "measuring-over-ding.mp3@3000", "measuring-over.mp3@3700"}));
    EXPECT_EQ(player->diTimer(), nullptr);
    // Loaded anew for the prompt; only its eight sounds are held.
    EXPECT_NE(player->endscale_success_soundID(), 0u);
    EXPECT_EQ(SystemSound::liveSoundCount(), 8);
}

// 60 s after the last prompt the owner's icon stops (the main screen's by
// timeOut, a guest screen's by customerTimeOut), and later prompts stay
// silent until the person switches the icon on again.
TEST_F(WeighingPrompts, theIconStopsSixtySecondsAfterTheLastPrompt)
{
    struct Owner {
        const char* what;
        QObject* screen;
        ImageView* icon;
        ImageView* otherIcon;
    };
    const std::vector<Owner> owners{
        {"main screen", mainScreen.get(), mainScreen->icon.get(), guestScreen->icon.get()},
        {"guest screen", guestScreen.get(), guestScreen->icon.get(), mainScreen->icon.get()},
    };
    for (const Owner& owner : owners) {
        restart();
        auto player = playerFor(owner.screen);
        play(*player, 1);
        advance(30000);
        play(*player, 1);
        advance(59999);
        EXPECT_TRUE(owner.icon->isAnimating()) << owner.what;
        advance(1);
        EXPECT_FALSE(owner.icon->isAnimating()) << owner.what;
        EXPECT_TRUE(owner.otherIcon->isAnimating()) << owner.what;

        play(*player, 4);
        advance(5000);
        EXPECT_EQ(heard(), (QStringList{"after-connect.mp3@0", "after-connect.mp3@30000"})) << owner.what;

        owner.icon->startAnimating();
        play(*player, 0);
        EXPECT_EQ(heard().size(), 3) << owner.what;
        player->stopSound();
    }
}

TEST_F(WeighingPrompts, stopSoundEndsTheBeepAndTheTimeOut)
{
    auto player = playerFor(mainScreen.get());
    play(*player, 2);
    advance(2000);
    ASSERT_NE(player->diTimer(), nullptr);
    player->stopSound();
    EXPECT_EQ(player->diTimer(), nullptr);
    EXPECT_FALSE(PlatformClock::instance().hasPendingCalls(player.get()));
    EXPECT_EQ(player->beginscale_di_soundID(), 0u);
    EXPECT_EQ(SystemSound::liveSoundCount(), 0);
    advance(70000);
    EXPECT_EQ(heard(), (QStringList{"measuring.mp3@0", "measuring-di.mp3@1000"}));
    EXPECT_TRUE(mainScreen->icon->isAnimating());

    // Stopped while the jingle plays: no beep follows it.
    restart();
    play(*player, 2);
    advance(500);
    player->stopSound();
    advance(5000);
    EXPECT_EQ(heard().size(), 1);
    EXPECT_EQ(player->diTimer(), nullptr);
}

// Two screens that weigh, each with its player: the beep after a jingle is
// the jingle's player's, and stops with it.
TEST_F(WeighingPrompts, theBeepBelongsToThePlayerOfTheJingle)
{
    auto mainPlayer = playerFor(mainScreen.get());
    auto guestPlayer = playerFor(guestScreen.get());
    EXPECT_EQ(PlaySoundHelper::helper(), guestPlayer.get());

    play(*mainPlayer, 2);
    advance(1000);
    EXPECT_NE(mainPlayer->diTimer(), nullptr);
    EXPECT_EQ(guestPlayer->diTimer(), nullptr);
    guestPlayer->stopSound();
    advance(1500);
    mainPlayer->stopSound();
    advance(5000);
    EXPECT_EQ(heard(), (QStringList{"measuring.mp3@0", "measuring-di.mp3@1000", "measuring-di.mp3@2500"}));

    // The jingle's player gone before the jingle ends: no beep starts, and
    // its sounds are given back.
    restart();
    play(*mainPlayer, 2);
    advance(500);
    mainPlayer.reset();
    EXPECT_EQ(SystemSound::liveSoundCount(), 0);
    advance(5000);
    EXPECT_EQ(heard(), (QStringList{"measuring.mp3@0"}));
    EXPECT_EQ(guestPlayer->diTimer(), nullptr);

    // The process-wide reference never outlives the player.
    guestPlayer.reset();
    EXPECT_EQ(PlaySoundHelper::helper(), nullptr);
}
