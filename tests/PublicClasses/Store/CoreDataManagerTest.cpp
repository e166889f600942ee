#include "PublicClasses/Store/CoreDataManager.h"
#include "support/AppTestCase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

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

UserBodyTestInfoModel result(const QString& id, const QString& weight)
{
    UserBodyTestInfoModel model;
    for (const auto& field : UserBodyTestInfoModel::fields())
        model.*(field.member) = QString::fromLatin1(field.name) + QStringLiteral("-") + weight;
    model.setUser_id(id);
    model.setUser_weight(weight);
    return model;
}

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

} // namespace

using LocalStore = AppTestCase;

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

    EXPECT_FALSE(store->queryUserDetailModel(QStringLiteral("10")).has_value()); // no prefix match
    EXPECT_FALSE(store->queryUserDetailModel(QString()).has_value());
}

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
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
}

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

TEST_F(LocalStore, aLaterProcessSeesWhatWasSaved)
{
    CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("kept")));
    CoreDataManager::manager()->addTestDataIntoDataSourve(result(QStringLiteral("1024"), QStringLiteral("66.6")));
    CoreDataManager::resetManager();

    CoreDataManager reopened;
    EXPECT_EQ(reopened.queryUserDetailModel(QStringLiteral("1024"))->user_name(), QStringLiteral("kept"));
    EXPECT_EQ(reopened.queryUserTestDataModel(QStringLiteral("1024"))->user_weight(), QStringLiteral("66.6"));
}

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
