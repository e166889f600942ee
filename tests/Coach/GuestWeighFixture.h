#pragma once

#include "Measure/WeighingOnMainScreen.h"

#include "Coach/GuestWeighController.h"
#include "Coach/NextStepView.h"
#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"

#include <QPushButton>

// The main screen with a scale linked, then the guest weighing screen pushed
// over it the way the guest data entry pushes it: the guest stored as user
// "0", the screen given the guest's height, sex and birth year. The voice
// prompts are recorded, not played.
class GuestWeighFixture : public WeighingOnMainScreen {
protected:
    static inline const QString kGuestUploadPath = NetworkURLManager::getVisitorPostWeightValuesToServerURL().path();
    static inline const QString kGuest = QStringLiteral("0");
    static inline const QString kEndPrompt = QStringLiteral("measuring-over-ding.mp3");
    static inline const QString kFailurePrompt = QStringLiteral("measuring-failed-ding.mp3");
    static inline const QString kWeightAlert = QStringLiteral("您的体重异常，请重新称量！");
    static inline const QString kNetworkAlert = QStringLiteral("网络请求失败，请检查您的网络设置！");

    // The guest's profile as the data entry stores it (birthday on 1 January
    // of the birth year unless given).
    static void storeGuest(const QString& gender = QStringLiteral("1"), int age = 30, const QString& birthDay = QString())
    {
        CoreDataManager::manager()->deleteUserDetailInfo(kGuest);
        CoreDataManager::manager()->deleteUserBodyTestAccording(kGuest);
        const int year = PlatformClock::instance().now().date().year() - age;
        storeProfile(kGuest, QStringLiteral("访客"), gender,
                     birthDay.isNull() ? QStringLiteral("%1-01-01").arg(year) : birthDay);
    }

    // Pushed over the main screen, its prompts switched on.
    GuestWeighController* openGuestScreen(int gender = 1, int age = 30, float height = 170.0f)
    {
        auto* screen = new GuestWeighController;
        screen->setVistorHeight(height);
        screen->setVistorGender(gender);
        screen->setVistorBirthdate(QStringLiteral("%1-01-01").arg(PlatformClock::instance().now().date().year() - age));
        mainScreen()->navigationController()->pushViewController(screen, true);
        advance(NavigationController::kSlideMs + 50);
        if (ImageView* icon = screen->playMudictImageView()) {
            QList<QPixmap> frames;
            for (int i = 1; i <= 4; ++i)
                frames.append(ImageResources::named(QStringLiteral("home_playmusic_%1").arg(i)));
            icon->setAnimationImages(frames);
            icon->setAnimationDuration(2000);
            icon->startAnimating();
        }
        return screen;
    }

    NavigationController* navigation() const { return mainScreen()->navigationController(); }
    static PlaySoundHelper* player(GuestWeighController* screen) { return qobject_cast<PlaySoundHelper*>(screen->soundHelper()); }
    static QPushButton* nextButton(GuestWeighController* screen)
    {
        NextStepView* bar = screen->nextStepView();
        return bar ? bar->button() : nullptr;
    }

    // The weighing overlay on the key window ("" when none).
    QString weighingOverlay() const
    {
        QWidget* loading = ViewTags::viewWithTag(PhoneWindow::keyWindow(), LoadingView::kTag);
        if (!loading)
            return QString();
        auto* title = loading->findChild<QLabel*>(QStringLiteral("loadingLabel"));
        return title ? title->text() : QStringLiteral("(shown)");
    }
    static bool uploadShown(GuestWeighController* screen)
    {
        return ViewTags::viewWithTag(screen, LoadingView::kTag) != nullptr;
    }
    // Steps on and lets the scale measure; waits for an upload's answer.
    void guestWeighs(GuestWeighController* screen, SimulatedScale* scale)
    {
        const int uploads = backend().countTo(kGuestUploadPath);
        scale->stepOn();
        advance(scale->config().measuringMs + 500);
        if (backend().countTo(kGuestUploadPath) > uploads || uploadShown(screen)) {
            ASSERT_TRUE(QTest::qWaitFor([screen] { return !uploadShown(screen); }, 10000));
        }
        advance(10);
    }
    // Waits until the record-status request's overlay on the screen is gone.
    static void waitForTheMark(GuestWeighController* screen)
    {
        ASSERT_TRUE(QTest::qWaitFor([screen] { return !uploadShown(screen); }, 10000));
        advance(500);
    }

    // The cards open on the screen, oldest first.
    static QList<QWidget*> guestCards(GuestWeighController* screen)
    {
        QList<QWidget*> backdrops;
        for (QWidget* view : screen->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const qint64 tag = ViewTags::tag(view);
            if (view->isVisible()
                && (tag == MeasuringRoad::kErrorCardBackdropTag
                    || tag == MeasuringRoad::kSuccessCardBackdropTag))
                backdrops.append(view);
        }
        return backdrops;
    }
    template <typename Card>
    static Card* guestCard(GuestWeighController* screen)
    {
        const QList<QWidget*> backdrops = guestCards(screen);
        return backdrops.isEmpty() ? nullptr : backdrops.last()->findChild<Card*>();
    }

    // A guest record as the backend computes it.
    static QJsonObject guestRecord(int id, double bodyFatRate, double weight = 62.5)
    {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("userid"), 0},
                           {QStringLiteral("weight"), weight},
                           {QStringLiteral("bodyfatrate"), bodyFatRate},
                           {QStringLiteral("musclemass"), 45.26},
                           {QStringLiteral("basalmetabolicrate"), 1533.6},
                           {QStringLiteral("physicalage"), 28.6},
                           {QStringLiteral("ismenstruation"), 0},
                           {QStringLiteral("created"), QStringLiteral("2024-05-01T08:30:00")}};
    }
    static QJsonObject abnormalAnswer(const QJsonValue& message)
    {
        return QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1420}, {QStringLiteral("error_message"), message}};
    }
};
