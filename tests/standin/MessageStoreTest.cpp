/*
 * Writes an SQLite file whose messages table lacks the request columns, inserts one row, then
 * closes and drops that raw connection. It reopens the file through StandinStore, which must read
 * the old row with no request and still store a new request and find it as open.
 */
#include "StandinStore.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// A database file from before messages carried what accepting them does:
// its messages stay readable and new requests can be stored.
TEST(MessageStore, aDatabaseFileWithMessagesOfTheOlderFormOpensAndTakesRequests)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("standin.sqlite"));
    {
        // A named connection keeps this raw handle apart from the default one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE messages (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL,"
                                              " title TEXT NOT NULL, content TEXT NOT NULL, headimg TEXT NOT NULL DEFAULT '',"
                                              " confirmstatus INTEGER NOT NULL, readstatus INTEGER NOT NULL DEFAULT 0,"
                                              " updated TEXT NOT NULL)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO messages (user_id, title, content, confirmstatus, updated)"
                                              " VALUES (7, '家庭邀请', '邀请您加入', 0, '2024-05-01T08:00:00')")));
        db.close();
    }
    // Removed only after the QSqlDatabase object has left its scope, since Qt warns when a
    // connection is removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    StandinStore store(path);
    ASSERT_TRUE(store.isOpen()) << store.lastError().toStdString();
    // The single inserted row is the table's first AUTOINCREMENT row, so its id is 1.
    const std::optional<StoredMessage> older = store.message(1);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->title, QStringLiteral("家庭邀请"));
    // A row from the older table reads as carrying no request.
    EXPECT_EQ(older->request, StoredMessage::NoRequest);

    StoredMessage request;
    request.userId = 7;
    request.title = QStringLiteral("教练邀请");
    request.content = QStringLiteral("邀请您成为TA的客户");
    request.confirmStatus = StoredMessage::Open;
    request.updated = QDateTime::currentDateTime();
    request.request = StoredMessage::BecomeClient;
    request.senderId = 3;
    const qint64 id = store.addMessage(request);
    ASSERT_NE(id, 0) << store.lastError().toStdString();
    // The open request is found by user, request kind and sender, and its id is the one addMessage
    // returned.
    ASSERT_TRUE(store.openRequest(7, StoredMessage::BecomeClient, 3));
    EXPECT_EQ(store.openRequest(7, StoredMessage::BecomeClient, 3)->id, id);
}

} // namespace
