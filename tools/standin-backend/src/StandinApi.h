#pragma once

#include "ImageFiles.h"
#include "PasswordGuard.h"
#include "StandinStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PasswordCipher;

// Codes of the envelope's `error`. 1002, 1003, 1011, 1420, 2002 and 2003 are
// the ones the app reads; the others only come with a message.
namespace ErrorCode {
inline constexpr int BadParameter = 1001;
inline constexpr int UserGone = 1002;
inline constexpr int WrongOldPassword = 1003;
inline constexpr int WrongLogin = 1004;
inline constexpr int NoProfile = 1005;
inline constexpr int WrongCode = 1006;
inline constexpr int WrongPasswordForm = 1007;
inline constexpr int NoSuchRecord = 1008;
inline constexpr int PhoneRegistered = 1011;
inline constexpr int PhoneNotRegistered = 1012;
inline constexpr int NotVerified = 1013;
inline constexpr int TooOften = 1014;
inline constexpr int TooManyWrongPasswords = 1015;
inline constexpr int Abnormal = 1420;
inline constexpr int StoreFailed = 1500;
inline constexpr int NotClient = 2002;
inline constexpr int NotFamilyMember = 2003;
inline constexpr int NotOwnAccount = 2007;
inline constexpr int NotACoach = 2012;
} // namespace ErrorCode

// A parameter that is missing or not of its kind; the call answers the
// envelope of error 1001 naming it.
struct ParameterError {
    QString name;
    bool missing = false;
    // A text holding control characters or direction controls.
    bool unprintable = false;
};

// A file of a multipart form.
struct ApiFile {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// One call as an endpoint sees it: the query (GET) or form (POST) fields and,
// behind the session, the account of its token.
struct ApiCall {
    QByteArray method;
    QString path;
    QList<QPair<QString, QString>> params;
    QList<ApiFile> files; // of a multipart form
    QString token;       // header `ut`, else parameter `ut`
    QList<QPair<QString, QString>> cookies; // of the header `Cookie`
    qint64 accountId = 0; // set for endpoints behind the session
    QString client;       // the client's address ("127.0.0.1")
    QDateTime now;

    // The first value; throws ParameterError when missing or empty.
    QString text(const QString& name) const;
    // The first value, or a null text.
    QString optionalText(const QString& name) const;
    QStringList texts(const QString& name) const;
    // A text stored to be shown again (a name, a remark), as `text`; also
    // throws when it holds control characters (line breaks among them) or
    // direction controls, which garble or disguise the lists that show it.
    QString plainText(const QString& name) const;
    // A finite number within [min, max]; throws ParameterError otherwise.
    double number(const QString& name, double min, double max) const;
    qint64 integer(const QString& name, qint64 min, qint64 max) const;
    // A day written "2016-3-7" (leading zeros allowed); throws ParameterError otherwise.
    QDate day(const QString& name) const;
    // The value of a cookie the client sent; a null text when none.
    QString cookie(const QString& name) const;
};

struct ApiReply {
    ApiReply() = default;
    ApiReply(int status, QJsonObject json)
        : httpStatus(status)
        , body(std::move(json))
    {
    }

    int httpStatus = 200;
    QJsonObject body;
    // Headers of the answer beside its type and length (a cookie).
    QList<QPair<QByteArray, QByteArray>> headers;
    // Set when the answer needs a password digest first (tens of
    // milliseconds): it runs off the server's thread, touching nothing but
    // what it captured, and gives back the step that makes the answer there.
    std::function<std::function<ApiReply()>()> slow;
    // Set beside `slow` when its work reads what a client sent (a picture)
    // and so may take long: it runs apart from the digests, and once this
    // many milliseconds have passed without it the call is answered as busy
    // and what the work gives back later is dropped.
    qint64 slowDeadlineMs = 0;
};

// The common envelope: `status` 0 success, 1 failure, 3 token not accepted.
namespace Envelope {
QJsonObject success(const QJsonValue& data = QJsonValue::Null);
QJsonObject failure(int error, const QJsonValue& message);
QJsonObject tokenExpired();
} // namespace Envelope

// A success answer: HTTP 200 with the envelope around the data.
inline ApiReply okReply(const QJsonValue& data = QJsonValue::Null)
{
    return {200, Envelope::success(data)};
}

// A refusal: status 1 with the finer code and its message (a text, or a
// record where the app expects one).
inline ApiReply failReply(int error, const QJsonValue& message)
{
    return {200, Envelope::failure(error, message)};
}

// The endpoints of the stand-in backend and what they answer.
class StandinApi {
public:
    struct Settings {
        qint64 tokenLifetimeSeconds = 7200;
        qint64 codeLifetimeSeconds = 600;
        // How long registration step 2 may follow step 1: longer than a
        // code lives, for a slow hand at the form.
        qint64 registrationSeconds = 1800;
        QString hotline;
        std::function<void(const QString&)> console;
        // Where the stand-in is reached ("http://127.0.0.1:8090"), for the
        // links to its pictures.
        std::function<QString()> baseURL;
        // How long an upload's picture may take to be read, and what reads
        // it into its thumbnail (off the server's thread, touching nothing
        // else; ImageFiles::thumbnailOf unless a test holds it).
        qint64 pictureReadMs = 5000;
        std::function<std::optional<QByteArray>(const QByteArray& jpeg, ImageFiles::Problem* problem)> readPicture
            = [](const QByteArray& jpeg, ImageFiles::Problem* problem) { return ImageFiles::thumbnailOf(jpeg, problem); };
    };

    StandinApi(StandinStore& store, const PasswordCipher& cipher, Settings settings);
    StandinApi(StandinStore& store, const PasswordCipher& cipher, ImageFiles& images, Settings settings);

    // Known path, the method it takes, and whether a session is needed.
    struct Route {
        QByteArray method;
        bool session = true;
        ApiReply (StandinApi::*handler)(const ApiCall&) = nullptr;
    };
    const Route* route(const QString& path) const;
    // Runs a routed call: the session check, the handler, parameter errors.
    ApiReply dispatch(const Route& route, ApiCall& call);
    // The answer to a parameter error (error 1001 naming the field).
    static ApiReply parameterRefused(const ParameterError& error);

    // A complete account, for demos and tests; its id, 0 on failure. An
    // existing account of the phone gets the password and profile anew.
    qint64 seedAccount(const QString& phone, const QByteArray& password, const ProfileUpdate& profile);
    // The share page of an id (HTML), none for an unknown id.
    std::optional<QByteArray> sharePage(const QString& id) const;

    // A year and more of weighings and girth records up to `now` for an
    // account that has none yet, the same on every run; false when the
    // account has records already or the store fails.
    bool seedDemoHistory(qint64 userId, const QDateTime& now);
    // Twenty-five messages for an account that has none yet, its open
    // requests family invitations of the inviter's; false when it has some
    // already or the store fails.
    bool seedDemoMessages(qint64 userId, qint64 familyInviterId, const QDateTime& now);

    // A notice stored for the account of the phone, as the command line
    // sends one: its id and the account's push client id, or what went wrong.
    struct SentMessage {
        qint64 messageId = 0;
        QString clientId;
        QString problem;
    };
    SentMessage storeMessage(const QString& phone, const QString& title, const QString& content, const QDateTime& now);
    // The coach demo (CoachApi.cpp): an advisor account with its PIN and six
    // clients of its own, and a coach account with three groups of clients;
    // each client has a few weighings, and the given demo user is among the
    // coach's clients. Made once: a coach that has groups keeps them. False
    // when the store fails.
    struct CoachDemo {
        QString advisorId;
        QByteArray advisorPin;
        QString coachPhone;
        QByteArray password;
        qint64 demoUserId = 0;
    };
    bool seedCoachDemo(const CoachDemo& demo, const QDateTime& now);
    // Two accounts without a coach, for a coach to add as clients; their
    // phones, none when the store fails.
    QStringList seedAccountsWithoutCoach(const QByteArray& password);
    // The six accounts the demo advisor account carries, each with a few weighings.
    bool seedAdvisorClients(const CoachDemo& demo, const QDateTime& now);

private:
    // Accounts and sessions.
    ApiReply login(const ApiCall& call);
    ApiReply logout(const ApiCall& call);
    ApiReply sendVerifyCode(const ApiCall& call);
    ApiReply checkVerifyCode(const ApiCall& call);
    ApiReply addUser(const ApiCall& call);
    ApiReply forgotPassword(const ApiCall& call);
    ApiReply changePassword(const ApiCall& call);
    ApiReply sendUnregisterCode(const ApiCall& call);
    ApiReply unregisterUser(const ApiCall& call);
    ApiReply userById(const ApiCall& call);
    ApiReply uploadClientId(const ApiCall& call);
    // Coach links (CoachApi.cpp).
    ApiReply customerCoach(const ApiCall& call);
    ApiReply coachCustomers(const ApiCall& call);
    ApiReply checkCoach(const ApiCall& call);
    ApiReply deleteCoach(const ApiCall& call);
    ApiReply coachGroups(const ApiCall& call);
    ApiReply updateRemark(const ApiCall& call);
    ApiReply deleteUserMapping(const ApiCall& call);
    ApiReply changeCoachGroup(const ApiCall& call);
    ApiReply addCoachGroup(const ApiCall& call);
    ApiReply addCustomer(const ApiCall& call);
    ApiReply renameCoachGroup(const ApiCall& call);
    ApiReply deleteCoachGroup(const ApiCall& call);
    ApiReply sortCoachGroups(const ApiCall& call);
    // One of the session coach's groups other than the default one; the
    // refusal otherwise.
    // The refusal of a caller that is no coach (2012); nothing for a coach.
    std::optional<ApiReply> refuseUnlessCoach(const ApiCall& call);
    std::optional<ApiReply> checkOwnGroup(const ApiCall& call, const QString& name, qint64* groupId, qint64* defaultId);
    // A weighed guest registered by the coach (GuestRegistrationApi.cpp).
    ApiReply saveVisitorInfo(const ApiCall& call);
    // The session's client of the `customerId` parameter, else the refusal.
    std::optional<ApiReply> checkOwnClient(const ApiCall& call, qint64* clientId);
    // The advisor account's clients become the coach's, in its default group.
    bool takeOverAdvisorClients(qint64 coachId, const QString& spid);
    // A few weighings of the past days for a seeded client without records.
    bool seedClientWeighings(qint64 id, const ProfileUpdate& profile, double weight, const QDateTime& now);
    // A client's record with the coach's remark.
    QJsonObject clientAnswer(const Account& client, const QString& remark) const;
    // The coach's request to make the user its client, and its acceptance:
    // the refusal when it cannot be carried out, nothing once it is.
    static StoredMessage clientRequest(const Account& coach, qint64 userId, const QDateTime& now);
    std::optional<ApiReply> acceptClientRequest(const StoredMessage& message);
    ApiReply systemVersion(const ApiCall& call);

    // Family groups (FamilyApi.cpp).
    ApiReply familyMembers(const ApiCall& call);
    ApiReply inviteFamilyMember(const ApiCall& call);
    ApiReply joinFamily(const ApiCall& call);
    ApiReply quitFamily(const ApiCall& call);
    ApiReply eliminateFamilyMember(const ApiCall& call);
    // An invitation into the inviter's family group as a message, and its
    // acceptance as for a coach's request.
    static StoredMessage familyInvitation(const Account& inviter, qint64 userId, const QDateTime& now);
    std::optional<ApiReply> acceptFamilyInvitation(const StoredMessage& message);
    // Whether the session's account may see the user's data: itself, a
    // member of its family group, or a client of its own when it is a coach.
    bool mayView(qint64 accountId, qint64 userId);

    // Messages (MessageApi.cpp).
    ApiReply hasMessage(const ApiCall& call);
    ApiReply messagePage(const ApiCall& call);
    ApiReply confirmMessage(const ApiCall& call);
    ApiReply deleteMessage(const ApiCall& call);
    // The call's `messageId` when it names a message of the session's account.
    std::optional<StoredMessage> ownMessage(const ApiCall& call);
    static QJsonObject messageAnswer(const StoredMessage& message);
    // An open request of the sender to the user, which accepting carries out.
    static StoredMessage requestMessage(int request, const Account& sender, qint64 userId, const QString& title,
                                        const QString& content, const QDateTime& now);
    // Closes a request whose sender is gone; the refusal of its acceptance.
    ApiReply closeStaleRequest(const StoredMessage& message);

    // The profile and its head image.
    ApiReply updateUser(const ApiCall& call);
    ApiReply uploadImage(const ApiCall& call);
    // Whether the session's account may upload the head image of `userid`:
    // checked again when the picture has been read.
    std::optional<ApiReply> refuseUploader(const ApiCall& call, Account* account);
    // The upload's end, back on the server's thread with its picture read.
    ApiReply storeHeadImage(const ApiCall& call, const QByteArray& picture, const std::optional<QByteArray>& thumbnail,
                            ImageFiles::Problem problem);
    // The user dictionary with the link to the head image.
    QJsonObject userAnswer(const Account& account) const;

    // Measurements and the shaping plan.
    ApiReply uploadMeasurement(const ApiCall& call);
    ApiReply updateRecordStatus(const ApiCall& call);
    ApiReply lastRecord(const ApiCall& call);
    ApiReply recordById(const ApiCall& call);
    ApiReply recordPage(const ApiCall& call);
    ApiReply girthPage(const ApiCall& call);
    ApiReply updateGirthStatus(const ApiCall& call);
    ApiReply latestGirth(const ApiCall& call);
    ApiReply shapingProgram(const ApiCall& call);
    ApiReply changeWeightSetting(const ApiCall& call);
    // The written estimate of a coach's guest weighing (BodyEstimateApi.cpp).
    ApiReply bodyEstimate(const ApiCall& call);
    // A coach's guest weighing (GuestMeasureApi.cpp).
    ApiReply calculateGuestMeasurement(const ApiCall& call);
    // The index history chart (HistoryChartApi.cpp).
    ApiReply itemCaption(const ApiCall& call);
    ApiReply historyRecord(const ApiCall& call);
    // The trend of one index (TrendChartApi.cpp).
    ApiReply trendChart(const ApiCall& call);
    // Girth records added and charted (GirthTrendApi.cpp).
    ApiReply addGirth(const ApiCall& call);
    ApiReply girthTrend(const ApiCall& call);

    // Feedback from the app (FeedbackApi.cpp).
    ApiReply addFeedback(const ApiCall& call);
    // Share pages of the main screen's tabs and the charts (ShareApi.cpp).
    ApiReply shareInvoke(const ApiCall& call);
    ApiReply shareChart(const ApiCall& call);
    // A share page made with the figures of the records in it, under a new
    // unguessable id; the reply's `data`.
    QJsonObject makeSharePage(const QList<StoredRecord>& records, const QDate& end);

    // The user a data call names: the account itself or a member of its
    // family group (client links come with their endpoints). Fails with 1002
    // for a user that no longer exists, 2003 for anybody else.
    std::optional<ApiReply> checkViewedUser(const ApiCall& call, qint64 userId, Account* user);
    // The password of a `pwd`-like parameter: a block that does not open
    // stands for a password derived from it, so that it is answered as a
    // wrong password is, by the same path (see PasswordCipher::password).
    std::optional<QByteArray> password(const ApiCall& call, const QString& name);
    // The same, when it is acceptable as a new password.
    std::optional<QByteArray> newPassword(const ApiCall& call, const QString& name);
    bool storePassword(qint64 userId, const QByteArray& password);
    // The same two off the server's thread (a digest takes tens of
    // milliseconds), going on with `then` there: whether a password matches
    // a stored digest; and a new password stored, else the failure message.
    ApiReply whenChecked(const std::optional<QByteArray>& password, const QByteArray& digest,
                         std::function<ApiReply(bool matches)> then);
    ApiReply whenStored(qint64 userId, const QByteArray& password, const QString& failure,
                        std::function<ApiReply()> then);
    // The `phone` parameter as a mainland mobile number.
    QString phone(const ApiCall& call, const QString& name) const;
    // Sends a code to the phone; the refusal when the phone, the client (for
    // this phone or any) or everybody together had too many too recently.
    std::optional<ApiReply> sendCode(const ApiCall& call, const QString& phone, CodePurpose purpose);
    // Whether an SMS for the call may go to a number now (its subject, such
    // as "sms:<phone>"); true counts it.
    bool takeSmsSlot(const ApiCall& call, const QString& numberSubject);
    // Lets an account's password through to be checked for the call's
    // client, or knows it wrong already; nothing while wrong ones lock it,
    // or the client has checked too many this second (see lockedOut()).
    std::optional<PasswordGuard::Attempt> admitPassword(const ApiCall& call, const Account& account,
                                                        const QByteArray& password);
    static ApiReply lockedOut();
    // The refusal of a wrong, expired or spent code; nothing for the right
    // one, which is then used up.
    std::optional<ApiReply> refuseWrongCode(const QString& phone, CodePurpose purpose, const QString& code,
                                            const QDateTime& now);
    // The refusal of a change to another user's data than the session
    // account's own; nothing for its own.
    std::optional<ApiReply> refuseUnlessOwn(const ApiCall& call, qint64 userId, const QString& message);
    // Lets the client that receives `reply` do registration step 2 for the
    // phone: a ticket in a cookie that /User/Add must bring back.
    static constexpr char kRegistrationCookie[] = "registration";
    void grantRegistration(ApiReply* reply, const QString& phone, const QDateTime& now);
    QJsonObject loginAnswer(const Account& account, const QDateTime& now);
    QJsonObject recordAnswer(const StoredRecord& record) const;
    QJsonObject girthAnswer(const GirthRecord& record) const;

    StandinStore& m_store;
    const PasswordCipher& m_cipher;
    ImageFiles* m_images = nullptr;
    Settings m_settings;
    QHash<QString, Route> m_routes;
    PasswordGuard m_passwords;
    // Share pages by id, for the life of the process.
    QHash<QString, QByteArray> m_sharePages;
};

// The user dictionary of the app's profile record.
QJsonObject userDictionary(const Account& account);
// Whole years from a birth date to a day.
int ageOn(const QDate& birthDate, const QDate& day);
// A new account's profile from the fields UserName, Birthdate ("%d-%d-%d",
// 0 to 120 years), Gender and Height; a bad field throws ParameterError.
ProfileUpdate profileFromCall(const ApiCall& call);
