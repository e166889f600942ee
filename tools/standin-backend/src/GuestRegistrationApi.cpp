// A coach registers a weighed guest: a new account that keeps the guest's
// measurement and becomes the coach's client.
#include "PasswordCipher.h"
#include "StandinApi.h"

#include <QRegularExpression>

namespace {
namespace guest_registration {


// What the registration answers in `data`: 0 done, 1 no open guest record
// of this coach by that id (nothing is created).
ApiReply outcome(int status)
{
    return okReply(QJsonObject{{QStringLiteral("status"), status}});
}

// The app's password rule: 6 to 16 letters, marks, digits, connector
// punctuation or ASCII punctuation other than the space.
bool isPassword(const QString& text)
{
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([\p{L}\p{M}\p{Nd}\p{Pc}~!@#$%^&*()+\-=\[\]\\{}|;':,./<>?`"]{6,16})")),
        QRegularExpression::UseUnicodePropertiesOption);
    return rule.match(text).hasMatch();
}

} // namespace guest_registration
} // namespace

// The guest's password comes as typed (this call's protocol); only its
// digest is kept, and neither reaches the console.
ApiReply StandinApi::saveVisitorInfo(const ApiCall& call)
{
    using namespace guest_registration;

    if (auto refused = refuseUnlessCoach(call))
        return *refused;
    const QString number = phone(call, QStringLiteral("Phone"));
    const QString code = call.text(QStringLiteral("code"));
    const QString pwd = call.optionalText(QStringLiteral("pwd"));
    if (!isPassword(pwd))
        return failReply(ErrorCode::WrongPasswordForm, QStringLiteral("密码格式错误！"));
    const ProfileUpdate profile = profileFromCall(call);
    const double weight = call.number(QStringLiteral("weight"), 1, 500);

    const std::optional<Account> existing = m_store.accountByPhone(number);
    if (existing && existing->hasProfile())
        return failReply(ErrorCode::PhoneRegistered, QStringLiteral("手机号已注册！"));
    // Before the code is used up: an unknown record leaves everything as it was.
    bool isId = false;
    const qint64 recordId = call.optionalText(QStringLiteral("measureRecordId")).toLongLong(&isId);
    const qint64 coachId = call.accountId;
    if (!isId || !m_store.guestRecord(coachId, recordId))
        return outcome(1);
    if (auto refused = refuseWrongCode(number, CodePurpose::Register, code, call.now))
        return *refused;

    ApiReply reply;
    reply.slow = [this, password = pwd.toUtf8(), number, profile, weight, recordId, coachId] {
        const QByteArray digest = PasswordHash::make(password);
        return std::function<ApiReply()>([this, digest, number, profile, weight, recordId, coachId] {
            // Another call may have taken the number or the record meanwhile.
            const std::optional<Account> account = m_store.accountByPhone(number);
            if (account && account->hasProfile())
                return failReply(ErrorCode::PhoneRegistered, QStringLiteral("手机号已注册！"));
            if (!m_store.guestRecord(coachId, recordId))
                return outcome(1);
            const qint64 userId = account ? account->id : m_store.createAccount(number, kNoPasswordYet);
            const qint64 defaultGroup = m_store.coachGroups(coachId).value(0).id;
            const bool done = !digest.isEmpty() && userId != 0 && defaultGroup != 0
                && m_store.setPasswordHash(userId, digest) && m_store.setProfile(userId, profile)
                && m_store.setWeight(userId, weight) && m_store.handGuestRecord(coachId, recordId, userId)
                && m_store.addClient(coachId, userId, defaultGroup, QString());
            if (!done) {
                // Undoes this step's changes; the caller's commit then closes an empty transaction.
                m_store.rollback();
                m_store.begin();
                return failReply(ErrorCode::StoreFailed, QStringLiteral("注册失败，请稍候再试！"));
            }
            return outcome(0);
        });
    };
    return reply;
}
