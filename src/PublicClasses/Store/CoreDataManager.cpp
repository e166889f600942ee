#include "PublicClasses/Store/CoreDataManager.h"

#include "PublicClasses/State/PublicConstants.h"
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

template <typename Record>
std::optional<Record> CoreDataManager::queryRecord(const Entity& entity, const QString& userId)
{
    if (!ensureOpen()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(QStringLiteral("the store is not open"));
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                        .arg(entity.copied.join(QStringLiteral(", ")), QLatin1String(entity.name)))) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error:%1").arg(errorText(query.lastError()));
        return std::nullopt;
    }
    const int idColumn = int(entity.copied.indexOf(QStringLiteral("user_id")));
    std::optional<Record> found;
    unsigned long count = 0;
    while (query.next()) {
        ++count;
        if (found || userId.isNull())
            continue;
        const QVariant rowId = query.value(idColumn);
        if (rowId.isNull() || rowId.toString() != userId)
            continue;
        Record record;
        for (int column = 0; column < entity.copied.size(); ++column) {
            if (const auto* field = findRecordField<Record>(entity.copied.at(column)))
                record.*(field->member) = columnText(query.value(column));
        }
        found = record;
    }
    qCInfo(lcStore).noquote() << QStringLiteral("The count of entry: %1").arg(count);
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
