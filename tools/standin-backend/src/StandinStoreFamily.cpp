/*
 * Keeps family groups and the phone invitations that lead into them. A group row holds its
 * manager, and each family_members row ties one user to a group, with a seq that orders members by
 * when they joined. createFamily adds the manager as the first member. An invitation is a code for
 * a phone and a group. Wrong guesses at a phone's invitations are counted in the store's shared
 * wrong-guess record under the subject invitationSubject builds, which both the storing and the
 * taking method use.
 */
#include "StandinStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Family groups of the stand-in's store; every value is bound.

std::optional<FamilyGroup> StandinStore::familyOf(qint64 userId)
{
    // Only the first row is read, since a user is in one group at most. If the member query fails,
    // nothing comes back at all rather than a group without members.
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT g.id, g.manager_id FROM family_members m JOIN family_groups g ON g.id = m.group_id"
                                 " WHERE m.user_id = ?"));
    query.addBindValue(userId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    FamilyGroup group;
    group.id = query.value(0).toLongLong();
    group.managerId = query.value(1).toLongLong();
    QSqlQuery members(m_db);
    members.prepare(QStringLiteral("SELECT user_id FROM family_members WHERE group_id = ? ORDER BY seq, user_id"));
    members.addBindValue(group.id);
    if (!members.exec())
        return std::nullopt;
    while (members.next())
        group.members.append(members.value(0).toLongLong());
    return group;
}

qint64 StandinStore::createFamily(qint64 managerId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO family_groups (manager_id) VALUES (?)"));
    query.addBindValue(managerId);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    const qint64 id = query.lastInsertId().toLongLong();
    // The manager is added before anyone else, so it is the group's first member. A failed member
    // insert returns 0.
    return addFamilyMember(id, managerId) ? id : 0;
}

bool StandinStore::addFamilyMember(qint64 groupId, qint64 userId)
{
    QSqlQuery query(m_db);
    // seq is one past the highest in the whole table, so with seq 1 to 9 used, the next member
    // gets 10 and is listed after everyone already in its group.
    query.prepare(QStringLiteral("INSERT INTO family_members (user_id, group_id, seq)"
                                 " VALUES (?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM family_members))"));
    query.addBindValue(userId);
    query.addBindValue(groupId);
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    return false;
}

bool StandinStore::removeFamilyMember(qint64 userId)
{
    QSqlQuery query(m_db);
    // Only the membership row goes; the group stays, even when this user is its manager. A failure
    // does not set m_error.
    query.prepare(QStringLiteral("DELETE FROM family_members WHERE user_id = ?"));
    query.addBindValue(userId);
    return query.exec();
}

bool StandinStore::dissolveFamily(qint64 groupId)
{
    bool ok = true;
    // Invitations and members go before the group, so nothing is left pointing at it. Once one
    // statement fails, && skips running the rest, and false comes back without m_error.
    for (const char* sql : {"DELETE FROM family_invitations WHERE group_id = ?", "DELETE FROM family_members WHERE group_id = ?",
                            "DELETE FROM family_groups WHERE id = ?"}) {
        QSqlQuery query(m_db);
        query.prepare(QString::fromLatin1(sql));
        query.addBindValue(groupId);
        ok = ok && query.exec();
    }
    return ok;
}

namespace {

QString invitationSubject(const QString& phone)
{
    // The prefix keeps these counters apart from any other subject in the wrong-guess record.
    return QStringLiteral("invite:") + phone;
}

} // namespace

bool StandinStore::storeFamilyInvitation(qint64 groupId, const QString& phone, const QString& code, const QDateTime& now,
                                         const QDateTime& expires)
{
    QSqlQuery open(m_db);
    // Looks for an invitation of the phone still open, for any group. The count restarts at zero
    // only when none is open, so a new invitation cannot wipe the wrong guesses made against one
    // still open.
    open.prepare(QStringLiteral("SELECT 1 FROM family_invitations WHERE phone = ? AND expires > ?"));
    open.addBindValue(phone);
    open.addBindValue(now.toMSecsSinceEpoch());
    if (!open.exec())
        return false;
    if (!open.next())
        forgetWrongGuesses(invitationSubject(phone));
    QSqlQuery query(m_db);
    // Times are kept as milliseconds since the epoch, and an invitation is open while expires is
    // later than now.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO family_invitations (group_id, phone, code, expires) VALUES (?, ?, ?, ?)"));
    query.addBindValue(groupId);
    query.addBindValue(phone);
    query.addBindValue(code);
    query.addBindValue(expires.toMSecsSinceEpoch());
    return query.exec();
}

Guess StandinStore::takeFamilyInvitation(const QString& phone, const QString& code, const QDateTime& now, qint64* groupId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT group_id, code = ? FROM family_invitations WHERE phone = ? AND expires > ?"
                                 " ORDER BY code = ? DESC, expires DESC LIMIT 1"));
    query.addBindValue(code);
    query.addBindValue(phone);
    query.addBindValue(now.toMSecsSinceEpoch());
    query.addBindValue(code);
    // A failed query, or no open invitation for the phone, gives Wrong without counting a guess.
    if (!query.exec() || !query.next())
        return Guess::Wrong;
    const QString subject = invitationSubject(phone);
    QSqlQuery remove(m_db);
    if (query.value(1).toBool()) {
        *groupId = query.value(0).toLongLong();
        remove.prepare(QStringLiteral("DELETE FROM family_invitations WHERE group_id = ? AND phone = ?"));
        remove.addBindValue(*groupId);
        remove.addBindValue(phone);
        if (!remove.exec())
            return Guess::Wrong;
        forgetWrongGuesses(subject);
        return Guess::Right;
    }
    // Every mismatch counts. With 4 wrong guesses kept, this one makes 5, reaches kAttempts, and
    // spends the invitations.
    if (countWrongGuess(subject, now, QDateTime()) < SecretLimits::kAttempts)
        return Guess::Wrong;
    // Every invitation of the phone goes, expired or not, and the counter restarts, so a later
    // invitation starts afresh.
    remove.prepare(QStringLiteral("DELETE FROM family_invitations WHERE phone = ?"));
    remove.addBindValue(phone);
    remove.exec();
    forgetWrongGuesses(subject);
    return Guess::Spent;
}
