#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// How far passwords can be guessed, at the login and at a password change
// alike. Wrong ones are counted for an account from one client (an
// address), for an account from every client, and for one client across
// accounts; a count at its limit refuses that road for a while, twice as
// long with each further wrong one. A stranger's guesses from elsewhere
// thus leave the owner's own client open until the account's own, higher
// limit, and past it too when that client has logged into the account
// lately: strangers cannot lock the owner out.
//
// A password counts as wrong from the moment it is let through to be
// checked, so that checks still running count too; matched() takes it back.
// The same wrong password sent again counts once: it tells a guesser
// nothing new, and the app's silent re-login repeats the stored one for
// each request that found its session expired. Once a check has found it
// wrong, it is answered again without another check, so repeating it costs
// the backend nothing. The wrong ones are known only by keyed digests, in
// memory. Checks themselves are limited per client, so that no client can
// keep the backend's cores busy with them.
class PasswordGuard {
public:
    struct Limit {
        int wrong = 0;             // wrong passwords before the lock
        qint64 lapseSeconds = 0;   // a count with no wrong one for this long starts over
    };
    static constexpr Limit kPerAccountAndClient{5, 24 * 3600};
    static constexpr Limit kPerAccount{20, 24 * 3600};
    static constexpr Limit kPerClient{50, 3600};
    // The first lock, doubled with each further wrong one up to the longest.
    static constexpr qint64 kFirstLockSeconds = 60;
    static constexpr qint64 kLongestLockSeconds = 3600;
    // Password checks one client may have run within a second.
    static constexpr int kChecksPerSecond = 10;
    // A client that logged into an account is not held by the account's
    // lock for this long after.
    static constexpr qint64 kTrustSeconds = 30 * 24 * 3600;

    // A password let through to be checked.
    struct Attempt {
        qint64 accountId = 0;
        QString client;
        QByteArray digest;
        QDateTime at;
        bool counted = false;
        bool countedForAccount = false; // not while the account was locked
        // A check found this password wrong before: answer it so, unchecked.
        bool knownWrong = false;
    };

    PasswordGuard();

    // Nothing when the account is locked for this client, or the client has
    // run its checks for this second; otherwise the password is known wrong,
    // or may be checked against `stored` (the account's password digest) and
    // counts as wrong until matched().
    std::optional<Attempt> admit(qint64 accountId, const QByteArray& stored, const QString& client,
                                 const QByteArray& password, const QDateTime& now);
    // The password matched: the account's wrong ones from this client are
    // forgiven, this one is taken back from the other counts, and the
    // client is trusted with the account.
    void matched(const Attempt& attempt);
    // The check found the password wrong.
    void mismatched(const Attempt& attempt);
    // The account's password was set anew from `client`, which knew the old
    // one: no client that logged in with the old one is trusted any more,
    // but this one is.
    void changed(qint64 accountId, const QString& client, const QDateTime& now);
    // The same through a code sent to the account's phone: its wrong ones
    // are forgiven too.
    void reset(qint64 accountId, const QString& client, const QDateTime& now);

private:
    // A wrong password counted (per account and client), by its digest.
    struct Seen {
        QByteArray digest;
        bool checked = false; // a check has found it wrong
    };
    struct Count {
        int wrong = 0;
        QDateTime last;
        QDateTime lockedUntil;
        QList<Seen> seen;
    };

    static bool isLocked(const Count& count, const QDateTime& now);
    static void strike(Count* count, const Limit& limit, const QDateTime& now);
    static void takeBack(Count* count);
    bool isTrusted(qint64 accountId, const QString& client, const QDateTime& now) const;
    // Whether the client may run one more check now; counts it if so.
    bool takeCheck(const QString& client, const QDateTime& now);
    // Drops the counts that lapsed, once there are many.
    template <typename Key>
    static void prune(QHash<Key, Count>* counts, const Limit& limit, const QDateTime& now);

    QByteArray m_key;
    QHash<QPair<qint64, QString>, Count> m_pairs;
    QHash<qint64, Count> m_accounts;
    QHash<QString, Count> m_clients;
    QHash<QPair<qint64, QString>, QDateTime> m_logins; // the last successful one, per account and client
    QHash<QString, QList<QDateTime>> m_checks;         // a client's latest checks, oldest first
};
