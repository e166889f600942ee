#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

// One account: the login (phone and password digest) and its profile.
struct Account {
    qint64 id = 0;
    QString phone;
    QByteArray passwordHash;
    QString userName; // empty until registration step 2 is done
    QDate birthDate;
    int gender = 0; // 1 male, 2 female
    int height = 0; // cm
    double weight = 0;
    double weightInitial = 0;
    double weightGoal = 0;
    int cycle = 0; // weeks
    QString headImage; // the stored head image's name, empty when none
    QString pushClientId; // the app's push client id last uploaded, empty when none
    int userType = 0;  // 1 a coach

    bool hasProfile() const { return !userName.isEmpty(); }
};

struct ProfileUpdate {
    QString userName;
    QDate birthDate;
    int gender = 0;
    int height = 0;
};

// One measurement record as kept: the computed members in `body`.
struct StoredRecord {
    qint64 id = 0;
    qint64 userId = 0;
    QDateTime created;
    bool valid = false;
    bool menstruation = false;
    QJsonObject body;
};

// One number of a stored record and the day it was made.
struct DayValue {
    QDate day;
    double value = 0;
};

// One girth record: six lengths in cm, in the order of kKeys.
struct GirthRecord {
    static constexpr const char* kKeys[] = {"lenbust", "lenwaist", "lenhip", "lenarm", "lenthigh", "lencalf"};
    qint64 id = 0;
    qint64 userId = 0;
    QDateTime created;
    bool valid = false;
    std::array<double, 6> lengths{};
};

// A family group: its manager, and its members (the manager among them) in
// the order they joined.
struct FamilyGroup {
    qint64 id = 0;
    qint64 managerId = 0;
    QList<qint64> members;
};

// One message the backend keeps for an account.
struct StoredMessage {
    // What a message asks of its reader.
    enum Confirm { Open = 0, Accepted = 1, Closed = 2, Notice = 3 };
    // What accepting it does: nothing more; the sender, a coach, takes the
    // reader as its client; the reader joins the sender's family group.
    enum Request { NoRequest = 0, BecomeClient = 1, JoinFamily = 2 };
    qint64 id = 0;
    qint64 userId = 0;
    QString title;
    QString content;
    QString headImage; // a URL, empty when none
    int confirmStatus = Notice;
    bool read = false;
    QDateTime updated;
    int request = NoRequest;
    qint64 senderId = 0; // the account that asks, for a request
};

// A coach's client and the coach's remark on them.
struct CoachClient {
    qint64 userId = 0;
    QString remark;
};

// One of a coach's groups, with its clients in the order they came.
struct CoachGroupRow {
    qint64 id = 0;
    QString name;
    QList<CoachClient> clients;
};

// An advisor account of the company: its PIN only as a salted digest.
struct AdvisorAccount {
    QString spid;
    QByteArray salt;
    QByteArray pinDigest;
};

// The digest of an account between its creation and its password, which
// no password matches.
inline const QByteArray kNoPasswordYet = QByteArrayLiteral("-");

// Why a verification code was sent.
enum class CodePurpose { Register = 1, ResetPassword = 2, Unregister = 3 };

// What a guess at a code (an SMS code, a family invitation) came to: right
// (the code is used up), wrong, or wrong once too often (the code is spent).
enum class Guess { Right, Wrong, Spent };

// How far a code or a PIN can be guessed, and how often a number gets one.
namespace SecretLimits {
// Wrong guesses a code takes before it is spent; wrong PINs one account
// makes for an advisor account before that account may no longer try it.
inline constexpr int kAttempts = 5;
// Wrong PINs one account makes for any advisor accounts before it may try
// none.
inline constexpr int kPinsPerAccount = 10;
// A lock on PINs lasts this long after the last wrong one, and wrong PINs
// older than this no longer count.
inline constexpr qint64 kLockSeconds = 3600;
// Codes sent to one number: one a minute, this many an hour.
inline constexpr qint64 kSendGapSeconds = 60;
inline constexpr int kSendsPerHour = 5;
// Of those, one client address gets this many: one client cannot use up a
// number's codes, and with them the owner's password reset.
inline constexpr int kSendsPerNumberPerClient = 3;
// Codes sent for one client address, to any numbers: this many an hour
// (every local client shares 127.0.0.1: far above what a person or the
// tests send).
inline constexpr int kSendsPerClientPerHour = 30;
// Codes sent for all clients together: this many a minute.
inline constexpr int kSendsPerMinute = 60;
} // namespace SecretLimits

// One limit on codes sent: at most `sends` for `subject` within the window,
// and none within `gapSeconds` of the last.
struct SendLimit {
    QString subject;
    int sends = 0;
    qint64 windowSeconds = 3600; // an hour at the most
    qint64 gapSeconds = 0;
};

// The stand-in's data in SQLite: a file, or memory when no path is given.
// Every statement binds its values; nothing from a request becomes SQL.
// A file is in WAL mode with synchronous=NORMAL: a commit survives a crash
// of the process without a disk sync of its own.
class StandinStore {
public:
    // An empty path keeps everything in memory.
    explicit StandinStore(const QString& path);
    ~StandinStore();
    StandinStore(const StandinStore&) = delete;
    StandinStore& operator=(const StandinStore&) = delete;

    bool isOpen() const { return m_open; }
    QString lastError() const { return m_error; }

    // All the changes of one call in one transaction. A failed commit
    // rolls back.
    bool begin();
    bool commit();
    void rollback();

    std::optional<Account> accountByPhone(const QString& phone);
    std::optional<Account> accountById(qint64 id);
    // A new account without a profile; 0 on failure.
    qint64 createAccount(const QString& phone, const QByteArray& passwordHash);
    bool setPasswordHash(qint64 id, const QByteArray& passwordHash);
    bool setProfile(qint64 id, const ProfileUpdate& profile);
    bool setGoal(qint64 id, double weightInitial, double weightGoal, int cycle);
    bool setWeight(qint64 id, double weight);
    bool setPushClientId(qint64 id, const QString& clientId);
    // The name of the account's head image (a file of the image store).
    bool setHeadImage(qint64 id, const QString& name);
    // Removes the account with its sessions and records (girth records too); its id is never
    // given out again.
    bool deleteAccount(qint64 id);

    // A new session token (only its digest is kept).
    QString openSession(qint64 userId, const QDateTime& expires);
    // The account of a token that has not expired at `now`.
    std::optional<qint64> sessionUser(const QString& token, const QDateTime& now);
    void endSession(const QString& token);
    // Every session of the account but the one of `keepToken` (may be empty).
    void endSessionsOf(qint64 userId, const QString& keepToken = QString());

    // Replaces any earlier code of the phone for the purpose; the wrong
    // guesses at a code still open keep counting against the new one.
    bool storeCode(const QString& phone, CodePurpose purpose, const QString& code, const QDateTime& now,
                   const QDateTime& expires);
    // Right once for a matching code that has not expired, which is used
    // up; the last of SecretLimits::kAttempts wrong guesses spends it.
    Guess takeCode(const QString& phone, CodePurpose purpose, const QString& code, const QDateTime& now);

    // Wrong guesses at a secret named by `subject` since `since`; older
    // ones lapse.
    int wrongGuesses(const QString& subject, const QDateTime& since);
    // One more at `now`; the count it makes.
    int countWrongGuess(const QString& subject, const QDateTime& now, const QDateTime& since);
    void forgetWrongGuesses(const QString& subject);
    // Whether a code may go out now under every one of the limits; true
    // counts it against each, false against none.
    bool takeSendSlot(const QList<SendLimit>& limits, const QDateTime& now);

    // A ticket for registration step 2 of the phone (only its digest is
    // kept), replacing an earlier one.
    QString openRegistration(const QString& phone, const QDateTime& expires);
    // True once for the phone's ticket before it expires; it is used up.
    bool takeRegistration(const QString& phone, const QString& ticket, const QDateTime& now);

    qint64 addRecord(qint64 userId, const QDateTime& created, bool valid, const QJsonObject& body);
    std::optional<StoredRecord> record(qint64 id);
    std::optional<StoredRecord> latestValidRecord(qint64 userId);
    // Valid records, newest first; page counts from 1.
    QList<StoredRecord> validRecords(qint64 userId, int pageSize, int page, int* total);
    // Valid records made from the day before `first` to the day after `last`,
    // oldest first.
    QList<StoredRecord> validRecordsCreated(qint64 userId, const QDate& first, const QDate& last);
    // The member `member` of the valid records made on the days from `first`
    // to `last` (local time), oldest first, with their days.
    QList<DayValue> validValuesCreated(qint64 userId, const QString& member, const QDate& first, const QDate& last);
    bool setRecordStatus(qint64 id, bool valid, std::optional<bool> menstruation);

    qint64 addGirthRecord(qint64 userId, const QDateTime& created, const std::array<double, 6>& lengths);
    std::optional<GirthRecord> girthRecord(qint64 id);
    // Valid girth records, newest first; page counts from 1.
    QList<GirthRecord> validGirthRecords(qint64 userId, int pageSize, int page, int* total);
    bool setGirthRecordStatus(qint64 id, bool valid);
    // Whether the user has any measurement or girth record, kept or not.
    bool hasAnyRecords(qint64 userId);

    // Family groups; a user is in one group at most. A cancelled account
    // leaves its group, and a manager's account takes the group with it.
    std::optional<FamilyGroup> familyOf(qint64 userId);
    // A new group with its manager as its first member; 0 on failure.
    qint64 createFamily(qint64 managerId);
    bool addFamilyMember(qint64 groupId, qint64 userId);
    bool removeFamilyMember(qint64 userId);
    // The group, its members and its open invitations.
    bool dissolveFamily(qint64 groupId);
    // Coach links (StandinStoreCoach.cpp): advisors, coaches, their groups
    // in order (the first the default group) and their clients.
    bool storeAdvisor(const AdvisorAccount& advisor);
    std::optional<AdvisorAccount> advisor(const QString& spid);
    // The accounts an advisor account carries; whoever proves the advisor
    // account becomes their coach.
    bool addAdvisorClient(const QString& spid, qint64 clientId);
    QList<qint64> advisorClients(const QString& spid);
    bool isCoach(qint64 userId);
    // The account becomes a coach, leaves its own coach, and gets the
    // default group when it has none.
    bool makeCoach(qint64 userId, const QString& defaultGroupName);
    std::optional<qint64> coachOf(qint64 clientId);
    QList<CoachGroupRow> coachGroups(qint64 coachId);
    qint64 addCoachGroup(qint64 coachId, const QString& name);
    // The coach owning the group; nothing for an unknown group.
    std::optional<qint64> groupOwner(qint64 groupId);
    bool addClient(qint64 coachId, qint64 clientId, qint64 groupId, const QString& remark);
    bool removeClient(qint64 clientId);
    bool setClientGroup(qint64 clientId, qint64 groupId);
    bool renameCoachGroup(qint64 groupId, const QString& name);
    // The group's clients move into the other group, then the group goes.
    bool deleteCoachGroup(qint64 groupId, qint64 clientsTo);
    // The coach's groups in this order; all or nothing.
    bool setCoachGroupOrder(qint64 coachId, const QList<qint64>& groupIds);
    bool setClientRemark(qint64 clientId, const QString& remark);
    // A coach's guest weighings: records of no account, so never in any
    // history, latest result or weight, until handGuestRecord gives one to
    // the guest's new account. Ids are shared with the accounts' records.
    qint64 addGuestRecord(qint64 coachId, const QDateTime& created, bool valid, const QJsonObject& body);
    // The coach's guest record not yet handed over.
    std::optional<StoredRecord> guestRecord(qint64 coachId, qint64 recordId);
    // False, and nothing changes, unless it is such a record.
    bool handGuestRecord(qint64 coachId, qint64 recordId, qint64 userId);

    // Replaces an earlier invitation of the group for the phone; the wrong
    // guesses at the phone's open invitations keep counting against it.
    bool storeFamilyInvitation(qint64 groupId, const QString& phone, const QString& code, const QDateTime& now,
                               const QDateTime& expires);
    // Right, with the group, for an open invitation of the phone with this
    // code, which is used up; the last of SecretLimits::kAttempts wrong
    // guesses spends every open invitation of the phone.
    Guess takeFamilyInvitation(const QString& phone, const QString& code, const QDateTime& now, qint64* groupId);

    // Messages of an account (StandinStoreMessages.cpp); a cancelled
    // account's go with it.
    qint64 addMessage(const StoredMessage& message);
    std::optional<StoredMessage> message(qint64 id);
    // Newest first; page counts from 1.
    QList<StoredMessage> messages(qint64 userId, int pageSize, int page, int* total);
    int unreadMessageCount(qint64 userId);
    bool hasAnyMessages(qint64 userId);
    bool markMessageRead(qint64 id);
    bool setMessageConfirmStatus(qint64 id, int confirmStatus);
    bool deleteMessage(qint64 id);
    // The reader's open request of this kind from the sender.
    std::optional<StoredMessage> openRequest(qint64 userId, int request, qint64 senderId);
    // The reader's open requests of this kind, from anybody.
    bool deleteOpenRequests(qint64 userId, int request);
    // The reader deleted an open request of the sender's (the last time
    // counts), and when; forgotten for all of the reader's of that kind.
    bool noteDeclined(qint64 userId, int request, qint64 senderId, const QDateTime& when);
    std::optional<QDateTime> declined(qint64 userId, int request, qint64 senderId);
    bool forgetDeclined(qint64 userId, int request);
    // An opinion sent from the app, kept with its account and time.
    bool addFeedback(qint64 userId, const QDateTime& created, const QString& content, const QString& contact);
    int feedbackCount(qint64 userId);

private:
    bool exec(const QString& sql);
    // Columns added since a database file may have been made.
    bool addMissingColumns();
    std::optional<Account> accountWhere(const QString& column, const QVariant& value);
    std::optional<StoredRecord> recordWhere(const QString& whereAndOrder, const QVariantList& values);

    QString m_connection;
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_error;
};
