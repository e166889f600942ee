/*
 * Exercises CoreDataManager's SQLite store, where profile and latest-result rows are written by
 * user id, read back as models, moved to a new id and deleted per user. Other tests reopen the
 * store file through a fresh manager or a separate QSqlDatabase connection to check persistence,
 * recovery from a damaged file or a foreign schema, the row-count log line of each lookup, WAL
 * mode and file permissions. The helpers build models with predictable field values and run raw
 * SQL on named connections that are removed after use.
 */
#include "PublicClasses/Store/CoreDataManager.h"
#include "support/AppTestCase.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

namespace {

// Fills the fields the tests compare; the remark name is an empty string rather than null, which
// the read-back keeps distinct from an unset field.
UserInfoDetailModel profile(const QString& id, const QString& name, const QString& weight = QStringLiteral("60.0"))
{
    UserInfoDetailModel model;
    model.setUser_id(id);
    model.setUser_name(name);
    model.setUser_gender(QStringLiteral("1"));
    model.setUser_stature(QStringLiteral("175"));
    model.setUser_weight(weight);
    model.setUser_ismenstruation(QStringLiteral("0"));
    model.setUser_remarkName(QStringLiteral(""));
    return model;
}

// Each field gets its own name plus the weight through its member pointer, so two results of one
// user differ in every field and a whole-row replacement can be told from a partial one.
UserBodyTestInfoModel result(const QString& id, const QString& weight)
{
    UserBodyTestInfoModel model;
    for (const auto& field : UserBodyTestInfoModel::fields())
        model.*(field.member) = QString::fromLatin1(field.name) + QStringLiteral("-") + weight;
    model.setUser_id(id);
    model.setUser_weight(weight);
    return model;
}

// The inner block destroys the query and the QSqlDatabase handle before removeDatabase; the result
// stays -1 when the query fails, for example on a missing table.
int rowCount(const QString& table)
{
    const QString path = CoreDataManager::manager()->storePath();
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return count;
}

// Statements run on a connection of their own, as another copy of the app
// (or an older one) would.
void onOtherConnection(const QStringList& statements, QStringList* answers = nullptr)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(CoreDataManager::manager()->storePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
            if (answers && query.next())
                answers->append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

} // namespace

using LocalStore = AppTestCase;

// Two writes for id 1024 leave one row, because the second replaces every field of the first.
TEST_F(LocalStore, profileUpsertKeepsOneRowPerUserAndReadsBackTwentyFields)
{
    auto* store = CoreDataManager::manager();
    UserInfoDetailModel first = profile(QStringLiteral("1024"), QStringLiteral("first"));
    first.setUser_isSelf(QStringLiteral("1"));
    first.setUser_coach_id(QStringLiteral("9"));
    first.setUser_telNumber(QStringLiteral("13900000000"));
    store->addIntoDataSource(first);
    store->addIntoDataSource(profile(QStringLiteral("2048"), QStringLiteral("other")));
    store->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("second"), QStringLiteral("61.5")));

    EXPECT_EQ(rowCount(QStringLiteral("UserInfoDetail")), 2);
    const auto stored = store->queryUserDetailModel(QStringLiteral("1024"));
    ASSERT_TRUE(stored.has_value());
    UserInfoDetailModel expected = profile(QStringLiteral("1024"), QStringLiteral("second"), QStringLiteral("61.5"));
    EXPECT_EQ(*stored, expected); // isSelf, coach id and phone field unset; unset fields stay unset
    EXPECT_TRUE(stored->user_cycle().isNull());
    EXPECT_EQ(stored->user_remarkName(), QStringLiteral(""));

    // Lookup matches the whole id, so "10" does not find "1024".
    EXPECT_FALSE(store->queryUserDetailModel(QStringLiteral("10")).has_value()); // no prefix match
    EXPECT_FALSE(store->queryUserDetailModel(QString()).has_value());
}

// Rows written with a null id are each added as new rows, and neither a null nor an empty lookup
// finds them; a new row's user_isSelf is stored as "0", checked below with raw SQL.
TEST_F(LocalStore, newProfileRowIsNotSelfAndNilIdRowsAreNeverFound)
{
    auto* store = CoreDataManager::manager();
    store->addIntoDataSource(profile(QString(), QStringLiteral("nobody")));
    store->addIntoDataSource(profile(QString(), QStringLiteral("nobody again")));
    EXPECT_EQ(rowCount(QStringLiteral("UserInfoDetail")), 2);
    EXPECT_FALSE(store->queryUserDetailModel(QString()).has_value());
    EXPECT_FALSE(store->queryUserDetailModel(QStringLiteral("")).has_value());

    store->addIntoDataSource(profile(QStringLiteral("0"), QStringLiteral("guest")));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
    db.setDatabaseName(store->storePath());
    ASSERT_TRUE(db.open());
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT user_isSelf FROM UserInfoDetail WHERE user_id = '0'")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("0"));
    }
    // Closing and dropping the handle before removeDatabase leaves no copy of the connection in
    // use when it is removed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
}

// With no old model nothing changes, and an old model without a stored row inserts nothing; a
// found row takes all fields of the new model, id included, so row 0 becomes 3000.
TEST_F(LocalStore, updateCopiesIntoTheStoredIdAndCanRename)
{
    auto* store = CoreDataManager::manager();
    store->addIntoDataSource(profile(QStringLiteral("0"), QStringLiteral("guest")));

    store->update(std::nullopt, profile(QStringLiteral("0"), QStringLiteral("ignored")));
    EXPECT_EQ(store->queryUserDetailModel(QStringLiteral("0"))->user_name(), QStringLiteral("guest"));

    store->update(profile(QStringLiteral("77"), QStringLiteral("no such row")), profile(QStringLiteral("77"), QStringLiteral("x")));
    EXPECT_FALSE(store->queryUserDetailModel(QStringLiteral("77")).has_value());

    store->update(store->queryUserDetailModel(QStringLiteral("0")), profile(QStringLiteral("3000"), QStringLiteral("registered")));
    EXPECT_FALSE(store->queryUserDetailModel(QStringLiteral("0")).has_value());
    EXPECT_EQ(store->queryUserDetailModel(QStringLiteral("3000"))->user_name(), QStringLiteral("registered"));
}

// Three writes for two users leave two rows, the later write for user 1 replacing the whole row;
// deleting an unknown id is harmless and each delete touches only its own user.
TEST_F(LocalStore, latestResultIsReplacedWholeAndDeletesTouchOnlyTheirUser)
{
    auto* store = CoreDataManager::manager();
    store->addTestDataIntoDataSourve(result(QStringLiteral("1"), QStringLiteral("60.0")));
    store->addTestDataIntoDataSourve(result(QStringLiteral("2"), QStringLiteral("70.0")));
    store->addTestDataIntoDataSourve(result(QStringLiteral("1"), QStringLiteral("59.5")));

    EXPECT_EQ(rowCount(QStringLiteral("UserBodyTestInfo")), 2);
    EXPECT_EQ(*store->queryUserTestDataModel(QStringLiteral("1")), result(QStringLiteral("1"), QStringLiteral("59.5")));
    EXPECT_EQ(*store->queryUserTestDataModel(QStringLiteral("2")), result(QStringLiteral("2"), QStringLiteral("70.0")));

    store->deleteUserBodyTestAccording(QStringLiteral("404")); // nothing matches; still fine
    store->deleteUserBodyTestAccording(QStringLiteral("1"));
    store->deleteUserDetailInfo(QStringLiteral("1"));
    EXPECT_FALSE(store->queryUserTestDataModel(QStringLiteral("1")).has_value());
    EXPECT_TRUE(store->queryUserTestDataModel(QStringLiteral("2")).has_value());
}

// resetManager drops the shared instance, and a fresh CoreDataManager on the same file must read
// back both rows.
TEST_F(LocalStore, aLaterProcessSeesWhatWasSaved)
{
    CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("kept")));
    CoreDataManager::manager()->addTestDataIntoDataSourve(result(QStringLiteral("1024"), QStringLiteral("66.6")));
    CoreDataManager::resetManager();

    CoreDataManager reopened;
    EXPECT_EQ(reopened.queryUserDetailModel(QStringLiteral("1024"))->user_name(), QStringLiteral("kept"));
    EXPECT_EQ(reopened.queryUserTestDataModel(QStringLiteral("1024"))->user_weight(), QStringLiteral("66.6"));
}

// The store is overwritten with 4096 bytes that do not form an SQLite file; the next manager moves
// it aside under the .damaged suffix and serves a fresh store.
TEST_F(LocalStore, aDamagedStoreIsMovedAsideAndAFreshOneServes)
{
    const QString path = CoreDataManager::manager()->storePath();
    CoreDataManager::resetManager();
    {
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '\x5a'));
    }

    auto* store = CoreDataManager::manager();
    EXPECT_TRUE(store->hasStore());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
    store->addIntoDataSource(profile(QStringLiteral("5"), QStringLiteral("after recovery")));
    EXPECT_EQ(store->queryUserDetailModel(QStringLiteral("5"))->user_name(), QStringLiteral("after recovery"));
}

// A table of the right name with other columns is replaced the same way as a damaged file.
TEST_F(LocalStore, aStoreOfAnotherSchemaIsReplacedToo)
{
    const QString path = CoreDataManager::manager()->storePath();
    CoreDataManager::resetManager();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE UserInfoDetail (user_id TEXT, something_else TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    auto* store = CoreDataManager::manager();
    store->addIntoDataSource(profile(QStringLiteral("6"), QStringLiteral("fresh")));
    EXPECT_TRUE(store->queryUserDetailModel(QStringLiteral("6")).has_value());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
}

// The raw inserts add a second row for id 2 and rows with NULL and empty ids; a lookup returns the
// first stored row of its id, the empty id finds its row, and each lookup logs the table's total
// row count.
TEST_F(LocalStore, theFirstStoredRowOfAUserWinsAndEachLookupLogsTheRowCount)
{
    auto* store = CoreDataManager::manager();
    store->addIntoDataSource(profile(QStringLiteral("1"), QStringLiteral("one")));
    store->addIntoDataSource(profile(QStringLiteral("2"), QStringLiteral("two")));
    // Rows an older copy could leave: a second row of one user, rows without an id.
    onOtherConnection({QStringLiteral("INSERT INTO UserInfoDetail (user_id, user_name) VALUES ('2', 'two again')"),
                       QStringLiteral("INSERT INTO UserInfoDetail (user_id, user_name) VALUES (NULL, 'nobody')"),
                       QStringLiteral("INSERT INTO UserInfoDetail (user_id, user_name) VALUES ('', 'empty id')")});

    const auto lookup = [&](const QString& id) {
        LogCapture log;
        const auto found = store->queryUserDetailModel(id);
        const QStringList counts = log.lines().filter(QStringLiteral("The count of entry: "));
        return std::make_pair(found ? found->user_name() : QStringLiteral("(none)"), counts);
    };
    const QStringList five{QStringLiteral("The count of entry: 5")};
    EXPECT_EQ(lookup(QStringLiteral("2")), std::make_pair(QStringLiteral("two"), five));
    EXPECT_EQ(lookup(QStringLiteral("")), std::make_pair(QStringLiteral("empty id"), five));
    EXPECT_EQ(lookup(QString()), std::make_pair(QStringLiteral("(none)"), five));
    EXPECT_EQ(lookup(QStringLiteral("404")), std::make_pair(QStringLiteral("(none)"), five));

    // The count follows our own writes and those of another connection.
    store->deleteUserDetailInfo(QStringLiteral("2"));
    // Deleting id 2 removes both of its rows, so 5 becomes 3; then one write of our own and one
    // from the other connection bring it back to 5.
    EXPECT_EQ(lookup(QStringLiteral("2")).second, QStringList{QStringLiteral("The count of entry: 3")});
    store->addIntoDataSource(profile(QStringLiteral("3"), QStringLiteral("three")));
    onOtherConnection({QStringLiteral("INSERT INTO UserInfoDetail (user_id, user_name) VALUES ('4', 'four')")});
    EXPECT_EQ(lookup(QStringLiteral("4")),
              std::make_pair(QStringLiteral("four"), QStringList{QStringLiteral("The count of entry: 5")}));
    // Each table is counted alone.
    store->addTestDataIntoDataSourve(result(QStringLiteral("1"), QStringLiteral("60.0")));
    LogCapture log;
    store->queryUserTestDataModel(QStringLiteral("1"));
    EXPECT_EQ(log.lines().filter(QStringLiteral("The count of entry: ")), QStringList{QStringLiteral("The count of entry: 1")});
}

TEST_F(LocalStore, aWriteIsReadAtOnceHereAndElsewhereAndTheLogFilesAreOwnerOnly)
{
    // A umask of 022 would leave group and other read bits on new files, so the owner-only check
    // below cannot pass by the umask alone.
    const mode_t previous = ::umask(022);
    auto* store = CoreDataManager::manager();
    // Each write must be visible at once both through the shared manager and through this second
    // manager on the same file.
    CoreDataManager elsewhere; // a second connection to the same file
    for (const QString& weight : {QStringLiteral("60.0"), QStringLiteral("59.5"), QStringLiteral("59.0")}) {
        store->addTestDataIntoDataSourve(result(QStringLiteral("1"), weight));
        EXPECT_EQ(store->queryUserTestDataModel(QStringLiteral("1"))->user_weight(), weight);
        EXPECT_EQ(elsewhere.queryUserTestDataModel(QStringLiteral("1"))->user_weight(), weight);
    }
    ::umask(previous);

    const QString path = store->storePath();
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        // Any permission bit beyond owner and user read and write fails the check, for the main
        // file and its WAL and shared-memory files alike.
        EXPECT_EQ(QFileInfo(file).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << file.toStdString();
    }
    // A plain connection, as older copies of the app open it, reads the
    // same rows and sees the index as nothing but an index.
    QStringList answers;
    onOtherConnection({QStringLiteral("PRAGMA journal_mode"),
                       QStringLiteral("SELECT user_weight FROM UserBodyTestInfo WHERE user_id = '1'"),
                       QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'UserBodyTestInfo'")},
                      &answers);
    // A plain connection sees WAL journaling, the last written weight and exactly one index on
    // UserBodyTestInfo.
    EXPECT_EQ(answers, (QStringList{QStringLiteral("wal"), QStringLiteral("59.0"), QStringLiteral("1")}));
}
