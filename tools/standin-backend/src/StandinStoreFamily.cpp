#include "StandinStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Family groups of the stand-in's store; every value is bound.

std::optional<FamilyGroup> StandinStore::familyOf(qint64 userId)
{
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
    return addFamilyMember(id, managerId) ? id : 0;
}

bool StandinStore::addFamilyMember(qint64 groupId, qint64 userId)
{
    QSqlQuery query(m_db);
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
    query.prepare(QStringLiteral("DELETE FROM family_members WHERE user_id = ?"));
    query.addBindValue(userId);
    return query.exec();
}

bool StandinStore::dissolveFamily(qint64 groupId)
{
    bool ok = true;
    for (const char* sql : {"DELETE FROM family_invitations WHERE group_id = ?", "DELETE FROM family_members WHERE group_id = ?",
                            "DELETE FROM family_groups WHERE id = ?"}) {
        QSqlQuery query(m_db);
        query.prepare(QString::fromLatin1(sql));
        query.addBindValue(groupId);
        ok = ok && query.exec();
    }
    return ok;
}

bool StandinStore::storeFamilyInvitation(qint64 groupId, const QString& phone, const QString& code, const QDateTime& expires)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO family_invitations (group_id, phone, code, expires) VALUES (?, ?, ?, ?)"));
    query.addBindValue(groupId);
    query.addBindValue(phone);
    query.addBindValue(code);
    query.addBindValue(expires.toMSecsSinceEpoch());
    return query.exec();
}

std::optional<qint64> StandinStore::takeFamilyInvitation(const QString& phone, const QString& code, const QDateTime& now)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT group_id FROM family_invitations WHERE phone = ? AND code = ? AND expires > ?"
                                 " ORDER BY expires DESC LIMIT 1"));
    query.addBindValue(phone);
    query.addBindValue(code);
    query.addBindValue(now.toMSecsSinceEpoch());
    if (!query.exec() || !query.next())
        return std::nullopt;
    const qint64 groupId = query.value(0).toLongLong();
    QSqlQuery remove(m_db);
    remove.prepare(QStringLiteral("DELETE FROM family_invitations WHERE group_id = ? AND phone = ?"));
    remove.addBindValue(groupId);
    remove.addBindValue(phone);
    if (!remove.exec())
        return std::nullopt;
    return groupId;
}
