#include "StandinApi.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace {
namespace family_api {

// Refusals of the family calls; the app shows only their messages.
constexpr int kAlreadyInFamily = 2004;
constexpr int kNotInFamily = 2005;
constexpr int kNotManager = 2006;

} // namespace family_api
} // namespace

bool StandinApi::mayView(qint64 accountId, qint64 userId)
{
    if (accountId == userId)
        return true;
    if (m_store.coachOf(userId) == accountId)
        return true;
    const std::optional<FamilyGroup> family = m_store.familyOf(accountId);
    return family && family->members.contains(userId);
}

ApiReply StandinApi::familyMembers(const ApiCall& call)
{
    const qint64 userId = call.integer(QStringLiteral("UserId"), 1, INT64_MAX);
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    QJsonArray members;
    const std::optional<FamilyGroup> family = m_store.familyOf(userId);
    if (!family)
        return okReply(members);
    // The user asked about comes first: the app reads the first record as its own.
    QList<qint64> order{userId};
    for (qint64 member : family->members) {
        if (member != userId)
            order.append(member);
    }
    for (qint64 member : std::as_const(order)) {
        const std::optional<Account> account = m_store.accountById(member);
        if (!account)
            continue;
        QJsonObject record = userAnswer(*account);
        record.insert(QStringLiteral("ismanager"), member == family->managerId ? 1 : 0);
        members.append(record);
    }
    return okReply(members);
}

ApiReply StandinApi::inviteFamilyMember(const ApiCall& call)
{
    using namespace family_api;
    const qint64 userId = call.integer(QStringLiteral("UserId"), 1, INT64_MAX);
    const QString mobile = phone(call, QStringLiteral("ReceivemMobile"));
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    const std::optional<Account> invitee = m_store.accountByPhone(mobile);
    if (!invitee)
        return failReply(ErrorCode::PhoneNotRegistered, QStringLiteral("该手机号码尚未注册！"));
    if (invitee->id == userId || m_store.familyOf(invitee->id))
        return failReply(kAlreadyInFamily, QStringLiteral("该用户已经加入了家庭组！"));
    std::optional<FamilyGroup> family = m_store.familyOf(userId);
    const qint64 groupId = family ? family->id : m_store.createFamily(userId);
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    if (groupId == 0 || !m_store.storeFamilyInvitation(groupId, mobile, code, call.now.addSecs(m_settings.codeLifetimeSeconds)))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("邀请失败，请稍候再试！"));
    // Like the SMS codes, the invitation goes to the console of whoever runs the stand-in.
    if (m_settings.console)
        m_settings.console(QStringLiteral("家庭邀请码（%1）：%2").arg(mobile, code));
    return okReply(QStringLiteral("邀请码发送成功"));
}

ApiReply StandinApi::joinFamily(const ApiCall& call)
{
    using namespace family_api;
    const qint64 userId = call.integer(QStringLiteral("UserId"), 1, INT64_MAX);
    const QString code = call.text(QStringLiteral("KeyCode")).trimmed();
    Account user;
    if (auto refused = checkViewedUser(call, userId, &user))
        return *refused;
    if (m_store.familyOf(userId))
        return failReply(kAlreadyInFamily, QStringLiteral("您已经加入了家庭组！"));
    const std::optional<qint64> groupId = m_store.takeFamilyInvitation(user.phone, code, call.now);
    if (!groupId)
        return failReply(ErrorCode::WrongCode, QStringLiteral("邀请码错误或已过期！"));
    if (!m_store.addFamilyMember(*groupId, userId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("加入失败，请稍候再试！"));
    return okReply(QStringLiteral("加入成功"));
}

ApiReply StandinApi::quitFamily(const ApiCall& call)
{
    using namespace family_api;
    const qint64 userId = call.integer(QStringLiteral("UserId"), 1, INT64_MAX);
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    const std::optional<FamilyGroup> family = m_store.familyOf(userId);
    if (!family)
        return failReply(kNotInFamily, QStringLiteral("您还没有加入家庭组！"));
    const bool ok = family->managerId == userId ? m_store.dissolveFamily(family->id) : m_store.removeFamilyMember(userId);
    if (!ok)
        return failReply(ErrorCode::StoreFailed, QStringLiteral("操作失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::eliminateFamilyMember(const ApiCall& call)
{
    using namespace family_api;
    const qint64 loginId = call.integer(QStringLiteral("LoginUserId"), 1, INT64_MAX);
    const qint64 memberId = call.integer(QStringLiteral("MemberUserId"), 1, INT64_MAX);
    if (loginId != call.accountId)
        return failReply(ErrorCode::NotFamilyMember, QStringLiteral("该用户不是您的家庭成员！"));
    if (memberId == loginId)
        return failReply(kNotManager, QStringLiteral("不能删除自己！"));
    const std::optional<FamilyGroup> family = m_store.familyOf(loginId);
    if (!family || family->managerId != loginId)
        return failReply(kNotManager, QStringLiteral("您不是管理员"));
    if (!family->members.contains(memberId))
        return failReply(ErrorCode::NotFamilyMember, QStringLiteral("该用户不是您的家庭成员！"));
    if (!m_store.removeFamilyMember(memberId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("删除失败，请稍候再试！"));
    return okReply();
}
