#include "StandinApi.h"

#include "PasswordCipher.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

// ApiCall ---------------------------------------------------------------------

QString ApiCall::optionalText(const QString& name) const
{
    // Linear scan in the order the fields arrived, so a repeated name yields its first value.
    for (const auto& [key, value] : params) {
        if (key == name)
            return value;
    }
    // A null text, which callers can tell apart from a field that is present but empty.
    return QString();
}

// Used by every typed accessor below, so each of them reports a blank field as "missing" rather
// than as badly formed.
QString ApiCall::text(const QString& name) const
{
    // Trimming first means a field of only spaces counts as missing, and returned values carry no
    // surrounding whitespace.
    const QString value = optionalText(name).trimmed();
    if (value.isEmpty())
        throw ParameterError{name, true};
    return value;
}

// Checks whole code points, not UTF-16 units, so characters outside the basic plane are tested as
// one character.
QString ApiCall::plainText(const QString& name) const
{
    const QString value = text(name);
    for (const char32_t c : value.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // Other_Control covers tab, CR and LF, so a multi-line name or remark is refused.
        const bool control = category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
        // Marks, embeddings, overrides and isolates of the bidirectional order.
        const bool direction = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069);
        // Refused with `unprintable` set, which `parameterRefusal` reports ahead of any other
        // message.
        if (control || direction)
            throw ParameterError{name, false, true};
    }
    return value;
}

// Every value of the name in arrival order, untrimmed and unchecked; an empty list when the field
// is absent.
QStringList ApiCall::texts(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : params) {
        if (key == name)
            values.append(value);
    }
    return values;
}

// Range bounds are inclusive.
double ApiCall::number(const QString& name, double min, double max) const
{
    bool ok = false;
    const double value = text(name).toDouble(&ok);
    // `isfinite` matters because a NaN compares false against both bounds and would otherwise pass
    // the range test.
    if (!ok || !std::isfinite(value) || value < min || value > max)
        throw ParameterError{name, false};
    return value;
}

// Text such as "12.5" or a value beyond the qint64 range makes `ok` false; both are reported as
// badly formed, not missing.
qint64 ApiCall::integer(const QString& name, qint64 min, qint64 max) const
{
    bool ok = false;
    const qint64 value = text(name).toLongLong(&ok);
    if (!ok || value < min || value > max)
        throw ParameterError{name, false};
    return value;
}

// "2016-3-7" and "2016-03-07" both give 7 March 2016. "2016-02-30" matches the pattern but builds
// an invalid QDate and is refused.
QDate ApiCall::day(const QString& name) const
{
    // Static, so the pattern is compiled once. Anchors refuse extra text, and the digit limits
    // reject five-digit years before `toInt` runs.
    static const QRegularExpression dayPattern(QStringLiteral("^([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch match = dayPattern.match(text(name));
    const QDate value = match.hasMatch()
                            ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
                            : QDate();
    // Covers both a failed match (the default invalid QDate) and an impossible calendar day.
    if (!value.isValid())
        throw ParameterError{name, false};
    return value;
}

// First cookie of that name wins; absent gives a null text, the same as `optionalText`.
QString ApiCall::cookie(const QString& name) const
{
    for (const auto& [key, value] : cookies) {
        if (key == name)
            return value;
    }
    return QString();
}

// Envelope --------------------------------------------------------------------

namespace Envelope {

// Status 0 with `error` 0 and an empty message; `data` defaults to JSON null.
QJsonObject success(const QJsonValue& data)
{
    return QJsonObject{{QStringLiteral("status"), 0},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("error"), 0},
                       {QStringLiteral("error_message"), QString()}};
}

// Status 1; `message` is a QJsonValue because some refusals carry a record instead of a text.
QJsonObject failure(int error, const QJsonValue& message)
{
    return QJsonObject{{QStringLiteral("status"), 1},
                       {QStringLiteral("data"), QJsonValue::Null},
                       {QStringLiteral("error"), error},
                       {QStringLiteral("error_message"), message}};
}

// Status 3 is the only envelope with that status; `dispatch` returns it whenever a session route's
// token does not resolve.
QJsonObject tokenExpired()
{
    return QJsonObject{{QStringLiteral("status"), 3},
                       {QStringLiteral("data"), QJsonValue::Null},
                       {QStringLiteral("error"), 0},
                       {QStringLiteral("error_message"), QStringLiteral("登录已过期，请重新登录！")}};
}

} // namespace Envelope

// Refusals ---------------------------------------------------------------------

namespace {

// The message of a parameter's refusal.
QString parameterRefusal(const ParameterError& error)
{
    // The app shows the message as it comes, so it names the field as a
    // person knows it, never the parameter.
    static const QHash<QString, QString> labels = {
        {QStringLiteral("UserName"), QStringLiteral("姓名")},
        {QStringLiteral("Birthdate"), QStringLiteral("生日")},
        {QStringLiteral("Gender"), QStringLiteral("性别")},
        {QStringLiteral("Sex"), QStringLiteral("性别")},
        {QStringLiteral("Height"), QStringLiteral("身高")},
        {QStringLiteral("Weight"), QStringLiteral("体重")},
        {QStringLiteral("weight"), QStringLiteral("体重")},
        {QStringLiteral("weightinitial"), QStringLiteral("初始体重")},
        {QStringLiteral("weightgoal"), QStringLiteral("目标体重")},
        {QStringLiteral("cycle"), QStringLiteral("生理周期")},
        {QStringLiteral("isMenstruation"), QStringLiteral("生理期")},
        {QStringLiteral("LenBust"), QStringLiteral("胸围")},
        {QStringLiteral("LenWaist"), QStringLiteral("腰围")},
        {QStringLiteral("LenHip"), QStringLiteral("臀围")},
        {QStringLiteral("LenArm"), QStringLiteral("臂围")},
        {QStringLiteral("LenThigh"), QStringLiteral("大腿围")},
        {QStringLiteral("LenCalf"), QStringLiteral("小腿围")},
        {QStringLiteral("Phone"), QStringLiteral("手机号")},
        {QStringLiteral("phone"), QStringLiteral("手机号")},
        {QStringLiteral("ReceivemMobile"), QStringLiteral("手机号")},
        {QStringLiteral("code"), QStringLiteral("验证码")},
        {QStringLiteral("KeyCode"), QStringLiteral("邀请码")},
        {QStringLiteral("pwd"), QStringLiteral("密码")},
        {QStringLiteral("Oldpwd"), QStringLiteral("原密码")},
        {QStringLiteral("spid"), QStringLiteral("营养顾问账号")},
        {QStringLiteral("pin"), QStringLiteral("营养顾问密码")},
        {QStringLiteral("name"), QStringLiteral("分组名称")},
        {QStringLiteral("groupname"), QStringLiteral("分组名称")},
        {QStringLiteral("content"), QStringLiteral("备注")},
        {QStringLiteral("groupId"), QStringLiteral("分组")},
        {QStringLiteral("groupid"), QStringLiteral("分组")},
        {QStringLiteral("groupIds"), QStringLiteral("分组")},
        {QStringLiteral("coachGroupId"), QStringLiteral("分组")},
        {QStringLiteral("customerId"), QStringLiteral("客户")},
        {QStringLiteral("id"), QStringLiteral("编号")},
        {QStringLiteral("Id"), QStringLiteral("用户编号")},
        {QStringLiteral("userid"), QStringLiteral("用户编号")},
        {QStringLiteral("userId"), QStringLiteral("用户编号")},
        {QStringLiteral("Userid"), QStringLiteral("用户编号")},
        {QStringLiteral("UserId"), QStringLiteral("用户编号")},
        {QStringLiteral("LoginUserId"), QStringLiteral("用户编号")},
        {QStringLiteral("MemberUserId"), QStringLiteral("成员编号")},
        {QStringLiteral("MeasureRecordId"), QStringLiteral("记录编号")},
        {QStringLiteral("recordId"), QStringLiteral("记录编号")},
        {QStringLiteral("isValid"), QStringLiteral("记录状态")},
        {QStringLiteral("messageId"), QStringLiteral("消息编号")},
        {QStringLiteral("confirmStatus"), QStringLiteral("处理状态")},
        {QStringLiteral("clientId"), QStringLiteral("推送编号")},
        {QStringLiteral("pic"), QStringLiteral("图片")},
        {QStringLiteral("type"), QStringLiteral("类型")},
        {QStringLiteral("shareType"), QStringLiteral("分享类型")},
        {QStringLiteral("index"), QStringLiteral("指标")},
        {QStringLiteral("queryindex"), QStringLiteral("指标")},
        {QStringLiteral("dateType"), QStringLiteral("时间范围")},
        {QStringLiteral("timegranularity"), QStringLiteral("时间范围")},
        {QStringLiteral("startdate"), QStringLiteral("开始日期")},
        {QStringLiteral("enddate"), QStringLiteral("结束日期")},
        {QStringLiteral("endDate"), QStringLiteral("结束日期")},
        {QStringLiteral("pi"), QStringLiteral("页码")},
        {QStringLiteral("currentpage"), QStringLiteral("页码")},
        {QStringLiteral("pagesize"), QStringLiteral("每页条数")},
    };
    // The ten impedances R10..R24 come from the scale.
    static const QRegularExpression impedance(QStringLiteral("^R[12][0-4]$"));
    // Exact, case-sensitive lookup, which is why spellings such as "Weight" and "weight" each need
    // an entry.
    QString label = labels.value(error.name);
    // An unlisted name falls back to a generic label. Names R10–R14 and R20–R24 get the
    // measurement-data label, so "R15" or "R30" still gets the plain one.
    if (label.isEmpty())
        label = impedance.match(error.name).hasMatch() ? QStringLiteral("测量数据") : QStringLiteral("数据");
    // Unprintable takes precedence, so a field flagged both ways gets the control-character
    // message.
    if (error.unprintable)
        return QStringLiteral("%1不能包含不可见的控制字符！").arg(label);
    // `missing` picks "cannot be empty"; otherwise the field was present but failed its format or
    // range check.
    return error.missing ? QStringLiteral("%1不能为空！").arg(label) : QStringLiteral("%1格式错误！").arg(label);
}

} // namespace

// StandinApi ------------------------------------------------------------------

StandinApi::StandinApi(StandinStore& store, const PasswordCipher& cipher, ImageFiles& images, Settings settings)
    : StandinApi(store, cipher, std::move(settings))
{
    // Only this constructor sets `m_images`; with the other one it stays null.
    m_images = &images;
}

// Builds the whole route table once. `m_images` keeps its null default here.
StandinApi::StandinApi(StandinStore& store, const PasswordCipher& cipher, Settings settings)
    : m_store(store)
    , m_cipher(cipher)
    , m_settings(std::move(settings))
{
    // Paths exactly as the app sends them, letter case included.
    m_routes = {
        {QStringLiteral("/User/LoginExt"), {"GET", false, &StandinApi::login}},
        {QStringLiteral("/User/Logout"), {"POST", true, &StandinApi::logout}},
        {QStringLiteral("/User/GetVerifyCode"), {"GET", false, &StandinApi::sendVerifyCode}},
        {QStringLiteral("/User/CheckVerifyCodeExt"), {"POST", false, &StandinApi::checkVerifyCode}},
        {QStringLiteral("/User/Add"), {"POST", false, &StandinApi::addUser}},
        {QStringLiteral("/User/ForgotPasswordExt"), {"POST", false, &StandinApi::forgotPassword}},
        {QStringLiteral("/User/ChangePasswordExt"), {"POST", true, &StandinApi::changePassword}},
        {QStringLiteral("/User/GetUnregisterVerifyCode"), {"GET", true, &StandinApi::sendUnregisterCode}},
        {QStringLiteral("/User/UnregisterUser"), {"POST", true, &StandinApi::unregisterUser}},
        {QStringLiteral("/User/GetById"), {"GET", true, &StandinApi::userById}},
        {QStringLiteral("/User/UploadClientID"), {"POST", true, &StandinApi::uploadClientId}},
        {QStringLiteral("/User/GetCustomerCoach"), {"GET", true, &StandinApi::customerCoach}},
        {QStringLiteral("/FamilyNew/GetFamilyMembers"), {"GET", true, &StandinApi::familyMembers}},
        {QStringLiteral("/FamilyNew/InviteMember"), {"POST", true, &StandinApi::inviteFamilyMember}},
        {QStringLiteral("/FamilyNew/JoinFamily"), {"POST", true, &StandinApi::joinFamily}},
        {QStringLiteral("/FamilyNew/QuitFamily"), {"POST", true, &StandinApi::quitFamily}},
        {QStringLiteral("/FamilyNew/EliminateMember"), {"POST", true, &StandinApi::eliminateFamilyMember}},
        {QStringLiteral("/coach/getcustomer"), {"GET", true, &StandinApi::coachCustomers}},
        {QStringLiteral("/user/checkcoach"), {"POST", true, &StandinApi::checkCoach}},
        {QStringLiteral("/User/DeleteCoach"), {"POST", true, &StandinApi::deleteCoach}},
        {QStringLiteral("/CoachGroup/Get"), {"GET", true, &StandinApi::coachGroups}},
        {QStringLiteral("/Coach/UpdateRemark"), {"POST", true, &StandinApi::updateRemark}},
        {QStringLiteral("/CoachGroup/DeleteUserMapping"), {"POST", true, &StandinApi::deleteUserMapping}},
        {QStringLiteral("/CoachGroup/ChangeCoachGroup"), {"POST", true, &StandinApi::changeCoachGroup}},
        {QStringLiteral("/CoachGroup/Add"), {"POST", true, &StandinApi::addCoachGroup}},
        {QStringLiteral("/coach/addcustomer"), {"POST", true, &StandinApi::addCustomer}},
        {QStringLiteral("/CoachGroup/UpdateCoachGroupName"), {"POST", true, &StandinApi::renameCoachGroup}},
        {QStringLiteral("/CoachGroup/Delete"), {"POST", true, &StandinApi::deleteCoachGroup}},
        {QStringLiteral("/CoachGroup/UpdateSort"), {"POST", true, &StandinApi::sortCoachGroups}},
        {QStringLiteral("/Visitor/SaveVisitorInfo"), {"POST", true, &StandinApi::saveVisitorInfo}},
        {QStringLiteral("/Message/HasMessage"), {"GET", true, &StandinApi::hasMessage}},
        {QStringLiteral("/Message/GetPager"), {"GET", true, &StandinApi::messagePage}},
        {QStringLiteral("/Message/UpdateConfirmStatus"), {"POST", true, &StandinApi::confirmMessage}},
        {QStringLiteral("/Message/DeleteById"), {"POST", true, &StandinApi::deleteMessage}},
        {QStringLiteral("/System/GetVersion"), {"GET", false, &StandinApi::systemVersion}},
        {QStringLiteral("/User/UserDataUploadNew"), {"POST", true, &StandinApi::uploadMeasurement}},
        {QStringLiteral("/User/UpdateRecordStatus"), {"POST", true, &StandinApi::updateRecordStatus}},
        {QStringLiteral("/Visitor/UserDataCalculateNew"), {"POST", true, &StandinApi::calculateGuestMeasurement}},
        {QStringLiteral("/MeasureRecord/GetLastByUserId"), {"GET", true, &StandinApi::lastRecord}},
        {QStringLiteral("/MeasureRecord/GetById"), {"GET", true, &StandinApi::recordById}},
        {QStringLiteral("/MeasureRecord/GetItemCaption"), {"GET", true, &StandinApi::itemCaption}},
        {QStringLiteral("/MeasureRecord/GetHistoryRecord"), {"GET", true, &StandinApi::historyRecord}},
        {QStringLiteral("/measurerecord/threndchartNew"), {"GET", true, &StandinApi::trendChart}},
        {QStringLiteral("/Share/Invoke"), {"POST", true, &StandinApi::shareInvoke}},
        {QStringLiteral("/MeasureRecord/ShareChart"), {"GET", true, &StandinApi::shareChart}},
        {QStringLiteral("/measurerecord/getpagelist"), {"GET", true, &StandinApi::recordPage}},
        {QStringLiteral("/fillrecord/getpagelist"), {"GET", true, &StandinApi::girthPage}},
        {QStringLiteral("/FillRecord/UpdateRecordStatus"), {"POST", true, &StandinApi::updateGirthStatus}},
        {QStringLiteral("/fillrecord/getsingle"), {"GET", true, &StandinApi::latestGirth}},
        {QStringLiteral("/fillrecord/add"), {"POST", true, &StandinApi::addGirth}},
        {QStringLiteral("/fillrecord/FillTrendChartNew"), {"GET", true, &StandinApi::girthTrend}},
        {QStringLiteral("/AI/GetShapingProgram"), {"GET", true, &StandinApi::shapingProgram}},
        {QStringLiteral("/Visitor/BodyEstimate"), {"GET", true, &StandinApi::bodyEstimate}},
        {QStringLiteral("/user/changeweightsetting"), {"POST", true, &StandinApi::changeWeightSetting}},
        {QStringLiteral("/User/UpdateById"), {"POST", true, &StandinApi::updateUser}},
        {QStringLiteral("/Image/Upload"), {"POST", true, &StandinApi::uploadImage}},
        {QStringLiteral("/FeedBack/Add"), {"POST", true, &StandinApi::addFeedback}},
    };
}

// The pointer aims into `m_routes` and stays valid as long as the table is unchanged; null for an
// unknown path.
const StandinApi::Route* StandinApi::route(const QString& path) const
{
    // QHash lookup is exact, so "/user/logout" does not find "/User/Logout".
    const auto found = m_routes.constFind(path);
    return found == m_routes.constEnd() ? nullptr : &found.value();
}

// `route.method` is not compared here; only the session flag and the handler are used.
ApiReply StandinApi::dispatch(const Route& route, ApiCall& call)
{
    // The session check comes before the handler, so an expired token is answered without any
    // parameter being read.
    if (route.session) {
        const std::optional<qint64> account = m_store.sessionUser(call.token, call.now);
        if (!account)
            return {200, Envelope::tokenExpired()};
        // Routes without a session leave `accountId` at its default of 0.
        call.accountId = *account;
    }
    // Only `ParameterError` is caught; any other exception leaves `dispatch`.
    try {
        return (this->*route.handler)(call);
    } catch (const ParameterError& error) {
        // However deep in a handler `text()`, `number()` and the rest throw, the answer is the
        // same HTTP 200 envelope with error 1001.
        return parameterRefused(error);
    }
}

// Static and free of state, so code outside a routed call can produce the same refusal.
ApiReply StandinApi::parameterRefused(const ParameterError& error)
{
    return {200, Envelope::failure(ErrorCode::BadParameter, parameterRefusal(error))};
}

// Reuses the phone's account when there is one, so seeding twice updates instead of duplicating.
qint64 StandinApi::seedAccount(const QString& phone, const QByteArray& password, const ProfileUpdate& profile)
{
    const std::optional<Account> existing = m_store.accountByPhone(phone);
    // A new account starts with the `kNoPasswordYet` placeholder until `storePassword` below
    // replaces it.
    const qint64 id = existing ? existing->id : m_store.createAccount(phone, kNoPasswordYet);
    // Short-circuits: 0 from `createAccount` skips both writes, and a failed password skips the
    // profile. Any failure returns 0, even when an account was already created.
    return id != 0 && storePassword(id, password) && m_store.setProfile(id, profile) ? id : 0;
}

// Returns nothing when viewing is allowed. `user` may be null; it is filled only on that success
// path.
std::optional<ApiReply> StandinApi::checkViewedUser(const ApiCall& call, qint64 userId, Account* user)
{
    const std::optional<Account> found = m_store.accountById(userId);
    // Existence is checked before permission, so a deleted user gives 1002 whatever the caller's
    // relationship.
    if (!found)
        return ApiReply{200, Envelope::failure(ErrorCode::UserGone, QStringLiteral("该用户已注销！"))};
    // The refusal depends on the caller: coaches get 2002, everyone else 2003.
    if (!mayView(call.accountId, found->id)) {
        // A coach asks about clients; anybody else about family members.
        if (m_store.isCoach(call.accountId))
            return ApiReply{200, Envelope::failure(ErrorCode::NotClient, QStringLiteral("该用户不是您的客户！"))};
        return ApiReply{200, Envelope::failure(ErrorCode::NotFamilyMember, QStringLiteral("该用户不是您的家庭成员！"))};
    }
    if (user)
        *user = *found;
    return std::nullopt;
}

// A missing `pwd`-like field throws through `text()`; what comes back for an undecipherable block
// is `PasswordCipher`'s choice.
std::optional<QByteArray> StandinApi::password(const ApiCall& call, const QString& name)
{
    return m_cipher.password(call.text(name));
}

QString StandinApi::phone(const ApiCall& call, const QString& name) const
{
    // Eleven digits starting with 1. Since `text()` trims first, surrounding spaces are accepted
    // but any inner separator is not.
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    const QString value = call.text(name);
    if (!mobile.match(value).hasMatch())
        throw ParameterError{name, false};
    return value;
}

// Uses four counters: this number per hour with a minimum gap, this number from this client per
// hour, this client to any number per hour, and all sends per minute. The last three limit a
// client that rotates numbers, and everyone together.
bool StandinApi::takeSmsSlot(const ApiCall& call, const QString& numberSubject)
{
    using namespace SecretLimits;
    return m_store.takeSendSlot({{numberSubject, kSendsPerHour, 3600, kSendGapSeconds},
                                 {numberSubject + QStringLiteral(" client:") + call.client, kSendsPerNumberPerClient, 3600},
                                 {QStringLiteral("client:") + call.client, kSendsPerClientPerHour, 3600},
                                 {QStringLiteral("sms"), kSendsPerMinute, 60}},
                                call.now);
}

// Codes are not sent anywhere: the console shows them to whoever runs the
// stand-in.
std::optional<ApiReply> StandinApi::sendCode(const ApiCall& call, const QString& phone, CodePurpose purpose)
{
    // Limits come first, so a refused request generates and stores no code.
    if (!takeSmsSlot(call, QStringLiteral("sms:") + phone))
        return failReply(ErrorCode::TooOften, QStringLiteral("验证码发送过于频繁，请稍后再试！"));
    // `bounded(1000000)` gives 0..999999, padded to six digits; 42 becomes "000042".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    // Expires `codeLifetimeSeconds` after the call, 600 seconds by default.
    m_store.storeCode(phone, purpose, code, call.now, call.now.addSecs(m_settings.codeLifetimeSeconds));
    // The console hook is optional; without it the code is only stored.
    if (m_settings.console) {
        // Indexed by the numeric value of `CodePurpose`; entry 0 is empty text.
        static const char* const purposes[] = {"", "注册", "找回密码", "注销账号"};
        m_settings.console(QStringLiteral("短信验证码（%1）%2：%3")
                               .arg(QString::fromUtf8(purposes[int(purpose)]), phone, code));
    }
    return std::nullopt;
}

std::optional<ApiReply> StandinApi::refuseWrongCode(const QString& phone, CodePurpose purpose, const QString& code,
                                                    const QDateTime& now)
{
    // `takeCode` both checks and consumes, so a right code cannot be reused.
    switch (m_store.takeCode(phone, purpose, code, now)) {
    case Guess::Right:
        return std::nullopt;
    case Guess::Spent:
        return failReply(ErrorCode::WrongCode, QStringLiteral("验证码错误次数过多，请重新获取！"));
    // Wrong, and any other outcome, falls through to the generic message, which also covers
    // expired codes.
    case Guess::Wrong:
        break;
    }
    return failReply(ErrorCode::WrongCode, QStringLiteral("验证码错误或已过期！"));
}

// Compares with the session account; only meaningful on session routes, where `accountId` is set.
std::optional<ApiReply> StandinApi::refuseUnlessOwn(const ApiCall& call, qint64 userId, const QString& message)
{
    if (userId == call.accountId)
        return std::nullopt;
    return failReply(ErrorCode::NotOwnAccount, message);
}

// The cookie goes back only to /User/Add, and never to page scripts.
void StandinApi::grantRegistration(ApiReply* reply, const QString& phone, const QDateTime& now)
{
    // The ticket's store expiry and the cookie's Max-Age both come from `registrationSeconds`, so
    // they lapse together (1800 seconds by default).
    const QString ticket = m_store.openRegistration(phone, now.addSecs(m_settings.registrationSeconds));
    // An empty ticket leaves `reply` untouched, with no cookie at all.
    if (ticket.isEmpty())
        return;
    // The Path limits the cookie to /User/Add requests, HttpOnly hides it from scripts, and
    // SameSite=Strict keeps it off cross-site requests.
    reply->headers.append({QByteArrayLiteral("Set-Cookie"),
                           QByteArray(kRegistrationCookie) + '=' + ticket.toLatin1() + "; Max-Age="
                               + QByteArray::number(m_settings.registrationSeconds)
                               + "; Path=/User/Add; HttpOnly; SameSite=Strict"});
}

// The session is opened before the answer is built, so a token is issued only when the reply will
// carry it.
QJsonObject StandinApi::loginAnswer(const Account& account, const QDateTime& now)
{
    const QString token = m_store.openSession(account.id, now.addSecs(m_settings.tokenLifetimeSeconds));
    // Without a token the login answers 1500 and no user data is sent.
    if (token.isEmpty())
        return Envelope::failure(ErrorCode::StoreFailed, QStringLiteral("登录失败，请稍候再试！"));
    QJsonObject user = userAnswer(account);
    const std::optional<FamilyGroup> family = m_store.familyOf(account.id);
    // 2 only for the manager of the account's family group; an ordinary member and an account
    // without a group both get 0.
    user.insert(QStringLiteral("familystatus"), family && family->managerId == account.id ? 2 : 0);
    QJsonObject answer = Envelope::success(user);
    // The token sits at the envelope's top level beside `data`, not inside the user record.
    answer.insert(QStringLiteral("token"), token);
    return answer;
}

// The stored body is copied, then the four fixed keys are inserted over it, so they replace any
// keys of the same name in the body.
QJsonObject StandinApi::recordAnswer(const StoredRecord& record) const
{
    QJsonObject answer = record.body;
    answer.insert(QStringLiteral("id"), record.id);
    answer.insert(QStringLiteral("userid"), record.userId);
    // Local date and time to the second, with no zone suffix.
    answer.insert(QStringLiteral("created"), record.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    answer.insert(QStringLiteral("ismenstruation"), record.menstruation ? 1 : 0);
    return answer;
}

// Free helpers ----------------------------------------------------------------

QJsonObject userDictionary(const Account& account)
{
    // Girths and the head image have no endpoint here yet.
    return QJsonObject{
        {QStringLiteral("id"), account.id},
        {QStringLiteral("username"), account.userName},
        {QStringLiteral("birthdate"),
         account.birthDate.isValid() ? account.birthDate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00")
                                     : QString()},
        {QStringLiteral("cycle"), account.cycle},
        {QStringLiteral("gender"), account.gender},
        {QStringLiteral("headimg"), QString()},
        {QStringLiteral("height"), account.height},
        {QStringLiteral("weightinitial"), account.weightInitial},
        {QStringLiteral("weight"), account.weight},
        {QStringLiteral("weightgoal"), account.weightGoal},
        {QStringLiteral("lenarm"), 0},
        {QStringLiteral("lenbust"), 0},
        {QStringLiteral("lencalf"), 0},
        {QStringLiteral("lenhip"), 0},
        {QStringLiteral("lenthigh"), 0},
        {QStringLiteral("lenwaist"), 0},
        {QStringLiteral("usertype"), account.userType},
        {QStringLiteral("phone"), account.phone},
    };
}

// Returns 0 when either date is invalid, so an account without a birth date reads as age 0.
int ageOn(const QDate& birthDate, const QDate& day)
{
    if (!birthDate.isValid() || !day.isValid())
        return 0;
    // Starts from the year difference, then subtracts one if the birthday has not come yet that
    // year.
    int age = day.year() - birthDate.year();
    // Born 2000-05-20: on 2016-05-19 the age is 15, on 2016-05-20 it is 16. A 29 February birthday
    // counts only from 1 March in non-leap years.
    if (day.month() < birthDate.month() || (day.month() == birthDate.month() && day.day() < birthDate.day()))
        --age;
    return age;
}
