/*
 * Implements the guard's bookkeeping in five hashes: wrong-password counts per account and client,
 * per account and per client, the last logins, and each client's recent checks. admit() prunes and
 * checks the locks, then answers a known-wrong digest, refuses, or counts the attempt and returns
 * it. The caller passes that same Attempt back to matched() or mismatched() once the check ends.
 * changed() and reset() rewrite trust, and reset() also clears counts, after a new password.
 */
#include "PasswordGuard.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Wrong passwords remembered per account and client; more than the lock
// lets through in a day.
constexpr qsizetype kSeenPasswords = 32;
// Counts kept before the lapsed ones are dropped.
constexpr qsizetype kPruneAbove = 4096;

} // namespace

PasswordGuard::PasswordGuard()
{
    // A 256-bit HMAC key drawn once per process from the system generator, so the stored digests
    // mean nothing outside this process and are lost on restart.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    m_key = QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

std::optional<PasswordGuard::Attempt> PasswordGuard::admit(qint64 accountId, const QByteArray& stored,
                                                           const QString& client, const QByteArray& password,
                                                           const QDateTime& now)
{
    // Pruning runs before the lookups below, and the three references each come from a different
    // hash that nothing else inserts into before they are last used.
    prune(&m_pairs, kPerAccountAndClient, now);
    prune(&m_clients, kPerClient, now);
    // Logins are thinned only past 4096 entries, and only those older than the trust period go.
    if (m_logins.size() > kPruneAbove)
        m_logins.removeIf([&](const auto& entry) { return entry.value().secsTo(now) >= kTrustSeconds; });
    // A key not seen before gets an empty Count here, which isLocked() treats as unlocked.
    Count& pair = m_pairs[{accountId, client}];
    Count& account = m_accounts[accountId];
    Count& fromClient = m_clients[client];
    const bool accountLocked = isLocked(account, now);
    // Trust lifts only the account-wide lock; a locked pair or a locked client refuses even a
    // trusted login.
    if (isLocked(pair, now) || (accountLocked && !isTrusted(accountId, client, now)) || isLocked(fromClient, now))
        return std::nullopt;
    // Bound to the password it was checked against: once that changes, a
    // password known wrong may be the right one.
    Attempt attempt{accountId, client,
                    QMessageAuthenticationCode::hash(QByteArray::number(accountId) + ':' + stored + ':' + password,
                                                     m_key, QCryptographicHash::Sha256),
                    now};
    const auto seen = std::find_if(pair.seen.cbegin(), pair.seen.cend(),
                                   [&](const Seen& each) { return each.digest == attempt.digest; });
    // This is answered before takeCheck(), so a repeat that is already known wrong uses no check
    // slot and is not counted again (counted stays false).
    if (seen != pair.seen.cend() && seen->checked) {
        attempt.knownWrong = true;
        return attempt;
    }
    if (!takeCheck(client, now))
        return std::nullopt;
    // Seen before but not yet found wrong, for example while its first check still runs: it is
    // checked again but not counted again, so matched() takes nothing back for it.
    if (seen != pair.seen.cend())
        return attempt;
    strike(&pair, kPerAccountAndClient, now);
    // A trusted client's password through the account's lock: a matched()
    // must not take the lock back with it.
    attempt.countedForAccount = !accountLocked;
    if (attempt.countedForAccount)
        strike(&account, kPerAccount, now);
    strike(&fromClient, kPerClient, now);
    pair.seen.append({attempt.digest, false});
    // Only the latest 32 digests are kept; a wrong password older than that counts afresh when
    // sent again.
    if (pair.seen.size() > kSeenPasswords)
        pair.seen.removeFirst();
    attempt.counted = true;
    return attempt;
}

// Dropping the pair entry forgives both its count and its seen digests, and trust starts at the
// attempt's time. An uncounted attempt leaves the account and client counts as they are.
void PasswordGuard::matched(const Attempt& attempt)
{
    m_pairs.remove({attempt.accountId, attempt.client});
    m_logins.insert({attempt.accountId, attempt.client}, attempt.at);
    if (!attempt.counted)
        return;
    if (auto account = m_accounts.find(attempt.accountId); attempt.countedForAccount && account != m_accounts.end())
        takeBack(&account.value());
    if (auto client = m_clients.find(attempt.client); client != m_clients.end())
        takeBack(&client.value());
}

void PasswordGuard::mismatched(const Attempt& attempt)
{
    // When the pair entry has been pruned or forgiven in the meantime, or the digest has dropped
    // out of its list, the result is not kept.
    const auto pair = m_pairs.find({attempt.accountId, attempt.client});
    if (pair == m_pairs.end())
        return;
    for (Seen& seen : pair->seen) {
        if (seen.digest == attempt.digest)
            seen.checked = true;
    }
}

void PasswordGuard::changed(qint64 accountId, const QString& client, const QDateTime& now)
{
    // Logins with the password it had no longer vouch for a client.
    m_logins.removeIf([accountId](const auto& entry) { return entry.key().first == accountId; });
    m_logins.insert({accountId, client}, now);
}

// The per-client counts stay as they are; only the account's own count and its pair counts are
// cleared.
void PasswordGuard::reset(qint64 accountId, const QString& client, const QDateTime& now)
{
    m_accounts.remove(accountId);
    m_pairs.removeIf([accountId](const auto& entry) { return entry.key().first == accountId; });
    changed(accountId, client, now);
}

bool PasswordGuard::isTrusted(qint64 accountId, const QString& client, const QDateTime& now) const
{
    const auto login = m_logins.constFind({accountId, client});
    return login != m_logins.cend() && login->secsTo(now) < kTrustSeconds;
}

// This is a sliding window of the last 10 check times. With 10 held and the oldest at 0.200 s, a
// call at 1.100 s is refused (900 ms), and one at 1.200 s is admitted and pushes the oldest out. A
// refused call is not recorded.
bool PasswordGuard::takeCheck(const QString& client, const QDateTime& now)
{
    if (m_checks.size() > kPruneAbove)
        m_checks.removeIf([&](const auto& entry) { return entry.value().last().msecsTo(now) >= 1000; });
    QList<QDateTime>& checks = m_checks[client];
    if (checks.size() >= kChecksPerSecond && checks.first().msecsTo(now) < 1000)
        return false;
    checks.append(now);
    if (checks.size() > kChecksPerSecond)
        checks.removeFirst();
    return true;
}

bool PasswordGuard::isLocked(const Count& count, const QDateTime& now)
{
    return count.lockedUntil.isValid() && now < count.lockedUntil;
}

void PasswordGuard::strike(Count* count, const Limit& limit, const QDateTime& now)
{
    // Once the last wrong one is lapseSeconds old, the whole Count starts over, its lock and seen
    // digests included.
    if (count->last.isValid() && count->last.secsTo(now) >= limit.lapseSeconds)
        *count = Count();
    ++count->wrong;
    count->last = now;
    // With the pair limit of 5, the 5th wrong one locks for 60 s, the 6th for 120 s, the 7th for
    // 240 s, and from the 11th on for 3600 s (60 << 6 = 3840 is capped). The cap of 16 doublings
    // keeps the shift in range.
    if (count->wrong >= limit.wrong) {
        const int doublings = std::min(count->wrong - limit.wrong, 16);
        count->lockedUntil = now.addSecs(std::min(kFirstLockSeconds << doublings, kLongestLockSeconds));
    }
}

void PasswordGuard::takeBack(Count* count)
{
    // The count never goes below zero.
    count->wrong = std::max(count->wrong - 1, 0);
    // It was let through unlocked: a lock its count set goes with it.
    count->lockedUntil = QDateTime();
}

template <typename Key>
void PasswordGuard::prune(QHash<Key, Count>* counts, const Limit& limit, const QDateTime& now)
{
    if (counts->size() <= kPruneAbove)
        return;
    counts->removeIf([&](const auto& entry) {
        const Count& count = entry.value();
        // Locked counts are kept whatever their age.
        return !isLocked(count, now) && (!count.last.isValid() || count.last.secsTo(now) >= limit.lapseSeconds);
    });
}
