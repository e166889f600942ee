/*
 * Manages family groups: who may view whose data, the member list, invitations, joining, leaving
 * and removal, all read from and written to m_store. An invitation can arrive in two ways.
 * inviteFamilyMember stores a six-digit code for the invitee's phone, which a later joinFamily
 * call from that phone's account exchanges for the group. acceptFamilyInvitation handles a
 * JoinFamily request message built by familyInvitation. In every call that changes a group, the
 * acting account is the session's account; the UserId parameter only has to pass the viewing
 * check.
 */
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

// Viewing is allowed for oneself, for the user's coach, or for any member of the account's own
// group. For example, account 5 in group {5, 9} may view 9 but not 12.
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
    // Any refusal from the viewing check is returned as it is, before the store is read.
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    QJsonArray members;
    const std::optional<FamilyGroup> family = m_store.familyOf(userId);
    // With no group the call still succeeds, with an empty list.
    if (!family)
        return okReply(members);
    // The app greys the first record as the account's own: the session's
    // account when it is in the group, else the user asked about.
    const qint64 first = family->members.contains(call.accountId) ? call.accountId : userId;
    // The chosen first member is skipped in the loop so it is not listed twice. With members {3,
    // 7, 9}, session 7 gets 7, 3, 9; session 11 viewing 3 gets 3, 7, 9.
    QList<qint64> order{first};
    for (qint64 member : family->members) {
        if (member != first)
            order.append(member);
    }
    for (qint64 member : std::as_const(order)) {
        const std::optional<Account> account = m_store.accountById(member);
        // Members whose account no longer exists are dropped, so the list can be shorter than the
        // group.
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
    // Into the session account's own group (every member may invite), or a
    // new one it manages, whoever the home pager shows.
    const qint64 inviter = call.accountId;
    // Inviting oneself, or anyone already in any group, is refused.
    if (invitee->id == inviter || m_store.familyOf(invitee->id))
        return failReply(kAlreadyInFamily, QStringLiteral("该用户已经加入了家庭组！"));
    // The send limit is checked only after the cheaper refusals, so refused invitations take no
    // slot.
    if (!takeSmsSlot(call, QStringLiteral("invite:") + mobile))
        return failReply(ErrorCode::TooOften, QStringLiteral("邀请码发送过于频繁，请稍后再试！"));
    std::optional<FamilyGroup> family = m_store.familyOf(inviter);
    // A new group is made only when the inviter has none; createFamily returns 0 on failure, which
    // is checked below.
    const qint64 groupId = family ? family->id : m_store.createFamily(inviter);
    // Zero-padded to six digits: a draw of 42 gives "000042".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    if (groupId == 0
        || !m_store.storeFamilyInvitation(groupId, mobile, code, call.now, call.now.addSecs(m_settings.codeLifetimeSeconds)))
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
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    // The session's account joins, with the code sent to its own number.
    const std::optional<Account> account = m_store.accountById(call.accountId);
    if (!account)
        return failReply(ErrorCode::UserGone, QStringLiteral("该用户已注销！"));
    // A joiner already in a group is refused before its invitation is looked up.
    if (m_store.familyOf(account->id))
        return failReply(kAlreadyInFamily, QStringLiteral("您已经加入了家庭组！"));
    qint64 groupId = 0;
    // The invitation is matched by the joiner's own phone number. groupId is used only when the
    // code is right; a spent code and a wrong or expired one get different messages.
    switch (m_store.takeFamilyInvitation(account->phone, code, call.now, &groupId)) {
    case Guess::Right:
        break;
    case Guess::Spent:
        return failReply(ErrorCode::WrongCode, QStringLiteral("邀请码错误次数过多，请让家人重新邀请！"));
    case Guess::Wrong:
        return failReply(ErrorCode::WrongCode, QStringLiteral("邀请码错误或已过期！"));
    }
    if (!m_store.addFamilyMember(groupId, account->id))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("加入失败，请稍候再试！"));
    return okReply(QStringLiteral("加入成功"));
}

StoredMessage StandinApi::familyInvitation(const Account& inviter, qint64 userId, const QDateTime& now)
{
    return requestMessage(StoredMessage::JoinFamily, inviter, userId, QStringLiteral("家庭邀请"),
                          QStringLiteral("%1邀请您加入TA的家庭组，同意后可以互相查看测量数据。").arg(inviter.userName), now);
}

// Into the inviter's group as it is now (a new one it manages when it has
// none), as an invitation code does.
std::optional<ApiReply> StandinApi::acceptFamilyInvitation(const StoredMessage& message)
{
    using namespace family_api;
    // If the sender's account is gone, the request is closed as stale instead of being accepted.
    if (!m_store.accountById(message.senderId))
        return closeStaleRequest(message);
    const std::optional<FamilyGroup> own = m_store.familyOf(message.userId);
    const std::optional<FamilyGroup> inviters = m_store.familyOf(message.senderId);
    // If both are already in the same group, accepting succeeds with nothing to do; nullopt means
    // no refusal.
    if (own && inviters && own->id == inviters->id)
        return std::nullopt;
    if (own)
        return failReply(kAlreadyInFamily, QStringLiteral("您已经加入了家庭组！"));
    // As with an invitation code, the inviter's current group is used, or a new one it manages.
    const qint64 groupId = inviters ? inviters->id : m_store.createFamily(message.senderId);
    if (groupId == 0 || !m_store.addFamilyMember(groupId, message.userId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("加入失败，请稍候再试！"));
    return std::nullopt;
}

ApiReply StandinApi::quitFamily(const ApiCall& call)
{
    using namespace family_api;
    const qint64 userId = call.integer(QStringLiteral("UserId"), 1, INT64_MAX);
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    // The session's account decides, whoever the home pager shows: its
    // manager dissolves the group, a member leaves it.
    const qint64 self = call.accountId;
    const std::optional<FamilyGroup> family = m_store.familyOf(self);
    if (!family)
        return failReply(kNotInFamily, QStringLiteral("您还没有加入家庭组！"));
    // The manager dissolves the whole group, while any other member removes only itself.
    const bool ok = family->managerId == self ? m_store.dissolveFamily(family->id) : m_store.removeFamilyMember(self);
    if (!ok)
        return failReply(ErrorCode::StoreFailed, QStringLiteral("操作失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::eliminateFamilyMember(const ApiCall& call)
{
    using namespace family_api;
    const qint64 loginId = call.integer(QStringLiteral("LoginUserId"), 1, INT64_MAX);
    const qint64 memberId = call.integer(QStringLiteral("MemberUserId"), 1, INT64_MAX);
    // LoginUserId must be the session's account, so no one can act for another manager.
    if (loginId != call.accountId)
        return failReply(ErrorCode::NotFamilyMember, QStringLiteral("该用户不是您的家庭成员！"));
    // A manager cannot remove itself here; leaving goes through quitFamily, which dissolves the
    // group.
    if (memberId == loginId)
        return failReply(kNotManager, QStringLiteral("不能删除自己！"));
    const std::optional<FamilyGroup> family = m_store.familyOf(loginId);
    if (!family || family->managerId != loginId)
        return failReply(kNotManager, QStringLiteral("您不是管理员"));
    // The member must belong to the manager's own group.
    if (!family->members.contains(memberId))
        return failReply(ErrorCode::NotFamilyMember, QStringLiteral("该用户不是您的家庭成员！"));
    if (!m_store.removeFamilyMember(memberId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("删除失败，请稍候再试！"));
    return okReply();
}
