// Accounts, sessions, verification codes and the small lookups around them.
#include "PasswordCipher.h"
#include "StandinApi.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// An answer that `work` must run before, off the server's thread.
template <typename Result>
ApiReply after(std::function<Result()> work, std::function<ApiReply(const Result&)> then)
{
    // The reply carries no immediate answer, only a job: running slow calls work, and slow returns
    // a second function that holds work's result (moved in) and calls then with it. That second
    // function is run later, so then sees the result without work being run again.
    ApiReply reply;
    reply.slow = [work = std::move(work), then = std::move(then)] {
        Result result = work();
        return std::function<ApiReply()>([result = std::move(result), then] { return then(result); });
    };
    return reply;
}

} // namespace

// A new password: a form that opens, of 6 to 64 bytes as the app sends it.
std::optional<QByteArray> StandinApi::newPassword(const ApiCall& call, const QString& name)
{
    // Bounds are inclusive: a form that opens to 5 or to 65 bytes is refused like one that does
    // not open, while 6 and 64 pass.
    std::optional<QByteArray> pwd = password(call, name);
    if (pwd && (pwd->size() < 6 || pwd->size() > 64))
        pwd.reset();
    return pwd;
}

bool StandinApi::storePassword(qint64 userId, const QByteArray& password)
{
    // An empty digest counts as a failure, and the store is then not written.
    const QByteArray digest = PasswordHash::make(password);
    return !digest.isEmpty() && m_store.setPasswordHash(userId, digest);
}

ApiReply StandinApi::whenChecked(const std::optional<QByteArray>& password, const QByteArray& digest,
                                 std::function<ApiReply(bool matches)> then)
{
    // An absent password answers false without hashing anything. The password and digest are
    // captured by value because the check runs after this call has returned.
    return after<bool>([password, digest] { return password && PasswordHash::matches(*password, digest); },
                       std::move(then));
}

ApiReply StandinApi::whenStored(qint64 userId, const QByteArray& password, const QString& failure,
                                std::function<ApiReply()> then)
{
    // Hashing is the slow part; the store write waits for it, and then runs only after the new
    // digest is stored. An empty digest or a failed write gives the caller's failure text instead.
    return after<QByteArray>([password] { return PasswordHash::make(password); },
                             [this, userId, failure, then = std::move(then)](const QByteArray& digest) {
                                 if (digest.isEmpty() || !m_store.setPasswordHash(userId, digest))
                                     return failReply(ErrorCode::StoreFailed, failure);
                                 return then();
                             });
}

std::optional<PasswordGuard::Attempt> StandinApi::admitPassword(const ApiCall& call, const Account& account,
                                                                const QByteArray& password)
{
    // An empty result means the account is locked out for this client. Otherwise the attempt
    // records the client and the time, which the later matched, mismatched and changed calls are
    // given back.
    return m_passwords.admit(account.id, account.passwordHash, call.client, password, call.now);
}

// Status 1 with its text: the login screen shows it; the password change
// shows its network alert for any code but a wrong old password's.
ApiReply StandinApi::lockedOut()
{
    return failReply(ErrorCode::TooManyWrongPasswords, QStringLiteral("密码错误次数过多，请稍后再试！"));
}

ApiReply StandinApi::login(const ApiCall& call)
{
    const QString phone = call.text(QStringLiteral("phone"));
    const std::optional<QByteArray> pwd = password(call, QStringLiteral("pwd"));
    const std::optional<Account> account = m_store.accountByPhone(phone);
    // One answer for an unknown phone and a wrong password.
    const ApiReply refused = failReply(ErrorCode::WrongLogin, QStringLiteral("手机号或密码错误！"));
    if (!pwd || !account)
        return refused;
    // The guard is asked before any hashing, so a locked-out account costs no hash.
    const std::optional<PasswordGuard::Attempt> attempt = admitPassword(call, *account, *pwd);
    if (!attempt)
        return lockedOut();
    // A guess the guard already knows to be wrong is refused at once, without running the slow
    // check.
    if (attempt->knownWrong)
        return refused;
    // The account is copied into the continuation, so the hash it was checked against is the one
    // compared below.
    return whenChecked(pwd, account->passwordHash, [this, refused, account = *account, now = call.now, attempt = *attempt](bool matches) {
        // A wrong guess is counted even when the account has gone in the meantime.
        if (!matches)
            m_passwords.mismatched(attempt);
        // The account may have gone, or changed its password, meanwhile.
        const std::optional<Account> current = m_store.accountById(account.id);
        // For example, if the password changed while the check ran, the old password still matches
        // the copied hash, but the current hash differs; the login is refused and matched is never
        // recorded.
        if (!matches || !current || current->passwordHash != account.passwordHash)
            return refused;
        m_passwords.matched(attempt);
        ApiReply reply{200, loginAnswer(*current, now)};
        // The login screen sends an account without a profile on to step 2.
        if (!current->hasProfile())
            grantRegistration(&reply, current->phone, now);
        return reply;
    });
}

ApiReply StandinApi::logout(const ApiCall& call)
{
    // The result of ending the session is ignored, so an unknown or already ended token is also
    // answered with success.
    m_store.endSession(call.token);
    return okReply(QStringLiteral("退出成功"));
}

ApiReply StandinApi::sendVerifyCode(const ApiCall& call)
{
    const QString number = phone(call, QStringLiteral("Phone"));
    // Type 1 asks for a registration code and type 2 for a password reset code; no other value is
    // accepted.
    const qint64 type = call.integer(QStringLiteral("type"), 1, 2);
    const std::optional<Account> account = m_store.accountByPhone(number);
    // An account still without a profile (step 1 done, step 2 not) may ask for a registration code
    // again.
    if (type == 1 && account && account->hasProfile())
        return failReply(ErrorCode::PhoneRegistered, QStringLiteral("手机号已注册！"));
    if (type == 2 && !account)
        return failReply(ErrorCode::PhoneNotRegistered, QStringLiteral("该手机号尚未注册！"));
    // sendCode returns a reply only when it refuses; an empty result means the code went out.
    if (auto refused = sendCode(call, number, type == 1 ? CodePurpose::Register : CodePurpose::ResetPassword))
        return *refused;
    return okReply(QStringLiteral("验证码已发送"));
}

// Registration step 1: the code and the password. The account exists from
// here on, without a profile until step 2 (/User/Add).
ApiReply StandinApi::checkVerifyCode(const ApiCall& call)
{
    const QString number = phone(call, QStringLiteral("phone"));
    const QString code = call.text(QStringLiteral("code"));
    // The password's form and the phone's state are checked before the code.
    const std::optional<QByteArray> pwd = newPassword(call, QStringLiteral("pwd"));
    if (!pwd)
        return failReply(ErrorCode::WrongPasswordForm, QStringLiteral("密码格式错误！"));
    const std::optional<Account> account = m_store.accountByPhone(number);
    if (account && account->hasProfile())
        return failReply(ErrorCode::PhoneRegistered, QStringLiteral("手机号已注册！"));
    if (auto refused = refuseWrongCode(number, CodePurpose::Register, code, call.now))
        return *refused;
    // An account left without a profile by an earlier step 1 is reused. A new one starts with no
    // password, which is stored below; an id of 0 means creation failed.
    const qint64 id = account ? account->id : m_store.createAccount(number, kNoPasswordYet);
    const QString failure = QStringLiteral("注册失败，请稍候再试！");
    if (id == 0)
        return failReply(ErrorCode::StoreFailed, failure);
    // The registration grant is added only once the password is stored.
    return whenStored(id, *pwd, failure, [this, number, now = call.now] {
        ApiReply reply = okReply(QStringLiteral("验证成功"));
        grantRegistration(&reply, number, now);
        return reply;
    });
}

ProfileUpdate profileFromCall(const ApiCall& call)
{
    // A name is 1 to 20 characters: digits, Latin letters, the given range of CJK ideographs or
    // underscore.
    static const QRegularExpression userName(QStringLiteral("^[0-9a-zA-Z\\x{4e00}-\\x{9fa5}_]{1,20}$"));
    static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    ProfileUpdate profile;
    profile.userName = call.text(QStringLiteral("UserName"));
    if (!userName.match(profile.userName).hasMatch())
        throw ParameterError{QStringLiteral("UserName"), false};
    const QRegularExpressionMatch birth = date.match(call.text(QStringLiteral("Birthdate")));
    // A date that matches the pattern but does not exist, such as 2001-02-30, gives an invalid
    // QDate; no match at all leaves the default invalid date. Both fail below.
    if (birth.hasMatch())
        profile.birthDate = QDate(birth.captured(1).toInt(), birth.captured(2).toInt(), birth.captured(3).toInt());
    // The age is taken against the local date of the call, so a birth date in the future gives a
    // negative age and is refused.
    const int age = ageOn(profile.birthDate, call.now.toLocalTime().date());
    if (!profile.birthDate.isValid() || age < 0 || age > 120)
        throw ParameterError{QStringLiteral("Birthdate"), false};
    profile.gender = int(call.integer(QStringLiteral("Gender"), 1, 2));
    profile.height = int(call.integer(QStringLiteral("Height"), 50, 250));
    return profile;
}

// Registration step 2: the profile of a verified phone, from the client that
// verified it (its ticket); answers like a login.
ApiReply StandinApi::addUser(const ApiCall& call)
{
    const QString number = phone(call, QStringLiteral("Phone"));
    // The profile is parsed first, so malformed fields are reported before any lookup is made.
    const ProfileUpdate profile = profileFromCall(call);

    const std::optional<Account> account = m_store.accountByPhone(number);
    if (!account)
        return failReply(ErrorCode::NotVerified, QStringLiteral("请先验证手机号！"));
    if (account->hasProfile())
        return failReply(ErrorCode::PhoneRegistered, QStringLiteral("手机号已注册！"));
    // The ticket is read from the client's cookie and must match the phone; without it the caller
    // is treated as unverified even though step 1 created the account.
    if (!m_store.takeRegistration(number, call.cookie(QString::fromLatin1(kRegistrationCookie)), call.now))
        return failReply(ErrorCode::NotVerified, QStringLiteral("请先验证手机号！"));
    if (!m_store.setProfile(account->id, profile))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("注册失败，请稍候再试！"));
    // The account is read again so that the login answer carries the profile just stored.
    return {200, loginAnswer(*m_store.accountById(account->id), call.now)};
}

ApiReply StandinApi::forgotPassword(const ApiCall& call)
{
    const QString number = phone(call, QStringLiteral("Phone"));
    const QString code = call.text(QStringLiteral("code"));
    // Same order as registration step 1: password form, account state, then the code.
    const std::optional<QByteArray> pwd = newPassword(call, QStringLiteral("pwd"));
    if (!pwd)
        return failReply(ErrorCode::WrongPasswordForm, QStringLiteral("密码格式错误！"));
    const std::optional<Account> account = m_store.accountByPhone(number);
    if (!account)
        return failReply(ErrorCode::PhoneNotRegistered, QStringLiteral("该手机号尚未注册！"));
    if (auto refused = refuseWrongCode(number, CodePurpose::ResetPassword, code, call.now))
        return *refused;
    return whenStored(account->id, *pwd, QStringLiteral("修改失败，请稍候再试！"),
                      [this, id = account->id, client = call.client, now = call.now] {
        // Every session ends: whoever had the old password is out. The
        // owner proved the phone: wrong passwords before no longer lock it,
        // and this client is the one it logs in from.
        m_store.endSessionsOf(id);
        m_passwords.reset(id, client, now);
        return okReply(QStringLiteral("修改密码成功"));
    });
}

// Only the session's own account: whoever else knows its password (a family
// member, a coach) does not change it.
ApiReply StandinApi::changePassword(const ApiCall& call)
{
    // The Userid given must be the session's own account; a different id is refused with this
    // text.
    if (auto refused = refuseUnlessOwn(call, call.integer(QStringLiteral("Userid"), 1, INT64_MAX),
                                       QStringLiteral("只能修改自己的密码！")))
        return *refused;
    const std::optional<Account> account = m_store.accountById(call.accountId);
    if (!account)
        return failReply(ErrorCode::UserGone, QStringLiteral("该用户已注销！"));
    const std::optional<QByteArray> oldPwd = password(call, QStringLiteral("Oldpwd"));
    const std::optional<QByteArray> newPwd = newPassword(call, QStringLiteral("pwd"));
    // The old password is guessed here as at the login, and counts alike.
    std::optional<PasswordGuard::Attempt> attempt;
    // The guard is consulted only when the old password's form opens; otherwise attempt stays
    // empty, the check answers false, and the caller gets the wrong-old-password reply with
    // nothing counted.
    if (oldPwd && !(attempt = admitPassword(call, *account, *oldPwd)))
        return lockedOut();
    const ApiReply wrongOld = failReply(ErrorCode::WrongOldPassword, QStringLiteral("原密码错误！"));
    if (attempt && attempt->knownWrong)
        return wrongOld;
    return whenChecked(oldPwd, account->passwordHash, [this, newPwd, attempt, wrongOld, id = account->id, token = call.token](bool matches) {
        if (!matches) {
            if (attempt)
                m_passwords.mismatched(*attempt);
            return wrongOld;
        }
        // A match implies the old form opened, so the attempt is set here. The success is recorded
        // before the new password's form is checked, so a correct old password clears the count
        // even when the new one is malformed.
        m_passwords.matched(*attempt);
        if (!newPwd)
            return failReply(ErrorCode::WrongPasswordForm, QStringLiteral("密码格式错误！"));
        // The session's token is passed so that it is the one session kept.
        return whenStored(id, *newPwd, QStringLiteral("修改失败，请稍候再试！"), [this, id, token, attempt] {
            // Other sessions of the account end, and so does the trust of
            // other clients; this one goes on.
            m_store.endSessionsOf(id, token);
            m_passwords.changed(id, attempt->client, attempt->at);
            return okReply(QStringLiteral("密码修改成功"));
        });
    });
}

ApiReply StandinApi::sendUnregisterCode(const ApiCall& call)
{
    // The code goes to the session account's stored phone; the call names no phone.
    const std::optional<Account> account = m_store.accountById(call.accountId);
    if (!account)
        return failReply(ErrorCode::UserGone, QStringLiteral("该用户已注销！"));
    if (auto refused = sendCode(call, account->phone, CodePurpose::Unregister))
        return *refused;
    return okReply(QStringLiteral("验证码已发送"));
}

ApiReply StandinApi::unregisterUser(const ApiCall& call)
{
    const QString code = call.text(QStringLiteral("code"));
    const std::optional<Account> account = m_store.accountById(call.accountId);
    if (!account)
        return failReply(ErrorCode::UserGone, QStringLiteral("该用户已注销！"));
    // The code is checked against that same stored phone, so only the owner's code removes the
    // account.
    if (auto refused = refuseWrongCode(account->phone, CodePurpose::Unregister, code, call.now))
        return *refused;
    if (!m_store.deleteAccount(account->id))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("注销失败，请稍候再试！"));
    return okReply(QStringLiteral("注销成功"));
}

ApiReply StandinApi::userById(const ApiCall& call)
{
    Account user;
    // checkViewedUser fills in the user and returns a reply only when this session may not view
    // it.
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("Id"), 1, INT64_MAX), &user))
        return *refused;
    return okReply(userAnswer(user));
}

ApiReply StandinApi::uploadClientId(const ApiCall& call)
{
    const QString clientId = call.text(QStringLiteral("clientId"));
    // More than 128 characters is a parameter error; an empty id is accepted.
    if (clientId.size() > 128)
        throw ParameterError{QStringLiteral("clientId"), false};
    // A failed write is answered as an account that no longer exists.
    if (!m_store.setPushClientId(call.accountId, clientId))
        return failReply(ErrorCode::UserGone, QStringLiteral("该用户已注销！"));
    return okReply();
}

ApiReply StandinApi::systemVersion(const ApiCall&)
{
    // The hotline comes from the settings: the Options default, or --hotline when given at start.
    return okReply(QJsonObject{{QStringLiteral("customerhotline"), m_settings.hotline}});
}
