/*
 * Saves user feedback and counts it per user. The creation time is stored as UTC ISO text. When an
 * insert fails, the driver's message is left in m_error.
 */
#include "StandinStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Opinions sent from the app; every value is bound.

bool StandinStore::addFeedback(qint64 userId, const QDateTime& created, const QString& content, const QString& contact)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO feedback (user_id, created, content, contact) VALUES (?, ?, ?, ?)"));
    query.addBindValue(userId);
    query.addBindValue(created.toUTC().toString(Qt::ISODate));
    query.addBindValue(content);
    query.addBindValue(contact);
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    return false;
}

int StandinStore::feedbackCount(qint64 userId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM feedback WHERE user_id = ?"));
    query.addBindValue(userId);
    // A failed query and a user with no feedback both return 0, so the two cases look the same to
    // callers.
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}
