#pragma once

#include "ScaleOnMainScreen.h"

#include "Measure/MeasuringRoad.h"
#include "Measure/ScaleErrorAlertView.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/Switch.h"
#include "platform/SystemSound.h"
#include "platform/ViewTags.h"

#include <QPixmap>

// The main screen of ScaleOnMainScreen with the voice prompts switched on
// (recorded, not played) and a scale of a chosen weight linked: a person
// steps on, the measurement goes to the backend, and the test sees what the
// person sees, hears and what the scale shows.
class WeighingOnMainScreen : public ScaleOnMainScreen {
protected:
    static inline const QString kUploadPath = NetworkURLManager::getPostTestValueToServerURL().path();
    static inline const QString kRecordStatusPath = NetworkURLManager::getUpdateTestingRecordTypeURL().path();

    void SetUp() override
    {
        SystemSound::setConfiguredKind(SystemSound::Kind::Recording);
        SystemSound::resetRecording();
        ScaleOnMainScreen::SetUp();
        switchPromptsOn();
    }
    void TearDown() override
    {
        ScaleOnMainScreen::TearDown();
        SystemSound::setConfiguredKind(std::nullopt);
        SystemSound::resetRecording();
    }

    // The home view's music icon animates: the prompts play.
    void switchPromptsOn()
    {
        auto* icon = qobject_cast<ImageView*>(homePage()->getMusicImageView());
        ASSERT_NE(icon, nullptr);
        icon->setAnimationImages(QList<QPixmap>(4, QPixmap(8, 8)));
        icon->setAnimationDuration(2000);
        icon->startAnimating();
    }

    // A scale of that weight (and impedances), linked; the one linked
    // before is let go.
    SimulatedScale* linkScaleOf(float weight,
                                std::array<float, 10> impedances = SimulatedScaleConfig().impedances)
    {
        if (ScaleLinkAccess::isScaleLinked()) {
            ScaleLinkAccess::dropScaleLink();
            advance(50);
        }
        SimulatedRadio::instance().reset();
        SimulatedScaleConfig config;
        config.name = QStringLiteral("QEMV-%1").arg(++m_scales);
        config.identifier = QStringLiteral("5A1E0000-0000-4000-8000-%1").arg(m_scales, 12, 10, QLatin1Char('0'));
        config.weight = weight;
        config.impedances = impedances;
        config.stepOnAfterMs = -1;
        auto* scale = new SimulatedScale(config);
        SimulatedRadio::instance().addPeripheral(scale);
        linkTo(config.name);
        EXPECT_TRUE(ScaleLinkAccess::isScaleLinked());
        return scale;
    }

    // Steps on and lets the scale measure; with an upload, waits for its
    // answer to be handled (the upload overlay gone).
    void stepOnAndWeigh(SimulatedScale* scale)
    {
        const int uploadsBefore = backend().countTo(kUploadPath);
        scale->stepOn();
        advance(scale->config().measuringMs + 500);
        if (backend().countTo(kUploadPath) > uploadsBefore || uploadOverlayShown())
            waitForTheAnswer();
    }

    bool uploadOverlayShown() const { return ViewTags::viewWithTag(mainScreen(), LoadingView::kTag) != nullptr; }
    // Waits until a request's overlay on the main screen has gone.
    void waitForTheAnswer()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !uploadOverlayShown(); }, 10000));
        advance(10);
    }

    // The values the result frames since `from` showed on the scale.
    static QList<float> resultsShown(const SimulatedScale* scale, qsizetype from)
    {
        QList<float> values;
        for (const QByteArray& frame : scale->receivedFrames().mid(from)) {
            if (const std::optional<float> value = ScaleFrame::resultValue(frame))
                values.append(*value);
        }
        return values;
    }

    // The closing jingles heard since `from` plays: the end or failure prompt.
    static QStringList closingPrompts(qsizetype from)
    {
        QStringList names;
        for (const SystemSound::Play& play : SystemSound::recordedPlays().mid(from)) {
            if (play.name.endsWith(QLatin1String("-ding.mp3")))
                names.append(play.name);
        }
        return names;
    }

    // The open cards' backdrops, oldest first.
    QList<QWidget*> cardBackdrops() const
    {
        QList<QWidget*> backdrops;
        for (QWidget* view : mainScreen()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const qint64 tag = ViewTags::tag(view);
            if (view->isVisible()
                && (tag == MeasuringRoad::kErrorCardBackdropTag
                    || tag == MeasuringRoad::kSuccessCardBackdropTag))
                backdrops.append(view);
        }
        return backdrops;
    }
    template <typename Card>
    Card* openCard() const
    {
        const QList<QWidget*> backdrops = cardBackdrops();
        return backdrops.isEmpty() ? nullptr : backdrops.last()->findChild<Card*>();
    }

    // The stored profile of a user, with these values.
    static void storeProfile(const QString& userId, const QString& name, const QString& gender,
                             const QString& birthDay)
    {
        UserInfoDetailModel profile;
        profile.setUser_id(userId);
        profile.setUser_name(name);
        profile.setUser_stature(QStringLiteral("170"));
        profile.setUser_gender(gender);
        profile.setUser_birthDay(birthDay);
        CoreDataManager::manager()->addIntoDataSource(profile);
    }

    // A computed record as the backend answers it.
    static QJsonObject record(int id, const QString& userId, double bodyFatRate)
    {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("userid"), userId},
                           {QStringLiteral("weight"), 62.5},
                           {QStringLiteral("bodyfatrate"), bodyFatRate},
                           {QStringLiteral("created"), QStringLiteral("2024-05-01T08:30:00")}};
    }

private:
    int m_scales = 0;
};
