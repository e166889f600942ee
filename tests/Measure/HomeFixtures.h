#pragma once

#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/BleCentral.h"
#include "platform/ScrollView.h"
#include "platform/SimulatedBle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <memory>

// Profiles, results and home lists as the phone keeps them, for the home
// view's tests.
namespace home_fixtures {

struct Goal {
    const char* init = "80";
    const char* object = "70";
    const char* weight = "75";
};

inline UserInfoDetailModel storeProfile(const QString& id, const QString& name, const Goal& goal = {},
                                        const QString& remark = QString())
{
    UserInfoDetailModel profile;
    profile.setUser_id(id);
    profile.setUser_name(name);
    profile.setUser_weightInit(QString::fromLatin1(goal.init));
    profile.setUser_weightObject(QString::fromLatin1(goal.object));
    profile.setUser_weight(QString::fromLatin1(goal.weight));
    profile.setUser_remarkName(remark);
    profile.setUser_gender(QStringLiteral("1"));
    profile.setUser_stature(QStringLiteral("172"));
    CoreDataManager::manager()->addIntoDataSource(profile);
    return profile;
}

inline UserBodyTestInfoModel storeResult(const QString& id, const QString& weight, const QString& bodyFatRate,
                                         const QString& muscleMass, const QString& basalMetabolism,
                                         const QString& physicalAge)
{
    UserBodyTestInfoModel result;
    result.setUser_id(id);
    result.setUser_weight(weight);
    result.setUser_bodyfatrate(bodyFatRate);
    result.setUser_musclemass(muscleMass);
    result.setUser_basalmetabolismrate(basalMetabolism);
    result.setUser_physicalage(physicalAge);
    result.setUser_gender(QStringLiteral("1"));
    result.setUser_height(QStringLiteral("172"));
    result.setUser_bodytype(QStringLiteral("5"));
    result.setUser_testTime(QStringLiteral("2016-06-15T08:30:00"));
    CoreDataManager::manager()->addTestDataIntoDataSourve(result);
    return result;
}

// {key: ids} into the file prefix + key.
inline void writeHomeList(const char* prefix, const QString& key, const QStringList& ids)
{
    SaveFileManager::writeDictToLocalDocumentPath({{key, ids}}, QString::fromLatin1(prefix) + key);
}

// What a label shows, styled or not.
inline QString shownText(const QLabel* label)
{
    if (!label)
        return QStringLiteral("<no label>");
    if (label->textFormat() != Qt::RichText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// A person's horizontal drag across the middle of a pager, through the
// window as a finger would (so a pager that takes no touches gets none).
inline void dragPager(QWidget* window, ScrollView* pager, int dx)
{
    const QRect bounds(pager->contentOrigin(), pager->bounds().size());
    const QPoint start = pager->mapTo(window, bounds.center());
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(handle, start + QPoint(dx / 2, 0));
    QTest::mouseMove(handle, start + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
    QCoreApplication::processEvents();
}

// Guest weighing on the scale link (a simulated one), as the guest screen
// turns it on; off and gone again with this object.
class GuestModeLink {
public:
    GuestModeLink()
    {
        BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
        SimulatedRadio::instance().reset();
        m_manager = std::make_unique<BluetoothManager>();
        AppScreens::setBlueManager(m_manager.get());
        ScaleLinkAccess::setGuestMode(true);
    }
    ~GuestModeLink()
    {
        AppScreens::setBlueManager(nullptr);
        m_manager.reset();
        SimulatedRadio::instance().reset();
        BleCentral::setConfiguredKind(std::nullopt);
    }
    GuestModeLink(const GuestModeLink&) = delete;
    GuestModeLink& operator=(const GuestModeLink&) = delete;

private:
    std::unique_ptr<BluetoothManager> m_manager;
};

} // namespace home_fixtures
