/*
 * Shared fixture for the scale tests: it launches the app logged in as user 1024 with a stored
 * woman's profile on the simulated Bluetooth central. It then waits out the home page's Bluetooth
 * start delay so the manager exists. Helpers add simulated scales to the radio, search long enough
 * to hear one advertisement round, and pick a listed name in the manager's table. Another helper
 * reads back the progress overlay text. LinkEventLog records the link notifications posted after
 * it is built, so a test creates it before the step it watches.
 */
#pragma once

#include "support/LaunchTestCase.h"
#include "support/UiTestCase.h"

#include "Measure/BluetoothConnectingView.h"
#include "Measure/HomeMainPage.h"
#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"
#include "platform/SimulatedBle.h"

#include <QListWidget>
#include <QTest>

// What the scale link posted, one line each: "LJSBCG {name}", "LJSBSB 1",
// "CANCLE".
class LinkEventLog : public QObject {
public:
    // Each of the three notifications maps to a short label. A line adds the note's object as text
    // when non-empty and the userInfo name in braces: LJSBCG with name QEMV-01 and an empty object
    // gives "LJSBCG {QEMV-01}".
    LinkEventLog()
    {
        const std::pair<const char*, const char*> names[] = {
            {BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG, "LJSBCG"},
            {BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB, "LJSBSB"},
            {CANCLESEARCHBLUETOOTH, "CANCLE"},
        };
        for (const auto& [name, shortName] : names) {
            const QString label = QString::fromLatin1(shortName);
            // The lambda writes into events through the captured this, and the observer is
            // registered under this same object.
            NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(name), [this, label](const Notification& note) {
                QString line = label;
                if (!note.object.toString().isEmpty())
                    line += QLatin1Char(' ') + note.object.toString();
                if (note.userInfo.contains(QStringLiteral("name")))
                    line += QStringLiteral(" {%1}").arg(note.userInfo.value(QStringLiteral("name")).toString());
                events.append(line);
            });
        }
    }
    QStringList events;
};

// The main screen of a remembered login with the link made (its first
// second passed), the simulated air empty until a test fills it.
class ScaleOnMainScreen : public LaunchTestCase {
protected:
    // The simulated central is chosen and the radio emptied before launch, so the app's Bluetooth
    // starts on an empty simulated air.
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
        SimulatedRadio::instance().reset();
        rememberLogin(QStringLiteral("1024"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        UserInfoDetailModel me;
        me.setUser_id(QStringLiteral("1024"));
        me.setUser_name(QStringLiteral("张三"));
        me.setUser_stature(QStringLiteral("172"));
        me.setUser_gender(QStringLiteral("2"));
        me.setUser_birthDay(QStringLiteral("1985-06-15"));
        CoreDataManager::manager()->addIntoDataSource(me);
        launch();
        ASSERT_NE(mainScreen(), nullptr);
        // The manager is asserted only after the home page's Bluetooth start delay has passed.
        advance(HomeMainPage::kInitBlueToothDelayMs);
        ASSERT_NE(manager(), nullptr);
    }
    void TearDown() override
    {
        // The setup is undone before the base teardown, so the next test starts from an empty
        // radio and no configured central kind.
        SimulatedRadio::instance().reset();
        BleCentral::setConfiguredKind(std::nullopt);
        LaunchTestCase::TearDown();
    }

    BluetoothManager* manager() const { return AppScreens::blueManager(); }
    BLElib* transport() const { return manager()->bleModel()->bleManager(); }
    // dynamic_cast gives null if the home part is not a HomeMainPage.
    HomeMainPage* homePage() const { return dynamic_cast<HomeMainPage*>(mainScreenParts()->home()); }
    BluetoothConnectingView* hint() const { return homePage()->hint(); }
    // Checks for viewType 2, the hint form the tests read as asking for a shake.
    bool hintAsksForAShake() const { return hint()->isVisible() && hint()->viewType() == 2; }

    // A scale that measures measuringMs after it was answered.
    static SimulatedScale* addScale(const QString& name, quint16 service = 0x18F0,
                                    qint64 measuringMs = SimulatedScaleConfig().measuringMs)
    {
        SimulatedScaleConfig config;
        config.name = name;
        config.measuringMs = measuringMs;
        // The last group is the name's hash in 12 zero-padded hex digits, so the same name always
        // gets the same identifier.
        config.identifier = QStringLiteral("5A1E0000-0000-4000-8000-%1").arg(qHash(name), 12, 16, QLatin1Char('0'));
        config.service = service;
        config.stepOnAfterMs = -1;
        auto* scale = new SimulatedScale(config);
        // The scale is handed to the radio and also returned, so a test can step on it or break
        // it.
        SimulatedRadio::instance().addPeripheral(scale);
        return scale;
    }

    // The transport's object for a simulated peripheral, once heard.
    BlePeripheral* seen(SimulatedPeripheral* peripheral) const
    {
        // Null when the transport's central is not the simulated one.
        auto* central = qobject_cast<SimulatedCentral*>(transport()->centralManager());
        return central ? central->handleFor(peripheral) : nullptr;
    }

    // "text" while the progress overlay shows it, with "(blocking)" when it takes touches.
    static QString notice()
    {
        ProgressHud* hud = ProgressHud::shared();
        if (!hud->isShown())
            return QString();
        return hud->text() + (hud->blocksTouches() ? QStringLiteral(" (blocking)") : QString());
    }

    QStringList listedNames() const
    {
        // Stays empty when the picker table is not open.
        QStringList names;
        if (QListWidget* table = manager()->mainTable()) {
            for (int row = 0; row < table->count(); ++row)
                names.append(table->item(row)->text());
        }
        return names;
    }

    // Searches until the air's advertisements were heard once.
    void search()
    {
        manager()->connectCBManager();
        // Runs ten ms past one advertising interval, so each scale has advertised at least once.
        advance(SimulatedRadio::instance().advertisingIntervalMs() + 10);
    }

    void pick(const QString& name)
    {
        QListWidget* table = manager()->mainTable();
        ASSERT_NE(table, nullptr);
        const QList<QListWidgetItem*> found = table->findItems(name, Qt::MatchExactly);
        // Exactly one row must carry the name; the click lands in the centre of that row's rect on
        // the viewport.
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(found.first()).center());
    }

    // Searches, picks the scale and lets the link come up.
    void linkTo(const QString& name)
    {
        search();
        pick(name);
        // 200 ms is the time the tests allow for the link to come up.
        advance(200);
    }
};
