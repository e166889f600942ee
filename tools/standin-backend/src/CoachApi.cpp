/*
 * Handles the coach side of the API: proving an advisor account by its PIN to become a coach,
 * inviting and managing clients, and managing the coach's groups, plus seeding demo coaches and
 * clients. Most calls pass a guard first (refuseUnlessCoach, checkOwnClient or checkOwnGroup),
 * then act on m_store and answer with okReply or failReply carrying a code and message. Adding a
 * registered user never binds them directly: it stores a BecomeClient request that
 * acceptClientRequest later turns into a client row. New clients always land in the coach's
 * default group, which is the first row coachGroups returns. The seeding functions skip work an
 * earlier run already stored.
 */
#include "BodyComposition.h"
#include "StandinApi.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {
namespace coach_api {

// Refusals of the coach calls; the app shows only their messages.
constexpr int kWrongAdvisor = 2010;
// Codes passed to failReply for refusals specific to coach calls; the general ones come from
// ErrorCode.
constexpr int kNoCoach = 2011;
constexpr int kNotYourGroup = 2013;
constexpr int kCannotBeClient = 2014;
constexpr int kDefaultGroupFixed = 2014;
constexpr int kRequestDeclined = 2015;
// After the person deletes a coach's request, that coach asks again a day later at the soonest.
constexpr qint64 kDeclinedSeconds = 24 * 3600;
// Counted in QString::size units, the same limit the refusal text names.
constexpr int kMaxRemarkLength = 50;
// As the app's group screen allows (UTF-16 units, as it counts them).
constexpr int kMaxGroupNameLength = 10;
const QString kGroupNameTooLong = QStringLiteral("分组名称不能大于10个字符！");
const QString kDefaultGroup = QStringLiteral("默认分组");
const QString kNotACoachText = QStringLiteral("您还不是营养顾问！");

// SHA-256 of the salt bytes followed by the PIN bytes; checkCoach and seedCoachDemo must build it
// the same way for a stored digest to match.
QByteArray pinDigest(const QByteArray& salt, const QByteArray& pin)
{
    return QCryptographicHash::hash(salt + pin, QCryptographicHash::Sha256);
}

// Compares without stopping at the first difference.
bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch returns at once; only equal-length digests are walked to the end.
    if (a.size() != b.size())
        return false;
    // Every differing bit of every byte is ORed in, so the loop length doesn't depend on where the
    // first difference is.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace coach_api
} // namespace

// Returns nothing to let the caller go on, or the NotACoach reply it should return as is.
std::optional<ApiReply> StandinApi::refuseUnlessCoach(const ApiCall& call)
{
    if (m_store.isCoach(call.accountId))
        return std::nullopt;
    return failReply(ErrorCode::NotACoach, coach_api::kNotACoachText);
}

// The user's usual answer plus the remark this coach keeps for them, as the client lists show it.
QJsonObject StandinApi::clientAnswer(const Account& client, const QString& remark) const
{
    QJsonObject record = userAnswer(client);
    record.insert(QStringLiteral("coachremark"), remark);
    return record;
}

ApiReply StandinApi::customerCoach(const ApiCall& call)
{
    // No reply data when the caller has no coach or the coach's account no longer resolves.
    const std::optional<qint64> coachId = m_store.coachOf(call.accountId);
    const std::optional<Account> coach = coachId ? m_store.accountById(*coachId) : std::nullopt;
    return coach ? okReply(userAnswer(*coach)) : okReply();
}

ApiReply StandinApi::deleteCoach(const ApiCall& call)
{
    using namespace coach_api;
    if (!m_store.coachOf(call.accountId))
        return failReply(kNoCoach, QStringLiteral("您还没有营养顾问！"));
    // Removing the caller's own client row unbinds it from its coach.
    if (!m_store.removeClient(call.accountId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("解除绑定失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::checkCoach(const ApiCall& call)
{
    using namespace coach_api;
    const qint64 userId = call.integer(QStringLiteral("userid"), 1, INT64_MAX);
    const QString spid = call.text(QStringLiteral("spid"));
    const QByteArray pin = call.text(QStringLiteral("pin")).toUtf8();
    // The viewed user is checked before any PIN work, so a refused call counts no wrong guess.
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    // Wrong PINs of the past hour count, by the calling account: for one
    // advisor account, so that a stranger's guesses never lock out its
    // owner, and for all of them, so that nobody tries PIN after PIN across
    // advisor ids. Either limit holds until an hour after the last.
    const QString pairGuesses = QStringLiteral("advisor:%1:%2").arg(call.accountId).arg(spid);
    const QString accountGuesses = QStringLiteral("advisor-pins:%1").arg(call.accountId);
    const QDateTime since = call.now.addSecs(-SecretLimits::kLockSeconds);
    // The account-wide limit is checked first; either limit reached refuses before the advisor is
    // even looked up.
    if (m_store.wrongGuesses(accountGuesses, since) >= SecretLimits::kPinsPerAccount
        || m_store.wrongGuesses(pairGuesses, since) >= SecretLimits::kAttempts)
        return failReply(kWrongAdvisor, QStringLiteral("密码错误次数过多，请一小时后再试！"));
    const std::optional<AdvisorAccount> advisor = m_store.advisor(spid);
    // An unknown spid counts only against the account-wide limit, since there is no advisor whose
    // pair count could grow.
    if (!advisor || !sameDigest(pinDigest(advisor->salt, pin), advisor->pinDigest)) {
        m_store.countWrongGuess(accountGuesses, call.now, since);
        if (advisor)
            m_store.countWrongGuess(pairGuesses, call.now, since);
        return failReply(kWrongAdvisor, QStringLiteral("营养顾问账号或密码错误！"));
    }
    // The account's count across advisor ids stays: a PIN it knows must not
    // buy it more guesses at others.
    m_store.forgetWrongGuesses(pairGuesses);
    // The session's account becomes the coach, whoever the home pager showed,
    // and takes over the advisor account's clients into its default group.
    if (!m_store.makeCoach(call.accountId, kDefaultGroup) || !takeOverAdvisorClients(call.accountId, spid))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("验证失败，请稍候再试！"));
    // Both makeCoach and the takeover must succeed; either failing answers StoreFailed.
    return okReply();
}

bool StandinApi::takeOverAdvisorClients(qint64 coachId, const QString& spid)
{
    // The default group is the coach's first group; an id of 0 is taken as no group and fails the
    // takeover.
    const qint64 defaultGroup = m_store.coachGroups(coachId).value(0).id;
    if (defaultGroup == 0)
        return false;
    for (const qint64 clientId : m_store.advisorClients(spid)) {
        // Neither the coach itself nor another coach is anybody's client;
        // a client it has already keeps its group and remark.
        if (clientId == coachId || m_store.isCoach(clientId) || m_store.coachOf(clientId) == coachId)
            continue;
        // The first failing addClient stops the loop and fails the whole takeover.
        if (!m_store.addClient(coachId, clientId, defaultGroup, QString()))
            return false;
    }
    return true;
}

ApiReply StandinApi::coachCustomers(const ApiCall& call)
{
    // The userid parameter only passes checkViewedUser; the clients listed are always the calling
    // account's.
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), nullptr))
        return *refused;
    QJsonArray clients;
    // Flattens every group into one list in group order; clients whose account no longer resolves
    // are left out.
    for (const CoachGroupRow& group : m_store.coachGroups(call.accountId)) {
        for (const CoachClient& client : group.clients) {
            if (const std::optional<Account> account = m_store.accountById(client.userId))
                clients.append(clientAnswer(*account, client.remark));
        }
    }
    return okReply(clients);
}

ApiReply StandinApi::coachGroups(const ApiCall& call)
{
    QJsonArray groups;
    // Each group carries its id, name and resolved clients, in the order coachGroups returns them,
    // default group first.
    for (const CoachGroupRow& group : m_store.coachGroups(call.accountId)) {
        QJsonArray users;
        for (const CoachClient& client : group.clients) {
            if (const std::optional<Account> account = m_store.accountById(client.userId))
                users.append(clientAnswer(*account, client.remark));
        }
        groups.append(QJsonObject{{QStringLiteral("groupid"), group.id},
                                  {QStringLiteral("groupname"), group.name},
                                  {QStringLiteral("users"), users}});
    }
    return okReply(groups);
}

// Fills clientId from customerId and refuses unless that user's coach is the caller; a user with
// no coach compares unequal and is refused too.
std::optional<ApiReply> StandinApi::checkOwnClient(const ApiCall& call, qint64* clientId)
{
    *clientId = call.integer(QStringLiteral("customerId"), 1, INT64_MAX);
    if (m_store.coachOf(*clientId) != call.accountId)
        return ApiReply{200, Envelope::failure(ErrorCode::NotClient, QStringLiteral("该用户不是您的客户！"))};
    return std::nullopt;
}

ApiReply StandinApi::updateRemark(const ApiCall& call)
{
    qint64 clientId = 0;
    const QString content = call.plainText(QStringLiteral("content"));
    // The remark's length is checked before the client's ownership, so a too-long remark is
    // refused for anybody.
    if (content.size() > coach_api::kMaxRemarkLength)
        return failReply(ErrorCode::BadParameter, QStringLiteral("备注不能超过50个字！"));
    if (auto refused = checkOwnClient(call, &clientId))
        return *refused;
    if (!m_store.setClientRemark(clientId, content))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("修改失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::deleteUserMapping(const ApiCall& call)
{
    qint64 clientId = 0;
    if (auto refused = checkOwnClient(call, &clientId))
        return *refused;
    if (!m_store.removeClient(clientId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("删除失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::changeCoachGroup(const ApiCall& call)
{
    qint64 clientId = 0;
    const qint64 groupId = call.integer(QStringLiteral("coachGroupId"), 1, INT64_MAX);
    if (auto refused = checkOwnClient(call, &clientId))
        return *refused;
    // The target group must belong to the caller as well as the client; a group id owned by nobody
    // gives no match and is refused.
    if (m_store.groupOwner(groupId) != call.accountId)
        return failReply(coach_api::kNotYourGroup, QStringLiteral("该分组不存在！"));
    if (!m_store.setClientGroup(clientId, groupId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("移动失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::addCoachGroup(const ApiCall& call)
{
    using namespace coach_api;
    const QString name = call.plainText(QStringLiteral("name"));
    // As with remarks, the name's length is checked before whether the caller is a coach.
    if (name.size() > kMaxGroupNameLength)
        return failReply(ErrorCode::BadParameter, kGroupNameTooLong);
    if (auto refused = refuseUnlessCoach(call))
        return *refused;
    if (m_store.addCoachGroup(call.accountId, name) == 0)
        return failReply(ErrorCode::StoreFailed, QStringLiteral("添加失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::addCustomer(const ApiCall& call)
{
    using namespace coach_api;
    // The phone parameter is read before the coach check, so a malformed number is refused first.
    const QString mobile = phone(call, QStringLiteral("phone"));
    if (auto refused = refuseUnlessCoach(call))
        return *refused;
    const std::optional<Account> user = m_store.accountByPhone(mobile);
    if (!user) {
        // Like the SMS codes, the invitation goes to the console of whoever runs the stand-in.
        const std::optional<Account> coach = m_store.accountById(call.accountId);
        // An unregistered number still answers success: the invitation text goes only to the
        // console callback, when one is set.
        if (m_settings.console)
            m_settings.console(QStringLiteral("客户邀请短信（%1）：%2邀请您注册账号，成为其客户")
                                   .arg(mobile, coach ? coach->userName : QString()));
        return okReply(QStringLiteral("该手机号尚未注册，已向其发送邀请短信！"));
    }
    // Checks run from the cheapest refusal: self, another coach, already this coach's client,
    // someone else's client, then a recent decline.
    if (user->id == call.accountId)
        return failReply(kCannotBeClient, QStringLiteral("不能添加自己为客户！"));
    if (m_store.isCoach(user->id))
        return failReply(kCannotBeClient, QStringLiteral("该用户是营养顾问，不能添加为客户！"));
    const std::optional<qint64> coachId = m_store.coachOf(user->id);
    if (coachId == call.accountId)
        return failReply(kCannotBeClient, QStringLiteral("该用户已经是您的客户！"));
    if (coachId)
        return failReply(kCannotBeClient, QStringLiteral("该用户已有营养顾问！"));
    // Only a decline of this coach's own BecomeClient request blocks, and only for
    // kDeclinedSeconds after it.
    if (const std::optional<QDateTime> declined = m_store.declined(user->id, StoredMessage::BecomeClient, call.accountId);
        declined && declined->secsTo(call.now) < kDeclinedSeconds)
        return failReply(kRequestDeclined, QStringLiteral("对方已删除您的邀请，请明天再试！"));
    // The person decides: a request in its message centre, which makes it
    // the coach's client when it accepts. One open request is enough.
    if (m_store.openRequest(user->id, StoredMessage::BecomeClient, call.accountId))
        return okReply(QStringLiteral("已向该用户发送过邀请，对方同意后即成为您的客户！"));
    const std::optional<Account> coach = m_store.accountById(call.accountId);
    // A coach account that cannot be resolved, or a message id of 0 from the store, both answer
    // StoreFailed.
    if (!coach || m_store.addMessage(clientRequest(*coach, user->id, call.now)) == 0)
        return failReply(ErrorCode::StoreFailed, QStringLiteral("添加失败，请稍候再试！"));
    return okReply(QStringLiteral("已向该用户发送邀请，对方同意后即成为您的客户！"));
}

StoredMessage StandinApi::clientRequest(const Account& coach, qint64 userId, const QDateTime& now)
{
    // Worded for the message centre's row, three short lines: what accepting
    // allows is a sentence of its own, read before 同意 is pressed.
    return requestMessage(StoredMessage::BecomeClient, coach, userId, QStringLiteral("教练邀请"),
                          QStringLiteral("%1邀请您成为TA的客户。同意后TA可以查看您的资料和测量数据。").arg(coach.userName), now);
}

// Returns nothing when the request may be marked accepted, including when the user is already this
// sender's client, so accepting twice is harmless; otherwise the refusal to send back.
std::optional<ApiReply> StandinApi::acceptClientRequest(const StoredMessage& message)
{
    using namespace coach_api;
    const qint64 coachId = message.senderId;
    // A sender who is no longer a coach makes the request stale; closeStaleRequest decides the
    // answer.
    if (!m_store.isCoach(coachId))
        return closeStaleRequest(message);
    if (m_store.isCoach(message.userId))
        return failReply(kCannotBeClient, QStringLiteral("营养顾问不能成为客户！"));
    const std::optional<qint64> current = m_store.coachOf(message.userId);
    if (current == coachId)
        return std::nullopt;
    if (current)
        return failReply(kCannotBeClient, QStringLiteral("您已有营养顾问，请先解除绑定！"));
    // As in takeOverAdvisorClients, a group id of 0 means the coach has no default group and fails
    // the accept.
    const qint64 defaultGroup = m_store.coachGroups(coachId).value(0).id;
    if (defaultGroup == 0 || !m_store.addClient(coachId, message.userId, defaultGroup, QString()))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("操作失败，请稍候再试！"));
    return std::nullopt;
}

QStringList StandinApi::seedAccountsWithoutCoach(const QByteArray& password)
{
    // profiles and phones pair by index, so both lists must keep the same length and order.
    const ProfileUpdate profiles[] = {
        {QStringLiteral("林小雨"), QDate(1994, 7, 16), 2, 161},
        {QStringLiteral("黄大伟"), QDate(1983, 11, 2), 1, 176},
    };
    const QStringList phones{QStringLiteral("13900000011"), QStringLiteral("13900000012")};
    for (qsizetype i = 0; i < phones.size(); ++i) {
        // Any failure returns an empty list; accounts seeded before it keep whatever state the
        // earlier steps left.
        const qint64 id = seedAccount(phones[i], password, profiles[i]);
        // Each run starts them free again, to be asked once more.
        if (id == 0 || !m_store.removeClient(id) || !m_store.deleteOpenRequests(id, StoredMessage::BecomeClient)
            || !m_store.forgetDeclined(id, StoredMessage::BecomeClient))
            return {};
    }
    return phones;
}

std::optional<ApiReply> StandinApi::checkOwnGroup(const ApiCall& call, const QString& name, qint64* groupId,
                                                 qint64* defaultId)
{
    using namespace coach_api;
    *groupId = call.integer(name, 1, INT64_MAX);
    // Refuses before anything else when the group isn't the caller's; defaultId is only filled
    // once ownership holds.
    if (m_store.groupOwner(*groupId) != call.accountId)
        return failReply(kNotYourGroup, QStringLiteral("该分组不存在！"));
    // The default group is the first of the coach's groups.
    *defaultId = m_store.coachGroups(call.accountId).value(0).id;
    return std::nullopt;
}

ApiReply StandinApi::renameCoachGroup(const ApiCall& call)
{
    using namespace coach_api;
    qint64 groupId = 0;
    qint64 defaultId = 0;
    if (auto refused = checkOwnGroup(call, QStringLiteral("groupid"), &groupId, &defaultId))
        return *refused;
    const QString name = call.plainText(QStringLiteral("groupname"));
    if (name.size() > kMaxGroupNameLength)
        return failReply(ErrorCode::BadParameter, kGroupNameTooLong);
    // The default group cannot be renamed, but a new name is still length-checked first.
    if (groupId == defaultId)
        return failReply(kDefaultGroupFixed, QStringLiteral("默认分组不可修改！"));
    if (!m_store.renameCoachGroup(groupId, name))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("修改失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::deleteCoachGroup(const ApiCall& call)
{
    using namespace coach_api;
    qint64 groupId = 0;
    qint64 defaultId = 0;
    if (auto refused = checkOwnGroup(call, QStringLiteral("groupId"), &groupId, &defaultId))
        return *refused;
    if (groupId == defaultId)
        return failReply(kDefaultGroupFixed, QStringLiteral("默认分组不可删除！"));
    // The default group's id goes to the store along with the deleted group's.
    if (!m_store.deleteCoachGroup(groupId, defaultId))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("删除失败，请稍候再试！"));
    return okReply();
}

ApiReply StandinApi::sortCoachGroups(const ApiCall& call)
{
    using namespace coach_api;
    const QList<CoachGroupRow> groups = m_store.coachGroups(call.accountId);
    // A caller without groups is treated as no coach at all.
    if (groups.isEmpty())
        return failReply(ErrorCode::NotACoach, coach_api::kNotACoachText);
    QList<qint64> order;
    for (const QString& text : call.texts(QStringLiteral("groupIds"))) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        // Any id that isn't a whole number fails the call as a bad parameter.
        if (!ok)
            throw ParameterError{QStringLiteral("groupIds"), false};
        order.append(id);
    }
    // Each of the coach's groups once, the default group first.
    QList<qint64> mine;
    for (const CoachGroupRow& group : groups)
        mine.append(group.id);
    QList<qint64> sortedOrder = order;
    QList<qint64> sortedMine = mine;
    std::sort(sortedOrder.begin(), sortedOrder.end());
    std::sort(sortedMine.begin(), sortedMine.end());
    // The sorted lists differ on any missing, repeated or foreign id, which also catches an empty
    // order before first() is reached. With groups 5, 8, 9 the order 5, 9, 8 passes, while 8, 5, 9
    // fails because the default group 5 must stay first.
    if (sortedOrder != sortedMine || order.first() != mine.first())
        return failReply(ErrorCode::BadParameter, QStringLiteral("分组顺序有误，请刷新后再试！"));
    if (!m_store.setCoachGroupOrder(call.accountId, order))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("保存失败，请稍候再试！"));
    return okReply();
}

bool StandinApi::seedCoachDemo(const CoachDemo& demo, const QDateTime& now)
{
    using namespace coach_api;
    AdvisorAccount advisor;
    advisor.spid = demo.advisorId;
    // Sixteen fresh random bytes per run, filled as four 32-bit words, so the stored digest
    // changes each run while the PIN stays the same.
    advisor.salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(advisor.salt.data()), 4);
    advisor.pinDigest = pinDigest(advisor.salt, demo.advisorPin);
    if (!m_store.storeAdvisor(advisor) || !seedAdvisorClients(demo, now))
        return false;

    ProfileUpdate coachProfile{QStringLiteral("演示教练"), QDate(1985, 3, 12), 2, 165};
    const qint64 coachId = seedAccount(demo.coachPhone, demo.password, coachProfile);
    if (coachId == 0)
        return false;
    // A coach that already has groups was seeded by an earlier run; its groups and clients are
    // left as they are.
    if (!m_store.coachGroups(coachId).isEmpty())
        return true;
    if (!m_store.makeCoach(coachId, kDefaultGroup))
        return false;
    // Indexes 0, 1 and 2 are the default, 减脂班 and 增肌班 groups, matching each Client's group field.
    const qint64 groups[] = {m_store.coachGroups(coachId).value(0).id, m_store.addCoachGroup(coachId, QStringLiteral("减脂班")),
                             m_store.addCoachGroup(coachId, QStringLiteral("增肌班"))};
    struct Client {
        const char* name;
        int gender;
        int height;
        double weight;
        int group;
        const char* remark;
    };
    const Client clients[] = {
        {"王芳", 2, 160, 58.2, 0, "王姐"},        {"李强", 1, 178, 82.5, 0, ""},
        {"赵敏", 2, 165, 61.0, 0, "赵老师"},      {"陈浩", 1, 175, 90.3, 1, "陈总"},
        {"刘洋", 1, 170, 76.8, 1, ""},            {"孙丽", 2, 158, 64.7, 1, "小孙"},
        {"周杰", 1, 182, 95.1, 1, ""},            {"吴倩", 2, 168, 70.2, 1, ""},
        {"郑凯", 1, 176, 68.0, 2, "阿凯"},        {"冯雪", 2, 163, 50.5, 2, ""},
        {"Mike", 1, 185, 80.0, 2, ""},
    };
    if (!m_store.addClient(coachId, demo.demoUserId, groups[0], QStringLiteral("演示")))
        return false;
    // number is incremented in the phone line, so the birth date uses the next value: the first
    // client gets 13800000010 and, with 11, the date 1991-12-12.
    int number = 10;
    for (const Client& client : clients) {
        const QString phone = QStringLiteral("138000000%1").arg(number++);
        ProfileUpdate profile{QString::fromUtf8(client.name), QDate(1980 + number % 20, 1 + number % 12, 1 + number % 27),
                              client.gender, client.height};
        const qint64 id = seedAccount(phone, demo.password, profile);
        if (id == 0 || !m_store.addClient(coachId, id, groups[client.group], QString::fromUtf8(client.remark)))
            return false;
        if (!seedClientWeighings(id, profile, client.weight, now))
            return false;
    }
    return true;
}

bool StandinApi::seedClientWeighings(qint64 id, const ProfileUpdate& profile, double weight, const QDateTime& now)
{
    // Any existing record means this account was seeded before, so no second set of weighings is
    // added.
    if (m_store.hasAnyRecords(id))
        return true;
    // A few weighings of the past days.
    for (int daysAgo = 6; daysAgo >= 0; daysAgo -= 3) {
        BodyComposition::Input input;
        input.weightKg = std::round((weight + daysAgo * 0.1) * 10) / 10;
        // The first five impedances, R10 to R14, and the last five, R20 to R24, get fixed per-sex
        // values; only the sex varies them.
        for (size_t i = 0; i < 5; ++i)
            input.impedances[i] = profile.gender == 1 ? 480 : 560;
        for (size_t i = 5; i < 10; ++i)
            input.impedances[i] = profile.gender == 1 ? 410 : 490;
        input.heightCm = profile.height;
        input.male = profile.gender == 1;
        input.age = ageOn(profile.birthDate, now.date());
        const BodyComposition::Result result = BodyComposition::compute(input);
        QJsonObject body = BodyComposition::toRecord(result, input);
        body.insert(QStringLiteral("gender"), profile.gender);
        body.insert(QStringLiteral("height"), profile.height);
        // Each record is dated an hour before the day's current time, and an abnormal result is
        // stored but not flagged as normal.
        if (m_store.addRecord(id, now.addDays(-daysAgo).addSecs(-3600), !result.abnormal, body) == 0)
            return false;
        // Only normal results update the account's weight, so the most recent normal weighing is
        // the one that stays.
        if (!result.abnormal)
            m_store.setWeight(id, result.weight);
    }
    return true;
}

// The advisor account's own clients: whoever proves it takes them over.
bool StandinApi::seedAdvisorClients(const CoachDemo& demo, const QDateTime& now)
{
    struct Client {
        const char* name;
        int gender;
        int height;
        double weight;
    };
    const Client clients[] = {
        {"林静", 2, 162, 55.4}, {"黄磊", 1, 174, 79.6}, {"何佳", 2, 167, 63.1},
        {"高远", 1, 180, 88.2}, {"罗兰", 2, 155, 49.8}, {"谢飞", 1, 171, 72.5},
    };
    // Numbers start at 30 so these phones never meet the coach demo's 10 to 20; the first gets
    // 13800000030 and, with 31, a birth date of 1981-08-05.
    int number = 30;
    for (const Client& client : clients) {
        const QString phone = QStringLiteral("138000000%1").arg(number++);
        ProfileUpdate profile{QString::fromUtf8(client.name), QDate(1975 + number % 25, 1 + number % 12, 1 + number % 27),
                              client.gender, client.height};
        const qint64 id = seedAccount(phone, demo.password, profile);
        if (id == 0 || !m_store.addAdvisorClient(demo.advisorId, id) || !seedClientWeighings(id, profile, client.weight, now))
            return false;
    }
    return true;
}
