#include "StandinStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace {

// Run in this order by the constructor. IF NOT EXISTS makes reopening an existing file harmless,
// but it also leaves an existing table unchanged, which is why addMissingColumns exists. Expiry
// and limit times are integer ms since the epoch; record, girth and message times are text.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " phone TEXT NOT NULL UNIQUE,"
    " password_hash TEXT NOT NULL,"
    " username TEXT NOT NULL DEFAULT '',"
    " birthdate TEXT NOT NULL DEFAULT '',"
    " gender INTEGER NOT NULL DEFAULT 0,"
    " height INTEGER NOT NULL DEFAULT 0,"
    " weight REAL NOT NULL DEFAULT 0,"
    " weightinitial REAL NOT NULL DEFAULT 0,"
    " weightgoal REAL NOT NULL DEFAULT 0,"
    " cycle INTEGER NOT NULL DEFAULT 0,"
    " push_client_id TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_digest TEXT PRIMARY KEY,"
    " user_id INTEGER NOT NULL,"
    " expires INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS verify_codes ("
    " phone TEXT NOT NULL,"
    " purpose INTEGER NOT NULL,"
    " code TEXT NOT NULL,"
    " expires INTEGER NOT NULL,"
    " PRIMARY KEY (phone, purpose))",
    "CREATE TABLE IF NOT EXISTS records ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL,"
    " created TEXT NOT NULL,"
    " valid INTEGER NOT NULL,"
    " ismenstruation INTEGER NOT NULL DEFAULT 0,"
    " body TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS records_by_user ON records (user_id, valid, id)",
    "CREATE INDEX IF NOT EXISTS records_by_user_created ON records (user_id, valid, created)",
    "CREATE TABLE IF NOT EXISTS head_images ("
    " user_id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS girth_records ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL,"
    " created TEXT NOT NULL,"
    " valid INTEGER NOT NULL,"
    " lenbust REAL NOT NULL, lenwaist REAL NOT NULL, lenhip REAL NOT NULL,"
    " lenarm REAL NOT NULL, lenthigh REAL NOT NULL, lencalf REAL NOT NULL)",
    "CREATE INDEX IF NOT EXISTS girth_records_by_user ON girth_records (user_id, valid, created)",
    "CREATE TABLE IF NOT EXISTS family_groups ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " manager_id INTEGER NOT NULL UNIQUE)",
    "CREATE TABLE IF NOT EXISTS family_members ("
    " user_id INTEGER PRIMARY KEY,"
    " group_id INTEGER NOT NULL,"
    " seq INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS family_invitations ("
    " group_id INTEGER NOT NULL,"
    " phone TEXT NOT NULL,"
    " code TEXT NOT NULL,"
    " expires INTEGER NOT NULL,"
    " PRIMARY KEY (group_id, phone))",
    "CREATE TABLE IF NOT EXISTS messages ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL,"
    " title TEXT NOT NULL,"
    " content TEXT NOT NULL,"
    " headimg TEXT NOT NULL DEFAULT '',"
    " confirmstatus INTEGER NOT NULL,"
    " readstatus INTEGER NOT NULL DEFAULT 0,"
    " updated TEXT NOT NULL,"
    " request INTEGER NOT NULL DEFAULT 0,"
    " sender_id INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS messages_by_user ON messages (user_id, updated)",
    "CREATE TABLE IF NOT EXISTS feedback ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL,"
    " created TEXT NOT NULL,"
    " content TEXT NOT NULL,"
    " contact TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS advisors ("
    " spid TEXT PRIMARY KEY,"
    " salt BLOB NOT NULL,"
    " pin_digest BLOB NOT NULL)",
    "CREATE TABLE IF NOT EXISTS advisor_clients ("
    " client_id INTEGER PRIMARY KEY,"
    " spid TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS coaches ("
    " user_id INTEGER PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS coach_groups ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " coach_id INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " sort INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS coach_clients ("
    " client_id INTEGER PRIMARY KEY,"
    " coach_id INTEGER NOT NULL,"
    " group_id INTEGER NOT NULL,"
    " remark TEXT NOT NULL DEFAULT '',"
    " seq INTEGER NOT NULL)",
    // A guest weighing is a record of no account (user_id 0) until a
    // registration hands it to the guest's new account.
    "CREATE TABLE IF NOT EXISTS guest_records ("
    " record_id INTEGER PRIMARY KEY,"
    " coach_id INTEGER NOT NULL)",
    // Wrong guesses at a code or PIN, by what was guessed; `last` in ms.
    "CREATE TABLE IF NOT EXISTS wrong_guesses ("
    " subject TEXT PRIMARY KEY,"
    " count INTEGER NOT NULL,"
    " last INTEGER NOT NULL)",
    // Codes sent, by number, client and in all, for the past hour.
    "CREATE TABLE IF NOT EXISTS code_sends ("
    " subject TEXT NOT NULL,"
    " sent INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS code_sends_by_subject ON code_sends (subject, sent)",
    // Requests their reader deleted, by sender; `declined` in ms.
    "CREATE TABLE IF NOT EXISTS declined_requests ("
    " user_id INTEGER NOT NULL,"
    " request INTEGER NOT NULL,"
    " sender_id INTEGER NOT NULL,"
    " declined INTEGER NOT NULL,"
    " PRIMARY KEY (user_id, request, sender_id))",
    "CREATE TABLE IF NOT EXISTS registrations ("
    " phone TEXT PRIMARY KEY,"
    " ticket_digest TEXT NOT NULL,"
    " expires INTEGER NOT NULL)",
};

// The format of birthdates in users.birthdate. An empty or malformed value reads back as an
// invalid QDate.
constexpr char kDateFormat[] = "yyyy-MM-dd";
// The format of record times. They are local and carry no zone. Every field has a fixed width, so
// text order matches time order, and the ORDER BY created and range queries below depend on that.
constexpr char kTimeFormat[] = "yyyy-MM-ddTHH:mm:ss";

// 256 random bits as hex.
QString randomToken()
{
    // Eight 32-bit words make 32 bytes, which become 64 hex characters.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

QString codeSubject(const QString& phone, CodePurpose purpose)
{
    // The key of a phone's wrong guesses for one purpose, as "code:<purpose number>:<phone>".
    // storeCode and takeCode must build it the same way for the counter to be found and cleared.
    return QStringLiteral("code:%1:%2").arg(int(purpose)).arg(phone);
}

QString digestOf(const QString& token)
{
    // Lowercase hex SHA-256 of the UTF-8 text. Only this digest reaches the sessions and
    // registrations tables, so every lookup digests the presented token the same way.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

Account accountFrom(const QSqlQuery& query)
{
    // Reads columns by name, so it needs a query shaped like accountWhere's. head_image and
    // is_coach come from that query's subselects, not from the users table.
    Account account;
    account.id = query.value(QStringLiteral("id")).toLongLong();
    account.phone = query.value(QStringLiteral("phone")).toString();
    account.passwordHash = query.value(QStringLiteral("password_hash")).toString().toLatin1();
    account.userName = query.value(QStringLiteral("username")).toString();
    account.birthDate = QDate::fromString(query.value(QStringLiteral("birthdate")).toString(), kDateFormat);
    account.gender = query.value(QStringLiteral("gender")).toInt();
    account.height = query.value(QStringLiteral("height")).toInt();
    account.weight = query.value(QStringLiteral("weight")).toDouble();
    account.weightInitial = query.value(QStringLiteral("weightinitial")).toDouble();
    account.weightGoal = query.value(QStringLiteral("weightgoal")).toDouble();
    account.cycle = query.value(QStringLiteral("cycle")).toInt();
    account.headImage = query.value(QStringLiteral("head_image")).toString();
    account.pushClientId = query.value(QStringLiteral("push_client_id")).toString();
    // is_coach is the EXISTS result, 0 or 1, and it maps to userType 1 for a coach and 0
    // otherwise.
    account.userType = query.value(QStringLiteral("is_coach")).toInt() != 0 ? 1 : 0;
    return account;
}

GirthRecord girthFrom(const QSqlQuery& query)
{
    GirthRecord record;
    record.id = query.value(QStringLiteral("id")).toLongLong();
    record.userId = query.value(QStringLiteral("user_id")).toLongLong();
    record.created = QDateTime::fromString(query.value(QStringLiteral("created")).toString(), kTimeFormat);
    record.valid = query.value(QStringLiteral("valid")).toInt() != 0;
    // Reads each length by the column name in GirthRecord::kKeys. addGirthRecord writes the
    // lengths in the fixed column order lenbust, lenwaist, lenhip, lenarm, lenthigh, lencalf, so
    // the two agree only while kKeys lists those names in that order.
    for (size_t i = 0; i < record.lengths.size(); ++i)
        record.lengths[i] = query.value(QString::fromLatin1(GirthRecord::kKeys[i])).toDouble();
    return record;
}

StoredRecord recordFrom(const QSqlQuery& query)
{
    StoredRecord record;
    record.id = query.value(QStringLiteral("id")).toLongLong();
    record.userId = query.value(QStringLiteral("user_id")).toLongLong();
    record.created = QDateTime::fromString(query.value(QStringLiteral("created")).toString(), kTimeFormat);
    record.valid = query.value(QStringLiteral("valid")).toInt() != 0;
    record.menstruation = query.value(QStringLiteral("ismenstruation")).toInt() != 0;
    // A body that does not parse as a JSON object reads as an empty object rather than failing the
    // record.
    record.body = QJsonDocument::fromJson(query.value(QStringLiteral("body")).toString().toUtf8()).object();
    return record;
}

// The accounts' data is its user's alone, whatever the umask: SQLite makes a
// new file with the umask's mode, and its journal and WAL files with the
// database file's, so the file is made owner-only before SQLite opens it.
void makeOwnerOnly(const QString& path)
{
    // An empty path means an in-memory database, so there is no file to protect.
    if (path.isEmpty())
        return;
    QFile file(path);
    // NewOnly creates the file with owner-only mode from the start. If another process makes the
    // file first, the open fails and setPermissions below still narrows the mode.
    if (!file.exists())
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

StandinStore::StandinStore(const QString& path)
    : m_connection(QStringLiteral("standin-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // This must run before open(), while SQLite has not yet created the file with the umask's
    // mode.
    makeOwnerOnly(path);
    m_db.setDatabaseName(path.isEmpty() ? QStringLiteral(":memory:") : path);
    // On failure it returns before any m_open assignment, with the driver's message in m_error.
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return;
    }
    m_open = exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // WAL and NORMAL sync apply only to a file; an in-memory database keeps its default journal.
    if (!path.isEmpty()) {
        m_open = m_open && exec(QStringLiteral("PRAGMA journal_mode = WAL"))
            && exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    // The && chain stops at the first failing statement, so m_error keeps that statement's error
    // and m_open stays false.
    for (const char* statement : kSchema)
        m_open = m_open && exec(QString::fromLatin1(statement));
    m_open = m_open && addMissingColumns();
}

bool StandinStore::addMissingColumns()
{
    // Columns that kSchema declares but that an existing file's table may lack, because CREATE
    // TABLE IF NOT EXISTS never alters a table already present.
    static const struct {
        const char* table;
        const char* column;
        const char* definition;
    } added[] = {
        {"messages", "request", "INTEGER NOT NULL DEFAULT 0"},
        {"messages", "sender_id", "INTEGER NOT NULL DEFAULT 0"},
    };
    for (const auto& column : added) {
        // record() lists the table's current columns, so a column already present is skipped and
        // repeated opens add nothing.
        if (m_db.record(QString::fromLatin1(column.table)).contains(QString::fromLatin1(column.column)))
            continue;
        // With NOT NULL DEFAULT 0, SQLite fills every existing row with 0, so old messages read as
        // request 0 and sender 0.
        if (!exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(QString::fromLatin1(column.table), QString::fromLatin1(column.column),
                           QString::fromLatin1(column.definition))))
            return false;
    }
    return true;
}

StandinStore::~StandinStore()
{
    // The handle is closed and cleared before removeDatabase, because Qt will not drop a
    // connection cleanly while a QSqlDatabase still refers to it.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// Runs unprepared SQL. On failure it keeps the driver's error in m_error for setupError and
// returns false.
bool StandinStore::exec(const QString& sql)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    m_error = query.lastError().text();
    return false;
}

std::optional<Account> StandinStore::accountWhere(const QString& column, const QVariant& value)
{
    QSqlQuery query(m_db);
    // The column is spliced into the SQL, so callers pass only the fixed names accountByPhone and
    // accountById use. A user without a head_images row gets NULL, which reads as an empty string.
    query.prepare(QStringLiteral("SELECT users.*, (SELECT name FROM head_images WHERE user_id = users.id) AS head_image,"
                                 " EXISTS (SELECT 1 FROM coaches WHERE user_id = users.id) AS is_coach FROM users WHERE %1 = ?")
                      .arg(column));
    query.addBindValue(value);
    // Both a failed query and a missing row give nullopt; the two cannot be told apart here.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return accountFrom(query);
}

std::optional<Account> StandinStore::accountByPhone(const QString& phone)
{
    return accountWhere(QStringLiteral("phone"), phone);
}

std::optional<Account> StandinStore::accountById(qint64 id)
{
    return accountWhere(QStringLiteral("id"), id);
}

// phone is UNIQUE, so a second account for the same phone fails the insert and returns 0 with the
// error in m_error.
qint64 StandinStore::createAccount(const QString& phone, const QByteArray& passwordHash)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO users (phone, password_hash) VALUES (?, ?)"));
    query.addBindValue(phone);
    query.addBindValue(QString::fromLatin1(passwordHash));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    // The AUTOINCREMENT id, never 0 for a stored row, which is why 0 can mean failure.
    return query.lastInsertId().toLongLong();
}

bool StandinStore::setPasswordHash(qint64 id, const QByteArray& passwordHash)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"));
    query.addBindValue(QString::fromLatin1(passwordHash));
    query.addBindValue(id);
    // The row count makes an unknown id a failure instead of a silent no-op. The other setters
    // below check it the same way.
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::setProfile(qint64 id, const ProfileUpdate& profile)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE users SET username = ?, birthdate = ?, gender = ?, height = ? WHERE id = ?"));
    query.addBindValue(profile.userName);
    query.addBindValue(profile.birthDate.toString(kDateFormat));
    query.addBindValue(profile.gender);
    query.addBindValue(profile.height);
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::setGoal(qint64 id, double weightInitial, double weightGoal, int cycle)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE users SET weightinitial = ?, weightgoal = ?, cycle = ? WHERE id = ?"));
    query.addBindValue(weightInitial);
    query.addBindValue(weightGoal);
    query.addBindValue(cycle);
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::setWeight(qint64 id, double weight)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE users SET weight = ? WHERE id = ?"));
    query.addBindValue(weight);
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::setPushClientId(qint64 id, const QString& clientId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE users SET push_client_id = ? WHERE id = ?"));
    query.addBindValue(clientId);
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::setHeadImage(qint64 id, const QString& name)
{
    QSqlQuery query(m_db);
    // user_id is the key, so each account has at most one head image, and a new name replaces the
    // old one. No check is made that the account exists.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO head_images (user_id, name) VALUES (?, ?)"));
    query.addBindValue(id);
    query.addBindValue(name);
    return query.exec();
}

bool StandinStore::begin()
{
    if (m_db.transaction())
        return true;
    m_error = m_db.lastError().text();
    return false;
}

// A failed commit rolls back, so the connection never stays inside a half-finished transaction.
// The error is kept first because rollback may replace the driver's last error.
bool StandinStore::commit()
{
    if (m_db.commit())
        return true;
    m_error = m_db.lastError().text();
    rollback();
    return false;
}

void StandinStore::rollback()
{
    m_db.rollback();
}

bool StandinStore::deleteAccount(qint64 id)
{
    // A savepoint: all or nothing, inside the call's transaction or alone.
    if (!exec(QStringLiteral("SAVEPOINT delete_account")))
        return false;
    bool ok = true;
    // Order matters: invitations and members of the groups this account manages go before those
    // groups, and guest records are deleted before guest_records, whose rows the subquery reads.
    // The users row goes last.
    for (const char* sql : {"DELETE FROM records WHERE user_id = ?", "DELETE FROM girth_records WHERE user_id = ?",
                            "DELETE FROM sessions WHERE user_id = ?", "DELETE FROM head_images WHERE user_id = ?",
                            "DELETE FROM messages WHERE user_id = ?",
                            "DELETE FROM declined_requests WHERE user_id = ? OR sender_id = ?",
                            "DELETE FROM family_invitations WHERE group_id IN (SELECT id FROM family_groups WHERE manager_id = ?)",
                            "DELETE FROM family_members WHERE group_id IN (SELECT id FROM family_groups WHERE manager_id = ?)",
                            "DELETE FROM family_groups WHERE manager_id = ?", "DELETE FROM family_members WHERE user_id = ?",
                            "DELETE FROM coach_clients WHERE client_id = ? OR coach_id = ?",
                            "DELETE FROM records WHERE user_id = 0 AND id IN (SELECT record_id FROM guest_records WHERE coach_id = ?)",
                            "DELETE FROM guest_records WHERE coach_id = ?",
                            "DELETE FROM coach_groups WHERE coach_id = ?", "DELETE FROM coaches WHERE user_id = ?",
                            "DELETE FROM advisor_clients WHERE client_id = ?",
                            "DELETE FROM users WHERE id = ?"}) {
        QSqlQuery query(m_db);
        query.prepare(QString::fromLatin1(sql));
        // One binding per placeholder, all of them the id. For example, "user_id = ? OR sender_id
        // = ?" has two ? and so gets the id twice.
        for (qsizetype i = QString::fromLatin1(sql).count(QLatin1Char('?')); i > 0; --i)
            query.addBindValue(id);
        // Once ok is false, the && skips exec, so no statement runs after the first failure.
        ok = ok && query.exec();
    }
    // This undoes only the deletes made since the savepoint and leaves the outer transaction's
    // earlier work in place.
    if (!ok)
        exec(QStringLiteral("ROLLBACK TO delete_account"));
    // RELEASE is needed even after a rollback, to pop the savepoint. The result is true only when
    // every delete and the release succeeded.
    return exec(QStringLiteral("RELEASE delete_account")) && ok;
}

QString StandinStore::openSession(qint64 userId, const QDateTime& expires)
{
    // Only the token's digest is stored, so the returned string is the one way to use the session.
    // An empty result means the insert failed.
    const QString token = randomToken();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO sessions (token_digest, user_id, expires) VALUES (?, ?, ?)"));
    query.addBindValue(digestOf(token));
    query.addBindValue(userId);
    query.addBindValue(expires.toMSecsSinceEpoch());
    if (!query.exec()) {
        m_error = query.lastError().text();
        return QString();
    }
    return token;
}

std::optional<qint64> StandinStore::sessionUser(const QString& token, const QDateTime& now)
{
    // An empty token is refused without a query.
    if (token.isEmpty())
        return std::nullopt;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT user_id, expires FROM sessions WHERE token_digest = ?"));
    query.addBindValue(digestOf(token));
    if (!query.exec() || !query.next())
        return std::nullopt;
    // An expiry equal to now already counts as expired. Such a row is deleted here, so expired
    // sessions are cleared lazily when they are next presented.
    if (query.value(1).toLongLong() <= now.toMSecsSinceEpoch()) {
        endSession(token);
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

void StandinStore::endSession(const QString& token)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE token_digest = ?"));
    query.addBindValue(digestOf(token));
    query.exec();
}

void StandinStore::endSessionsOf(qint64 userId, const QString& keepToken)
{
    QSqlQuery query(m_db);
    // An empty keepToken ends all of the account's sessions; otherwise every session but the
    // caller's own is ended.
    if (keepToken.isEmpty()) {
        query.prepare(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"));
        query.addBindValue(userId);
    } else {
        query.prepare(QStringLiteral("DELETE FROM sessions WHERE user_id = ? AND token_digest <> ?"));
        query.addBindValue(userId);
        query.addBindValue(digestOf(keepToken));
    }
    query.exec();
}

bool StandinStore::storeCode(const QString& phone, CodePurpose purpose, const QString& code, const QDateTime& now,
                             const QDateTime& expires)
{
    QSqlQuery open(m_db);
    // Asks whether an unexpired code for this phone and purpose still exists.
    open.prepare(QStringLiteral("SELECT 1 FROM verify_codes WHERE phone = ? AND purpose = ? AND expires > ?"));
    open.addBindValue(phone);
    open.addBindValue(int(purpose));
    open.addBindValue(now.toMSecsSinceEpoch());
    if (!open.exec())
        return false;
    // A new code after a spent, used or expired one starts afresh.
    if (!open.next())
        forgetWrongGuesses(codeSubject(phone, purpose));
    QSqlQuery query(m_db);
    // The key (phone, purpose) keeps one code per phone and purpose, and the new code replaces the
    // old one along with its expiry.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO verify_codes (phone, purpose, code, expires) VALUES (?, ?, ?, ?)"));
    query.addBindValue(phone);
    query.addBindValue(int(purpose));
    query.addBindValue(code);
    query.addBindValue(expires.toMSecsSinceEpoch());
    return query.exec();
}

Guess StandinStore::takeCode(const QString& phone, CodePurpose purpose, const QString& code, const QDateTime& now)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT code FROM verify_codes WHERE phone = ? AND purpose = ? AND expires > ?"));
    query.addBindValue(phone);
    query.addBindValue(int(purpose));
    query.addBindValue(now.toMSecsSinceEpoch());
    // When there is no live code, the answer is Wrong and no guess is counted.
    if (!query.exec() || !query.next())
        return Guess::Wrong;
    const QString subject = codeSubject(phone, purpose);
    const bool right = query.value(0).toString() == code;
    // An invalid since makes every earlier wrong guess count. The wrong guess that brings the
    // count to SecretLimits::kAttempts spends the code.
    const bool spent = !right && countWrongGuess(subject, now, QDateTime()) >= SecretLimits::kAttempts;
    // A right guess and a spent code both delete the code and clear its counter, so each code is
    // single-use and the next code starts at zero.
    if (right || spent) {
        QSqlQuery remove(m_db);
        remove.prepare(QStringLiteral("DELETE FROM verify_codes WHERE phone = ? AND purpose = ?"));
        remove.addBindValue(phone);
        remove.addBindValue(int(purpose));
        remove.exec();
        forgetWrongGuesses(subject);
    }
    return right ? Guess::Right : spent ? Guess::Spent : Guess::Wrong;
}

int StandinStore::wrongGuesses(const QString& subject, const QDateTime& since)
{
    QSqlQuery query(m_db);
    // A row whose last guess is before since counts as 0. That way a caller's window lets old
    // wrong guesses lapse without deleting them.
    query.prepare(QStringLiteral("SELECT count FROM wrong_guesses WHERE subject = ? AND last >= ?"));
    query.addBindValue(subject);
    // An invalid since binds 0, which matches any row and so counts every wrong guess.
    query.addBindValue(since.isValid() ? since.toMSecsSinceEpoch() : 0);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

int StandinStore::countWrongGuess(const QString& subject, const QDateTime& now, const QDateTime& since)
{
    // Counting restarts from the window. For example, with since 15 minutes ago and a count of 3
    // last touched 20 minutes ago, wrongGuesses gives 0, so the stored count becomes 1 and last
    // becomes now.
    const int count = wrongGuesses(subject, since) + 1;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO wrong_guesses (subject, count, last) VALUES (?, ?, ?)"));
    query.addBindValue(subject);
    query.addBindValue(count);
    query.addBindValue(now.toMSecsSinceEpoch());
    query.exec();
    return count;
}

void StandinStore::forgetWrongGuesses(const QString& subject)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM wrong_guesses WHERE subject = ?"));
    query.addBindValue(subject);
    query.exec();
}

bool StandinStore::takeSendSlot(const QList<SendLimit>& limits, const QDateTime& now)
{
    // Sends older than one hour are pruned first, so a window longer than an hour still sees at
    // most the last hour.
    const qint64 at = now.toMSecsSinceEpoch();
    QSqlQuery old(m_db);
    old.prepare(QStringLiteral("DELETE FROM code_sends WHERE sent <= ?"));
    old.addBindValue(at - 3600 * 1000);
    old.exec();
    // Every limit is asked before any counts the send: one that refuses
    // takes nothing from the others.
    for (const SendLimit& limit : limits) {
        QSqlQuery recent(m_db);
        recent.prepare(QStringLiteral("SELECT COUNT(*), MAX(sent) FROM code_sends WHERE subject = ? AND sent > ?"));
        recent.addBindValue(limit.subject);
        // Counts only this subject's sends inside its own window. MAX(sent) is the latest of them,
        // and it is NULL when there are none.
        recent.addBindValue(at - limit.windowSeconds * 1000);
        if (!recent.exec() || !recent.next())
            return false;
        const int sends = recent.value(0).toInt();
        // A limit refuses when it is full or when its gap has not passed. For example, with
        // gapSeconds 60 and the last send 30 s ago, 30000 < 60000 refuses. The sends > 0 test
        // keeps a NULL MAX from being read when there were none.
        if (sends >= limit.sends || (sends > 0 && at - recent.value(1).toLongLong() < limit.gapSeconds * 1000))
            return false;
    }
    // The send is recorded only after every limit agreed, once under each subject with the same
    // time. An empty list is always granted and records nothing.
    for (const SendLimit& limit : limits) {
        QSqlQuery add(m_db);
        add.prepare(QStringLiteral("INSERT INTO code_sends (subject, sent) VALUES (?, ?)"));
        add.addBindValue(limit.subject);
        add.addBindValue(at);
        if (!add.exec())
            return false;
    }
    return true;
}

QString StandinStore::openRegistration(const QString& phone, const QDateTime& expires)
{
    // The ticket is returned once and only its digest is stored. Because phone is the key, a new
    // ticket replaces and voids any earlier one for the phone.
    const QString ticket = randomToken();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO registrations (phone, ticket_digest, expires) VALUES (?, ?, ?)"));
    query.addBindValue(phone);
    query.addBindValue(digestOf(ticket));
    query.addBindValue(expires.toMSecsSinceEpoch());
    if (!query.exec()) {
        m_error = query.lastError().text();
        return QString();
    }
    return ticket;
}

bool StandinStore::takeRegistration(const QString& phone, const QString& ticket, const QDateTime& now)
{
    // An empty ticket is refused without a query.
    if (ticket.isEmpty())
        return false;
    QSqlQuery remove(m_db);
    // Taking the ticket deletes it, so it is single-use: a second call with the same ticket
    // affects 0 rows and fails, as do a wrong ticket and an expired one.
    remove.prepare(QStringLiteral("DELETE FROM registrations WHERE phone = ? AND ticket_digest = ? AND expires > ?"));
    remove.addBindValue(phone);
    remove.addBindValue(digestOf(ticket));
    remove.addBindValue(now.toMSecsSinceEpoch());
    return remove.exec() && remove.numRowsAffected() == 1;
}

qint64 StandinStore::addRecord(qint64 userId, const QDateTime& created, bool valid, const QJsonObject& body)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO records (user_id, created, valid, body) VALUES (?, ?, ?, ?)"));
    query.addBindValue(userId);
    // Written in local kTimeFormat text with no zone, so ordering and day ranges work on the text.
    query.addBindValue(created.toString(kTimeFormat));
    query.addBindValue(valid ? 1 : 0);
    // The body is stored as compact JSON text. ismenstruation keeps its default 0 until
    // setRecordStatus sets it.
    query.addBindValue(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

std::optional<StoredRecord> StandinStore::recordWhere(const QString& whereAndOrder, const QVariantList& values)
{
    QSqlQuery query(m_db);
    // LIMIT 1 is appended after the caller's text, so any ORDER BY must come inside whereAndOrder,
    // as latestValidRecord does.
    query.prepare(QStringLiteral("SELECT * FROM records WHERE ") + whereAndOrder + QStringLiteral(" LIMIT 1"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return recordFrom(query);
}

std::optional<StoredRecord> StandinStore::record(qint64 id)
{
    return recordWhere(QStringLiteral("id = ?"), {id});
}

std::optional<StoredRecord> StandinStore::latestValidRecord(qint64 userId)
{
    // The highest id is the last record inserted, which need not be the one with the latest
    // created time.
    return recordWhere(QStringLiteral("user_id = ? AND valid = 1 ORDER BY id DESC"), {userId});
}

QList<StoredRecord> StandinStore::validRecords(qint64 userId, int pageSize, int page, int* total)
{
    QList<StoredRecord> records;
    QSqlQuery count(m_db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM records WHERE user_id = ? AND valid = 1"));
    count.addBindValue(userId);
    *total = count.exec() && count.next() ? count.value(0).toInt() : 0;

    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "SELECT * FROM records WHERE user_id = ? AND valid = 1 ORDER BY created DESC, id DESC LIMIT ? OFFSET ?"));
    query.addBindValue(userId);
    query.addBindValue(pageSize);
    // Pages start at 1. For example, page 3 with pageSize 20 skips 40 rows. The multiplication is
    // done in 64 bits so a large page cannot overflow int.
    query.addBindValue(qint64(page - 1) * pageSize);
    if (query.exec()) {
        while (query.next())
            records.append(recordFrom(query));
    }
    return records;
}

QList<StoredRecord> StandinStore::validRecordsCreated(qint64 userId, const QDate& first, const QDate& last)
{
    QList<StoredRecord> records;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The times are local and written as text, so a range of text is a range
    // of days; a day more at each end leaves the exact cut to the caller.
    query.prepare(QStringLiteral("SELECT * FROM records WHERE user_id = ? AND valid = 1 AND created >= ? AND created < ? "
                                 "ORDER BY created, id"));
    query.addBindValue(userId);
    // For example, a first of day F and a last of day L select created text from "F-1" up to, but
    // not including, "L+2". A bare date sorts before every time on that day, so each bound takes
    // whole days.
    query.addBindValue(first.addDays(-1).toString(Qt::ISODate));
    query.addBindValue(last.addDays(2).toString(Qt::ISODate));
    if (query.exec()) {
        while (query.next())
            records.append(recordFrom(query));
    }
    return records;
}

QList<DayValue> StandinStore::validValuesCreated(qint64 userId, const QString& member, const QDate& first, const QDate& last)
{
    QList<DayValue> values;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Only the one member of each body, not the whole record; a value that
    // is not a number counts as 0, as it does read from the record.
    query.prepare(QStringLiteral("SELECT substr(created, 1, 10), "
                                 "CASE WHEN json_type(body, ?) IN ('integer', 'real') THEN json_extract(body, ?) ELSE 0 END "
                                 "FROM records WHERE user_id = ? AND valid = 1 AND created >= ? AND created < ? "
                                 "ORDER BY created, id"));
    // The member is quoted in the JSON path, so a name containing dots is read as one key. The
    // path is bound once for json_type and once for json_extract, one for each ?.
    const QString path = QStringLiteral("$.\"%1\"").arg(member);
    query.addBindValue(path);
    query.addBindValue(path);
    query.addBindValue(userId);
    // Unlike validRecordsCreated, this range is exact: from the start of first up to but not
    // including the day after last, so both days are included whole.
    query.addBindValue(first.toString(Qt::ISODate));
    query.addBindValue(last.addDays(1).toString(Qt::ISODate));
    if (query.exec()) {
        while (query.next())
            values.append({QDate::fromString(query.value(0).toString(), Qt::ISODate), query.value(1).toDouble()});
    }
    return values;
}

bool StandinStore::setRecordStatus(qint64 id, bool valid, std::optional<bool> menstruation)
{
    QSqlQuery query(m_db);
    // The menstruation flag changes only when it is given; otherwise its stored value is kept.
    if (menstruation) {
        query.prepare(QStringLiteral("UPDATE records SET valid = ?, ismenstruation = ? WHERE id = ?"));
        query.addBindValue(valid ? 1 : 0);
        query.addBindValue(*menstruation ? 1 : 0);
    } else {
        query.prepare(QStringLiteral("UPDATE records SET valid = ? WHERE id = ?"));
        query.addBindValue(valid ? 1 : 0);
    }
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

qint64 StandinStore::addGirthRecord(qint64 userId, const QDateTime& created, const std::array<double, 6>& lengths)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO girth_records (user_id, created, valid, lenbust, lenwaist, lenhip, "
                                 "lenarm, lenthigh, lencalf) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(userId);
    query.addBindValue(created.toString(kTimeFormat));
    for (double length : lengths)
        query.addBindValue(length);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

std::optional<GirthRecord> StandinStore::girthRecord(qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT * FROM girth_records WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return girthFrom(query);
}

QList<GirthRecord> StandinStore::validGirthRecords(qint64 userId, int pageSize, int page, int* total)
{
    QList<GirthRecord> records;
    QSqlQuery count(m_db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM girth_records WHERE user_id = ? AND valid = 1"));
    count.addBindValue(userId);
    *total = count.exec() && count.next() ? count.value(0).toInt() : 0;

    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "SELECT * FROM girth_records WHERE user_id = ? AND valid = 1 ORDER BY created DESC, id DESC LIMIT ? OFFSET ?"));
    query.addBindValue(userId);
    query.addBindValue(pageSize);
    // Same 1-based paging as validRecords: page n skips (n-1)*pageSize rows.
    query.addBindValue(qint64(page - 1) * pageSize);
    if (query.exec()) {
        while (query.next())
            records.append(girthFrom(query));
    }
    return records;
}

bool StandinStore::setGirthRecordStatus(qint64 id, bool valid)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE girth_records SET valid = ? WHERE id = ?"));
    query.addBindValue(valid ? 1 : 0);
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

bool StandinStore::hasAnyRecords(qint64 userId)
{
    QSqlQuery query(m_db);
    // Counts both kinds of record, valid or not, so a single query answers whether the user has
    // any records at all.
    query.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM records WHERE user_id = ?)"
                                 " + (SELECT COUNT(*) FROM girth_records WHERE user_id = ?)"));
    query.addBindValue(userId);
    query.addBindValue(userId);
    return query.exec() && query.next() && query.value(0).toLongLong() > 0;
}
