/*
 * Keeps the coach side of the store: advisor accounts with their PIN digests and the clients they
 * carry, coach accounts, each coach's ordered groups with the clients filed in them, and guest
 * records a coach makes before the guest has an account. Each method runs one or a few bound
 * statements on the shared connection m_db and leaves the text of a failure in m_error. Steps that
 * must land together run inside a named savepoint: moving clients out of a group before deleting
 * it, reordering groups, and creating or handing over a guest record. SQLite nests such a
 * savepoint inside any transaction begin() opened.
 */
#include "StandinStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Coach links of the stand-in's store; every value is bound.

namespace {
namespace coach_store {

// Binds values to the ? placeholders in list order. Only a failure writes error, so m_error keeps
// its earlier text after a success.
bool run(QSqlDatabase& db, QString* error, const char* sql, const QVariantList& values)
{
    QSqlQuery query(db);
    query.prepare(QString::fromLatin1(sql));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace coach_store
} // namespace

// With INSERT OR REPLACE, a row that conflicts with one already kept is replaced instead of
// failing, so the same call both adds and updates.
bool StandinStore::storeAdvisor(const AdvisorAccount& advisor)
{
    return coach_store::run(m_db, &m_error, "INSERT OR REPLACE INTO advisors (spid, salt, pin_digest) VALUES (?, ?, ?)",
                            {advisor.spid, advisor.salt, advisor.pinDigest});
}

// Nothing comes back both for an unknown spid and for a failed query, and neither case sets
// m_error.
std::optional<AdvisorAccount> StandinStore::advisor(const QString& spid)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT salt, pin_digest FROM advisors WHERE spid = ?"));
    query.addBindValue(spid);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return AdvisorAccount{spid, query.value(0).toByteArray(), query.value(1).toByteArray()};
}

// A conflicting row is replaced rather than kept alongside, so storing a link again succeeds.
bool StandinStore::addAdvisorClient(const QString& spid, qint64 clientId)
{
    return coach_store::run(m_db, &m_error, "INSERT OR REPLACE INTO advisor_clients (client_id, spid) VALUES (?, ?)",
                            {clientId, spid});
}

// Client ids come in ascending order. An empty list stands for no clients and for a failed query
// alike.
QList<qint64> StandinStore::advisorClients(const QString& spid)
{
    QList<qint64> clients;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT client_id FROM advisor_clients WHERE spid = ? ORDER BY client_id"));
    query.addBindValue(spid);
    if (!query.exec())
        return clients;
    while (query.next())
        clients.append(query.value(0).toLongLong());
    return clients;
}

bool StandinStore::isCoach(qint64 userId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT 1 FROM coaches WHERE user_id = ?"));
    query.addBindValue(userId);
    // A failed query reads as not a coach.
    return query.exec() && query.next();
}

bool StandinStore::makeCoach(qint64 userId, const QString& defaultGroupName)
{
    using coach_store::run;
    // OR IGNORE lets a second call for an existing coach pass without change. The delete ends any
    // link where this account was itself a client, so a coach has no coach.
    if (!run(m_db, &m_error, "INSERT OR IGNORE INTO coaches (user_id) VALUES (?)", {userId})
        || !run(m_db, &m_error, "DELETE FROM coach_clients WHERE client_id = ?", {userId}))
        return false;
    // A coach that already has groups keeps them. Only a coach with none gets the default group,
    // which then has sort 1 and comes first.
    if (!coachGroups(userId).isEmpty())
        return true;
    return addCoachGroup(userId, defaultGroupName) != 0;
}

std::optional<qint64> StandinStore::coachOf(qint64 clientId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT coach_id FROM coach_clients WHERE client_id = ?"));
    query.addBindValue(clientId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

QList<CoachGroupRow> StandinStore::coachGroups(qint64 coachId)
{
    QList<CoachGroupRow> groups;
    QSqlQuery query(m_db);
    // sort sets the order and id breaks ties, for example after setCoachGroupOrder was given only
    // some of the groups.
    query.prepare(QStringLiteral("SELECT id, name FROM coach_groups WHERE coach_id = ? ORDER BY sort, id"));
    query.addBindValue(coachId);
    if (!query.exec())
        return groups;
    while (query.next())
        groups.append({query.value(0).toLongLong(), query.value(1).toString(), {}});
    // All group rows are read before any client query runs. A failed client query leaves that
    // group's list empty rather than failing the whole result.
    for (CoachGroupRow& group : groups) {
        QSqlQuery clients(m_db);
        clients.prepare(QStringLiteral("SELECT client_id, remark FROM coach_clients WHERE group_id = ? ORDER BY seq, client_id"));
        clients.addBindValue(group.id);
        if (!clients.exec())
            continue;
        while (clients.next())
            group.clients.append({clients.value(0).toLongLong(), clients.value(1).toString()});
    }
    return groups;
}

qint64 StandinStore::addCoachGroup(qint64 coachId, const QString& name)
{
    QSqlQuery query(m_db);
    // The new group's sort is one past the coach's highest, or 1 for a first group. With sorts 1
    // and 2 kept, the new group gets 3 and is listed last. coachId is bound twice, once per
    // placeholder.
    query.prepare(QStringLiteral("INSERT INTO coach_groups (coach_id, name, sort)"
                                 " VALUES (?, ?, (SELECT COALESCE(MAX(sort), 0) + 1 FROM coach_groups WHERE coach_id = ?))"));
    query.addBindValue(coachId);
    query.addBindValue(name);
    query.addBindValue(coachId);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

std::optional<qint64> StandinStore::groupOwner(qint64 groupId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT coach_id FROM coach_groups WHERE id = ?"));
    query.addBindValue(groupId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

bool StandinStore::addClient(qint64 coachId, qint64 clientId, qint64 groupId, const QString& remark)
{
    // seq is one past the highest in the whole table, not per coach or group, so it follows
    // arrival across all coaches: with seq 1 to 7 used, the next client gets 8. A replaced row
    // gets a fresh seq and so sorts last in its group.
    return coach_store::run(m_db, &m_error,
                            "INSERT OR REPLACE INTO coach_clients (client_id, coach_id, group_id, remark, seq)"
                            " VALUES (?, ?, ?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM coach_clients))",
                            {clientId, coachId, groupId, remark});
}

bool StandinStore::removeClient(qint64 clientId)
{
    // Removing a link that does not exist still returns true.
    return coach_store::run(m_db, &m_error, "DELETE FROM coach_clients WHERE client_id = ?", {clientId});
}

bool StandinStore::setClientGroup(qint64 clientId, qint64 groupId)
{
    // The group is not checked against the client's coach here; groupOwner gives the owner for
    // such a check. An unknown client matches no row and still returns true.
    return coach_store::run(m_db, &m_error, "UPDATE coach_clients SET group_id = ? WHERE client_id = ?",
                            {groupId, clientId});
}

bool StandinStore::renameCoachGroup(qint64 groupId, const QString& name)
{
    return coach_store::run(m_db, &m_error, "UPDATE coach_groups SET name = ? WHERE id = ?", {name, groupId});
}

bool StandinStore::deleteCoachGroup(qint64 groupId, qint64 clientsTo)
{
    if (!exec(QStringLiteral("SAVEPOINT delete_coach_group")))
        return false;
    // Clients move first, so none is left filed under a deleted group. && stops at the first
    // failing statement, whose text stays in m_error.
    const bool ok = coach_store::run(m_db, &m_error, "UPDATE coach_clients SET group_id = ? WHERE group_id = ?",
                                     {clientsTo, groupId})
        && coach_store::run(m_db, &m_error, "DELETE FROM coach_groups WHERE id = ?", {groupId});
    if (!ok)
        exec(QStringLiteral("ROLLBACK TO delete_coach_group"));
    // ROLLBACK TO leaves the savepoint open, so RELEASE runs on both paths. The result is true
    // only if the steps and the release all succeeded.
    return exec(QStringLiteral("RELEASE delete_coach_group")) && ok;
}

bool StandinStore::setCoachGroupOrder(qint64 coachId, const QList<qint64>& groupIds)
{
    if (!exec(QStringLiteral("SAVEPOINT order_coach_groups")))
        return false;
    bool ok = true;
    // Sorts run from 1 to n in list order: [7, 3] gives group 7 sort 1 and group 3 sort 2. Because
    // of the coach_id condition, another coach's group id matches no row, and that is not a
    // failure. Groups left out of the list keep their old sort.
    for (qsizetype i = 0; ok && i < groupIds.size(); ++i) {
        ok = coach_store::run(m_db, &m_error, "UPDATE coach_groups SET sort = ? WHERE id = ? AND coach_id = ?",
                              {qint64(i + 1), groupIds[i], coachId});
    }
    // A failure undoes every sort this call has already written.
    if (!ok)
        exec(QStringLiteral("ROLLBACK TO order_coach_groups"));
    return exec(QStringLiteral("RELEASE order_coach_groups")) && ok;
}

bool StandinStore::setClientRemark(qint64 clientId, const QString& remark)
{
    return coach_store::run(m_db, &m_error, "UPDATE coach_clients SET remark = ? WHERE client_id = ?",
                            {remark, clientId});
}

qint64 StandinStore::addGuestRecord(qint64 coachId, const QDateTime& created, bool valid, const QJsonObject& body)
{
    if (!exec(QStringLiteral("SAVEPOINT add_guest_record")))
        return 0;
    // User id 0 marks a record of no account. The savepoint keeps such a record from surviving
    // without its guest_records row, which is its only tie to the coach.
    const qint64 id = addRecord(0, created, valid, body);
    if (id == 0 || !coach_store::run(m_db, &m_error, "INSERT INTO guest_records (record_id, coach_id) VALUES (?, ?)", {id, coachId})) {
        // Rolling back and then releasing undoes the record insert and leaves no savepoint open.
        exec(QStringLiteral("ROLLBACK TO add_guest_record"));
        exec(QStringLiteral("RELEASE add_guest_record"));
        return 0;
    }
    exec(QStringLiteral("RELEASE add_guest_record"));
    return id;
}

std::optional<StoredRecord> StandinStore::guestRecord(qint64 coachId, qint64 recordId)
{
    // user_id = 0 excludes a record already handed over, and the subquery excludes another coach's
    // guests.
    return recordWhere(QStringLiteral("id = ? AND user_id = 0 AND id IN (SELECT record_id FROM guest_records WHERE coach_id = ?)"),
                       {recordId, coachId});
}

bool StandinStore::handGuestRecord(qint64 coachId, qint64 recordId, qint64 userId)
{
    // A user id of 0 or less is refused, as 0 marks a guest record. The lookup makes an unknown,
    // foreign or already handed record return false before anything is written.
    if (userId <= 0 || !guestRecord(coachId, recordId))
        return false;
    if (!exec(QStringLiteral("SAVEPOINT hand_guest_record")))
        return false;
    // The user_id = 0 guard repeats the check at write time. Deleting the link row takes the
    // record out of the coach's guests as it joins the account's records.
    const bool ok = coach_store::run(m_db, &m_error, "UPDATE records SET user_id = ? WHERE id = ? AND user_id = 0", {userId, recordId})
        && coach_store::run(m_db, &m_error, "DELETE FROM guest_records WHERE record_id = ?", {recordId});
    if (!ok)
        exec(QStringLiteral("ROLLBACK TO hand_guest_record"));
    exec(QStringLiteral("RELEASE hand_guest_record"));
    return ok;
}
