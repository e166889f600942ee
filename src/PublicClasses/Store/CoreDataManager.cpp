#include "PublicClasses/Store/CoreDataManager.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

std::unique_ptr<CoreDataManager>& sharedInstance()
{
    static std::unique_ptr<CoreDataManager> instance;
    return instance;
}

QStringList fieldNames(const auto& fields)
{
    QStringList names;
    for (const auto& field : fields)
        names << QString::fromLatin1(field.name);
    return names;
}

QVariant boundText(const QString& text)
{
    // A null text is stored as SQL NULL, so an unset field stays unset.
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QString columnText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString errorText(const QSqlError& error)
{
    return error.text().isEmpty() ? QStringLiteral("unknown error") : error.text();
}

} // namespace

CoreDataManager* CoreDataManager::manager()
{
    auto& instance = sharedInstance();
    if (!instance) {
        instance = std::make_unique<CoreDataManager>();
        // Closed with the application, while Qt's database registry still
        // exists (a static instance would outlive it and crash at exit).
        static const bool closesWithApplication = [] {
            qAddPostRoutine(&CoreDataManager::resetManager);
            return true;
        }();
        Q_UNUSED(closesWithApplication);
    }
    return instance.get();
}

void CoreDataManager::resetManager()
{
    sharedInstance().reset();
}

CoreDataManager::CoreDataManager()
    : m_connectionName(QStringLiteral("CoreDataManager-%1").arg(quintptr(this), 0, 16))
{
}

CoreDataManager::~CoreDataManager()
{
    closeConnection();
}

const CoreDataManager::Entity& CoreDataManager::userInfoDetailEntity()
{
    static const Entity entity = [] {
        Entity e{"UserInfoDetail", {}, {}};
        e.attributes = fieldNames(UserInfoDetailModel::fields());
        // The phone number of the record has no column.
        e.attributes.removeAll(QStringLiteral("user_telNumber"));
        e.copied = e.attributes;
        e.copied.removeAll(QStringLiteral("user_isSelf"));
        e.copied.removeAll(QStringLiteral("user_coach_id"));
        return e;
    }();
    return entity;
}

const CoreDataManager::Entity& CoreDataManager::userBodyTestInfoEntity()
{
    static const Entity entity = [] {
        Entity e{"UserBodyTestInfo", {}, {}};
        e.attributes = fieldNames(UserBodyTestInfoModel::fields());
        e.copied = e.attributes;
        return e;
    }();
    return entity;
}

QString CoreDataManager::storePath() const
{
    return AppPaths::documentsPath() + QLatin1Char('/') + QLatin1String(USER_INFO_STORE_FILE);
}

bool CoreDataManager::hasStore()
{
    return ensureOpen();
}

void CoreDataManager::closeConnection()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool CoreDataManager::openAndCheck(QString* error)
{
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // SQLite makes a new file with the umask's mode, and its journal and WAL
    // files with the mode of the database file: made owner-only first, all are.
    AppPaths::ensurePrivateFile(storePath());
    db.setDatabaseName(storePath());
    if (!db.open()) {
        *error = errorText(db.lastError());
        return false;
    }
    m_rowCounts.clear();
    m_dataVersion = -1;
    // Writes happen on the UI thread: with a write-ahead log and syncs only at
    // its checkpoints a commit costs well under a millisecond instead of two
    // full syncs (a power cut may lose the last commits, never the file; the data
    // is disposable). A failure leaves the rollback journal, which works too.
    QSqlQuery pragmas(db);
    if (!pragmas.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !pragmas.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(errorText(pragmas.lastError()));
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = errorText(tables.lastError());
        return false;
    }
    QStringList existing;
    while (tables.next())
        existing << tables.value(0).toString();

    for (const Entity* entity : {&userInfoDetailEntity(), &userBodyTestInfoEntity()}) {
        const QString table = QString::fromLatin1(entity->name);
        if (existing.contains(table)) {
            // No migration: a table with other columns is an incompatible store.
            QStringList columns;
            const QSqlRecord record = db.record(table);
            for (int i = 0; i < record.count(); ++i)
                columns << record.fieldName(i);
            if (columns != entity->attributes) {
                *error = QStringLiteral("incompatible schema of %1").arg(table);
                return false;
            }
            continue;
        }
        QStringList definitions;
        for (const QString& attribute : entity->attributes)
            definitions << attribute + QStringLiteral(" TEXT");
        QSqlQuery create(db);
        if (!create.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QStringLiteral(", "))))) {
            *error = errorText(create.lastError());
            return false;
        }
    }
    // Lookups go by user_id; an index is invisible to older copies of the
    // app, which read the file as before.
    for (const Entity* entity : {&userInfoDetailEntity(), &userBodyTestInfoEntity()}) {
        QSqlQuery index(db);
        if (!index.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_by_user_id ON %1 (user_id)")
                            .arg(QLatin1String(entity->name)))) {
            *error = errorText(index.lastError());
            return false;
        }
    }
    return true;
}

bool CoreDataManager::ensureOpen()
{
    if (m_openAttempted)
        return m_haveStore;
    m_openAttempted = true;

    const QString path = storePath();
    qCInfo(lcStore).noquote() << QStringLiteral("storeUrl = %1").arg(path);
    QString error;
    if (openAndCheck(&error)) {
        m_haveStore = true;
        return true;
    }
    qCWarning(lcStore).noquote() << QStringLiteral("store error = %1, %2").arg(error, path);

    // The local data is disposable and the backend holds the truth: rather
    // than store nothing for ever, move the damaged file aside and start anew.
    closeConnection();
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (QFile::rename(path, aside)) {
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        qCWarning(lcStore).noquote() << QStringLiteral("damaged store moved to %1; starting a new one").arg(aside);
        if (openAndCheck(&error)) {
            m_haveStore = true;
            return true;
        }
        qCWarning(lcStore).noquote() << QStringLiteral("store error = %1, %2").arg(error, path);
    } else {
        qCWarning(lcStore).noquote() << QStringLiteral("cannot move the damaged store to %1").arg(aside);
    }
    closeConnection();
    return false;
}

qint64 CoreDataManager::rowCount(const Entity& entity)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Another connection's commit changes the data version: counts kept from
    // before it are stale. Our own writes keep them up to date.
    QSqlQuery version(db);
    if (version.exec(QStringLiteral("PRAGMA data_version")) && version.next()) {
        const qint64 now = version.value(0).toLongLong();
        if (now != m_dataVersion)
            m_rowCounts.clear();
        m_dataVersion = now;
    } else {
        m_rowCounts.clear();
    }
    const QString table = QLatin1String(entity.name);
    if (const auto known = m_rowCounts.constFind(table); known != m_rowCounts.constEnd())
        return *known;
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !count.next())
        return 0;
    return m_rowCounts[table] = count.value(0).toLongLong();
}

void CoreDataManager::countChange(const Entity& entity, qint64 rows)
{
    const auto known = m_rowCounts.find(QLatin1String(entity.name));
    if (known != m_rowCounts.end())
        *known += rows;
}

template <typename Record>
std::optional<Record> CoreDataManager::queryRecord(const Entity& entity, const QString& userId)
{
    if (!ensureOpen()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(QStringLiteral("the store is not open"));
        return std::nullopt;
    }
    std::optional<Record> found;
    // A null id matches no row, not even the rows without one.
    if (!userId.isNull()) {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        // Of several rows of one user the first stored wins.
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE user_id = ? ORDER BY rowid LIMIT 1")
                          .arg(entity.copied.join(QStringLiteral(", ")), QLatin1String(entity.name)));
        query.addBindValue(userId);
        if (!query.exec()) {
            qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(errorText(query.lastError()));
            return std::nullopt;
        }
        if (query.next()) {
            Record record;
            for (int column = 0; column < entity.copied.size(); ++column) {
                if (const auto* field = findRecordField<Record>(entity.copied.at(column)))
                    record.*(field->member) = columnText(query.value(column));
            }
            found = record;
        }
    }
    qCInfo(lcStore).noquote() << QStringLiteral("The count of entry: %1").arg(rowCount(entity));
    return found;
}

template <typename Record>
void CoreDataManager::updateRecords(const Entity& entity, const std::optional<Record>& stored, const Record& newData)
{
    if (!stored || !ensureOpen())
        return;
    QStringList assignments;
    for (const QString& column : entity.copied)
        assignments << column + QStringLiteral(" = ?");
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE user_id IS ?")
                      .arg(QLatin1String(entity.name), assignments.join(QStringLiteral(", "))));
    for (const QString& column : entity.copied)
        query.addBindValue(boundText(newData.*(findRecordField<Record>(column)->member)));
    query.addBindValue(boundText(stored->user_id()));
    if (!query.exec())
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(errorText(query.lastError()));
}

template <typename Record>
bool CoreDataManager::insertRecord(const Entity& entity, const Record& model, const char* successLog)
{
    if (!ensureOpen()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(QStringLiteral("the store is not open"));
        return false;
    }
    QStringList columns = entity.copied;
    const bool isProfile = entity.attributes.contains(QStringLiteral("user_isSelf"));
    if (isProfile)
        columns << QStringLiteral("user_isSelf");
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(entity.name), columns.join(QStringLiteral(", ")),
                           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (const QString& column : entity.copied)
        query.addBindValue(boundText(model.*(findRecordField<Record>(column)->member)));
    // A new profile row is never the account's own until a login says so.
    if (isProfile)
        query.addBindValue(QStringLiteral("0"));
    if (!query.exec()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(errorText(query.lastError()));
        return false;
    }
    countChange(entity, 1);
    qCInfo(lcStore).noquote() << successLog;
    return true;
}

void CoreDataManager::deleteRecords(const Entity& entity, const QString& userId)
{
    if (!ensureOpen()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1,%2").arg(QStringLiteral("the store is not open"), storePath());
        return;
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE user_id IS ?").arg(QLatin1String(entity.name)));
    query.addBindValue(boundText(userId));
    if (!query.exec())
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1,%2").arg(errorText(query.lastError()), query.lastError().nativeErrorCode());
    else
        countChange(entity, -query.numRowsAffected());
}

QList<UserInfoDetailModel> CoreDataManager::addUsersIntoDataSource(const QJsonValue& data)
{
    QList<UserInfoDetailModel> users;
    for (const QJsonValue& value : data.toArray()) {
        if (!value.isObject())
            continue;
        UserInfoDetailModel model;
        model.parseDataFromDataDict(value.toObject());
        addIntoDataSource(model);
        users.append(model);
    }
    return users;
}

void CoreDataManager::addIntoDataSource(const UserInfoDetailModel& model)
{
    const auto stored = queryUserDetailModel(model.user_id());
    if (stored) {
        update(stored, model);
        return;
    }
    insertRecord(userInfoDetailEntity(), model, "Save successful!");
}

std::optional<UserInfoDetailModel> CoreDataManager::queryUserDetailModel(const QString& userId)
{
    return queryRecord<UserInfoDetailModel>(userInfoDetailEntity(), userId);
}

void CoreDataManager::update(const std::optional<UserInfoDetailModel>& stored, const UserInfoDetailModel& newData)
{
    updateRecords(userInfoDetailEntity(), stored, newData);
}

void CoreDataManager::deleteUserDetailInfo(const QString& userId)
{
    deleteRecords(userInfoDetailEntity(), userId);
}

void CoreDataManager::addTestDataIntoDataSourve(const UserBodyTestInfoModel& model)
{
    const auto stored = queryUserTestDataModel(model.user_id());
    if (stored) {
        updateTestData(stored, model);
        return;
    }
    insertRecord(userBodyTestInfoEntity(), model, "Test data Save successful!");
}

void CoreDataManager::updateTestData(const std::optional<UserBodyTestInfoModel>& stored,
                                     const UserBodyTestInfoModel& newData)
{
    updateRecords(userBodyTestInfoEntity(), stored, newData);
}

std::optional<UserBodyTestInfoModel> CoreDataManager::queryUserTestDataModel(const QString& userId)
{
    return queryRecord<UserBodyTestInfoModel>(userBodyTestInfoEntity(), userId);
}

void CoreDataManager::deleteUserBodyTestAccording(const QString& userId)
{
    deleteRecords(userBodyTestInfoEntity(), userId);
}
