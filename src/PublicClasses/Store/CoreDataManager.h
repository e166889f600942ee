#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The local store: the profile (`UserInfoDetail`) and the latest result
// (`UserBodyTestInfo`) of every user seen on this phone, one row per user,
// in Documents/UserInfo.sqlite. Every change is committed before an operation
// returns, and every read sees it; it reaches the disk at the write-ahead
// log's next checkpoint. The backend holds the truth; this data is disposable.
class CoreDataManager {
public:
    static CoreDataManager* manager();
    // Drops the shared instance; the next manager() opens the store again
    // where the data root now points (tests).
    static void resetManager();

    CoreDataManager();
    ~CoreDataManager();
    CoreDataManager(const CoreDataManager&) = delete;
    CoreDataManager& operator=(const CoreDataManager&) = delete;

    // Profiles: upsert by user_id.
    void addIntoDataSource(const UserInfoDetailModel& model);
    // Stores each user object of a list answer (other entries are skipped)
    // and gives them back in order.
    QList<UserInfoDetailModel> addUsersIntoDataSource(const QJsonValue& data);
    std::optional<UserInfoDetailModel> queryUserDetailModel(const QString& userId);
    // Copies newData into every row of stored's user_id (renaming them when
    // newData has another id). Nothing happens without a stored record.
    void update(const std::optional<UserInfoDetailModel>& stored, const UserInfoDetailModel& newData);
    void deleteUserDetailInfo(const QString& userId);
    // The six lengths of a girth record (`lenwaist`...), as "%@" texts, into
    // the user's stored profile; nothing is stored without a profile.
    void storeTheGirths(const QString& userId, const QJsonObject& record);

    // Latest results: upsert by user_id.
    void addTestDataIntoDataSourve(const UserBodyTestInfoModel& model);
    void updateTestData(const std::optional<UserBodyTestInfoModel>& stored, const UserBodyTestInfoModel& newData);
    std::optional<UserBodyTestInfoModel> queryUserTestDataModel(const QString& userId);
    void deleteUserBodyTestAccording(const QString& userId);

    QString storePath() const;
    // The store opened (at once or after moving a damaged file aside).
    bool hasStore();

    struct Entity {
        const char* name;
        QStringList attributes; // columns in declared order
        QStringList copied;     // what record copies cover
    };
    static const Entity& userInfoDetailEntity();
    static const Entity& userBodyTestInfoEntity();

private:
    bool ensureOpen();
    bool openAndCheck(QString* error);
    void closeConnection();

    template <typename Record>
    std::optional<Record> queryRecord(const Entity& entity, const QString& userId);
    template <typename Record>
    void updateRecords(const Entity& entity, const std::optional<Record>& stored, const Record& newData);
    template <typename Record>
    bool insertRecord(const Entity& entity, const Record& model, const char* successLog);
    void deleteRecords(const Entity& entity, const QString& userId);
    // The rows of a table, for the lookups' log line, counted once and then
    // kept up to date by our own writes.
    qint64 rowCount(const Entity& entity);
    void countChange(const Entity& entity, qint64 rows);

    QString m_connectionName;
    QHash<QString, qint64> m_rowCounts;
    qint64 m_dataVersion = -1;
    bool m_openAttempted = false;
    bool m_haveStore = false;
};
