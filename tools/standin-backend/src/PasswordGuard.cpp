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
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    m_key = QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

std::optional<PasswordGuard::Attempt> PasswordGuard::admit(qint64 accountId, const QString& client,
                                                           const QByteArray& password, const QDateTime& now)
{
    prune(&m_pairs, kPerAccountAndClient, now);
    prune(&m_clients, kPerClient, now);
    Count& pair = m_pairs[{accountId, client}];
    Count& account = m_accounts[accountId];
    Count& fromClient = m_clients[client];
    if (isLocked(pair, now) || isLocked(account, now) || isLocked(fromClient, now))
        return std::nullopt;
    Attempt attempt{accountId, client, false};
    const QByteArray digest = QMessageAuthenticationCode::hash(QByteArray::number(accountId) + ':' + password, m_key,
                                                               QCryptographicHash::Sha256);
    if (pair.seen.contains(digest))
        return attempt;
    strike(&pair, kPerAccountAndClient, now);
    strike(&account, kPerAccount, now);
    strike(&fromClient, kPerClient, now);
    pair.seen.append(digest);
    if (pair.seen.size() > kSeenPasswords)
        pair.seen.removeFirst();
    attempt.counted = true;
    return attempt;
}

void PasswordGuard::matched(const Attempt& attempt)
{
    m_pairs.remove({attempt.accountId, attempt.client});
    if (!attempt.counted)
        return;
    if (auto account = m_accounts.find(attempt.accountId); account != m_accounts.end())
        takeBack(&account.value());
    if (auto client = m_clients.find(attempt.client); client != m_clients.end())
        takeBack(&client.value());
}

void PasswordGuard::forget(qint64 accountId)
{
    m_accounts.remove(accountId);
    m_pairs.removeIf([accountId](const auto& entry) { return entry.key().first == accountId; });
}

bool PasswordGuard::isLocked(const Count& count, const QDateTime& now)
{
    return count.lockedUntil.isValid() && now < count.lockedUntil;
}

void PasswordGuard::strike(Count* count, const Limit& limit, const QDateTime& now)
{
    if (count->last.isValid() && count->last.secsTo(now) >= limit.lapseSeconds)
        *count = Count();
    ++count->wrong;
    count->last = now;
    if (count->wrong >= limit.wrong) {
        const int doublings = std::min(count->wrong - limit.wrong, 16);
        count->lockedUntil = now.addSecs(std::min(kFirstLockSeconds << doublings, kLongestLockSeconds));
    }
}

void PasswordGuard::takeBack(Count* count)
{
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
        return !isLocked(count, now) && (!count.last.isValid() || count.last.secsTo(now) >= limit.lapseSeconds);
    });
}
