/*
 * Keeps per-user messages and a record of declined requests in two tables, running each prepared
 * query on m_db. Rows are read back through messageFrom, which reads the columns that addMessage
 * writes, and both use the same time text format. A request stays open while its message's
 * confirmstatus equals StoredMessage::Open; openRequest, deleteOpenRequests and
 * setMessageConfirmStatus work on that state. noteDeclined, declined and forgetDeclined keep
 * decline times in their own table. Failed writes in addMessage and noteDeclined leave the driver
 * text in m_error.
 */
#include "StandinStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Messages of the stand-in's store; every value is bound.

namespace {
namespace stored_messages {

// Both the write in addMessage and the read in messageFrom use this format, which has no offset.
// Being fixed-width and zero-padded, its text sorts in time order, which the ORDER BY updated in
// messages depends on.
constexpr char kTimeFormat[] = "yyyy-MM-ddTHH:mm:ss";

// Columns are read by name, so SELECT * works whatever the column order. A NULL column gives 0,
// false or an empty string, and text in updated that does not parse gives an invalid QDateTime.
StoredMessage messageFrom(const QSqlQuery& query)
{
    StoredMessage message;
    message.id = query.value(QStringLiteral("id")).toLongLong();
    message.userId = query.value(QStringLiteral("user_id")).toLongLong();
    message.title = query.value(QStringLiteral("title")).toString();
    message.content = query.value(QStringLiteral("content")).toString();
    message.headImage = query.value(QStringLiteral("headimg")).toString();
    message.confirmStatus = query.value(QStringLiteral("confirmstatus")).toInt();
    // Any nonzero readstatus counts as read, not only 1.
    message.read = query.value(QStringLiteral("readstatus")).toInt() != 0;
    message.updated = QDateTime::fromString(query.value(QStringLiteral("updated")).toString(), kTimeFormat);
    message.request = query.value(QStringLiteral("request")).toInt();
    message.senderId = query.value(QStringLiteral("sender_id")).toLongLong();
    return message;
}

} // namespace stored_messages
} // namespace

// Returns the new row's id, or 0 on failure, with the driver message kept in m_error.
qint64 StandinStore::addMessage(const StoredMessage& message)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO messages (user_id, title, content, headimg, confirmstatus, readstatus, updated,"
                                 " request, sender_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(message.userId);
    // A null text would bind as NULL.
    const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
    query.addBindValue(text(message.title));
    query.addBindValue(text(message.content));
    query.addBindValue(text(message.headImage));
    query.addBindValue(message.confirmStatus);
    query.addBindValue(message.read ? 1 : 0);
    // An invalid updated turns into an empty string here, which messageFrom reads back as an
    // invalid QDateTime.
    query.addBindValue(message.updated.toString(stored_messages::kTimeFormat));
    query.addBindValue(message.request);
    query.addBindValue(message.senderId);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

std::optional<StoredMessage> StandinStore::message(qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT * FROM messages WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return stored_messages::messageFrom(query);
}

// *total is always written, so the pointer must not be null. It holds the user's whole count,
// whatever the paging. page is 1-based: with pageSize 20, page 3 skips 40 rows.
QList<StoredMessage> StandinStore::messages(qint64 userId, int pageSize, int page, int* total)
{
    QList<StoredMessage> found;
    QSqlQuery count(m_db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM messages WHERE user_id = ?"));
    count.addBindValue(userId);
    *total = count.exec() && count.next() ? count.value(0).toInt() : 0;

    QSqlQuery query(m_db);
    // id DESC breaks ties between rows with equal updated text, so each row keeps one place across
    // pages.
    query.prepare(QStringLiteral("SELECT * FROM messages WHERE user_id = ? ORDER BY updated DESC, id DESC LIMIT ? OFFSET ?"));
    query.addBindValue(userId);
    query.addBindValue(pageSize);
    // The product is computed in 64 bits, so a large page times pageSize cannot overflow int.
    query.addBindValue(qint64(page - 1) * pageSize);
    // A failed select returns an empty list even when *total is nonzero.
    if (query.exec()) {
        while (query.next())
            found.append(stored_messages::messageFrom(query));
    }
    return found;
}

int StandinStore::unreadMessageCount(qint64 userId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM messages WHERE user_id = ? AND readstatus = 0"));
    query.addBindValue(userId);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

bool StandinStore::hasAnyMessages(qint64 userId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM messages WHERE user_id = ?"));
    query.addBindValue(userId);
    return query.exec() && query.next() && query.value(0).toLongLong() > 0;
}

bool StandinStore::markMessageRead(qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE messages SET readstatus = 1 WHERE id = ?"));
    query.addBindValue(id);
    // Only the exec result is returned, so an unknown id still gives true, unlike
    // setMessageConfirmStatus.
    return query.exec();
}

bool StandinStore::setMessageConfirmStatus(qint64 id, int confirmStatus)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE messages SET confirmstatus = ? WHERE id = ?"));
    query.addBindValue(confirmStatus);
    query.addBindValue(id);
    // True only when exactly one row changed, so an unknown id gives false even though the
    // statement ran.
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::deleteMessage(qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM messages WHERE id = ?"));
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

// Returns the oldest open message (lowest id) of this request kind from this sender to the user,
// if there is one.
std::optional<StoredMessage> StandinStore::openRequest(qint64 userId, int request, qint64 senderId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT * FROM messages WHERE user_id = ? AND request = ? AND sender_id = ? AND confirmstatus = ?"
                                 " ORDER BY id LIMIT 1"));
    query.addBindValue(userId);
    query.addBindValue(request);
    query.addBindValue(senderId);
    query.addBindValue(int(StoredMessage::Open));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return stored_messages::messageFrom(query);
}

// Removes open requests of this kind from every sender; messages with any other confirmstatus
// stay.
bool StandinStore::deleteOpenRequests(qint64 userId, int request)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM messages WHERE user_id = ? AND request = ? AND confirmstatus = ?"));
    query.addBindValue(userId);
    query.addBindValue(request);
    query.addBindValue(int(StoredMessage::Open));
    return query.exec();
}

bool StandinStore::noteDeclined(qint64 userId, int request, qint64 senderId, const QDateTime& when)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO declined_requests (user_id, request, sender_id, declined)"
                                 " VALUES (?, ?, ?, ?)"));
    query.addBindValue(userId);
    query.addBindValue(request);
    query.addBindValue(senderId);
    // Stored as milliseconds since the epoch; declined turns the value back into a UTC QDateTime.
    query.addBindValue(when.toMSecsSinceEpoch());
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

std::optional<QDateTime> StandinStore::declined(qint64 userId, int request, qint64 senderId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT declined FROM declined_requests WHERE user_id = ? AND request = ? AND sender_id = ?"));
    query.addBindValue(userId);
    query.addBindValue(request);
    query.addBindValue(senderId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
}

// Clears the declines of this request kind from every sender at once.
bool StandinStore::forgetDeclined(qint64 userId, int request)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM declined_requests WHERE user_id = ? AND request = ?"));
    query.addBindValue(userId);
    query.addBindValue(request);
    return query.exec();
}
