#pragma once

#include "PublicClasses/State/LastMade.h"
#include "PublicClasses/State/ReminderTexts.h"
#include "PublicClasses/State/ShareDraft.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The signed-in session: the logged-in account and the user being viewed,
// the token, the coach and family-manager flags, the selections of the home
// pager (in memory and on disk), the reminder texts and the share being
// prepared. One for the life of the app object (the one made last);
// instance() makes one when there is none yet. Main thread only.
class Session : public QObject, public LastMade<Session> {
    Q_OBJECT
public:
    Session();
    ~Session() override;

    // The home selection kept for an account (the file
    // USER_SELECT_LOW_USERS_PATH + login id, the list under the login id);
    // empty when the file, the entry or its list is missing or malformed.
    static QStringList storedHomeSelection(const QString& loginId);
    // Writes the whole file: {login id: the list}.
    static void storeHomeSelection(const QString& loginId, const QStringList& userIds);
    // The family file: USER_FAMILY_USERS_PATH + the login id stored in user
    // defaults (APP_LOGIN_USER_CURRENT_LOGIN_ID), holding {currentLoginID:
    // the family members chosen for the home pager}. Written whole, even
    // with an empty list.
    void storeFamilySelection(const QStringList& userIds) const;
    // Its list; empty when the file, the entry or its list is missing or malformed.
    QStringList storedFamilySelection() const;

    bool isHaveAdminister() const { return m_isHaveAdminister; }
    void setIsHaveAdminister(bool value) { m_isHaveAdminister = value; }

    bool isFamilyManager() const { return m_isFamilyManager; }
    void setIsFamilyManager(bool value) { m_isFamilyManager = value; }

    const QString& token() const { return m_token; }
    void setToken(const QString& value) { m_token = value; }

    // Counts the ends of sessions; requests keep the one they were sent in.
    quint64 sessionGeneration() const { return m_sessionGeneration; }
    void raiseSessionGeneration() { ++m_sessionGeneration; }

    const QString& currentID() const { return m_currentID; }
    void setCurrentID(const QString& value) { m_currentID = value; }

    const QString& currentLoginID() const { return m_currentLoginID; }
    void setCurrentLoginID(const QString& value) { m_currentLoginID = value; }

    // Mutable arrays, changed in place by their writers.
    QStringList& selectedUserIdArr() { return m_selectedUserIdArr; }
    void setSelectedUserIdArr(const QStringList& value) { m_selectedUserIdArr = value; }

    QStringList& familyUserIdArr() { return m_familyUserIdArr; }
    void setFamilyUserIdArr(const QStringList& value) { m_familyUserIdArr = value; }

    ReminderTexts& reminderTexts() { return m_reminder; }
    ShareDraft& shareDraft() { return m_share; }

    const QString& notifyTimeStr() const { return m_reminder.notifyTimeStr; }
    void setNotifyTimeStr(const QString& value) { m_reminder.notifyTimeStr = value; }

    const QString& notifyRepeatWeekDay() const { return m_reminder.notifyRepeatWeekDay; }
    void setNotifyRepeatWeekDay(const QString& value) { m_reminder.notifyRepeatWeekDay = value; }

    const QString& wbCurrentUserID() const { return m_share.wbCurrentUserID; }
    void setWbCurrentUserID(const QString& value) { m_share.wbCurrentUserID = value; }

    const QString& wbtoken() const { return m_share.wbtoken; }
    void setWbtoken(const QString& value) { m_share.wbtoken = value; }

    const QString& sharedURLStr() const { return m_share.sharedURLStr; }
    void setSharedURLStr(const QString& value) { m_share.sharedURLStr = value; }

    qint32 sharedTitle() const { return m_share.sharedTitle; }
    void setSharedTitle(qint32 value) { m_share.sharedTitle = value; }

    float weightShared() const { return m_share.weightShared; }
    void setWeightShared(float value) { m_share.weightShared = value; }

    float bodyFatRateShared() const { return m_share.bodyFatRateShared; }
    void setBodyFatRateShared(float value) { m_share.bodyFatRateShared = value; }

    float bodyAgeShared() const { return m_share.bodyAgeShared; }
    void setBodyAgeShared(float value) { m_share.bodyAgeShared = value; }

private:
    bool m_isHaveAdminister = false;
    bool m_isFamilyManager = false;
    QString m_token;
    quint64 m_sessionGeneration = 0;
    QString m_currentID;
    QString m_currentLoginID;
    QStringList m_selectedUserIdArr;
    QStringList m_familyUserIdArr;
    ReminderTexts m_reminder;
    ShareDraft m_share;
};
