/*
 * Tests StandinStore directly, with no HTTP, for guest weighings. addGuestRecord files a record
 * under a coach, but the coach's own record queries leave it out. guestRecord finds it only for
 * that coach. handGuestRecord moves it once to a new account, after which it is an ordinary record
 * of that account. The second test checks what deleteAccount of the coach does to the guest
 * records handed out and those not handed out.
 */
#include "StandinStore.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

// Guest weighings belong to no account until a registration hands one over.
TEST(GuestRecordStore, aGuestRecordStaysOutOfTheCoachsRecordsUntilHandedToItsNewAccount)
{
    StandinStore store{QString()};
    ASSERT_TRUE(store.isOpen());
    // Three accounts: the coach, a second coach-side account, and the guest who will receive the
    // record.
    const qint64 coach = store.createAccount(QStringLiteral("13800000002"), QByteArray("hash"));
    const qint64 other = store.createAccount(QStringLiteral("13800000003"), QByteArray("hash"));
    const qint64 guest = store.createAccount(QStringLiteral("13900000009"), QByteArray("hash"));
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 own = store.addRecord(coach, now, true, {{QStringLiteral("weight"), 80.0}});
    const qint64 id = store.addGuestRecord(coach, now, true, {{QStringLiteral("weight"), 55.5}});
    ASSERT_GT(id, own); // one id space: a record id names one record

    int total = -1;
    // The coach's valid records and its latest record are its own weighing only; the guest
    // weighing does not count.
    EXPECT_EQ(store.validRecords(coach, 10, 1, &total).size(), 1);
    EXPECT_EQ(store.latestValidRecord(coach)->id, own);
    ASSERT_TRUE(store.guestRecord(coach, id));
    EXPECT_EQ(store.guestRecord(coach, id)->body.value(QStringLiteral("weight")).toDouble(), 55.5);
    // Lookups only succeed for the coach that made the guest record, and only for records filed as
    // guest records.
    EXPECT_FALSE(store.guestRecord(other, id)) << "another coach's guest";
    EXPECT_FALSE(store.guestRecord(coach, own)) << "the coach's own record is no guest record";

    // Handing over fails for any coach but the one that made the record.
    EXPECT_FALSE(store.handGuestRecord(other, id, guest));
    EXPECT_TRUE(store.handGuestRecord(coach, id, guest));
    EXPECT_EQ(store.latestValidRecord(guest)->id, id);
    // After the handover the record is the guest's latest, no longer a guest record, and it cannot
    // be handed again.
    EXPECT_FALSE(store.guestRecord(coach, id)) << "handed over once";
    EXPECT_FALSE(store.handGuestRecord(coach, id, other));
    EXPECT_EQ(store.record(id)->userId, guest);
}

TEST(GuestRecordStore, aCancelledCoachTakesItsOpenGuestRecordsAlong)
{
    StandinStore store{QString()};
    const qint64 coach = store.createAccount(QStringLiteral("13800000002"), QByteArray("hash"));
    const qint64 guest = store.createAccount(QStringLiteral("13900000009"), QByteArray("hash"));
    // One guest record is handed over before the deletion; the other stays with the coach.
    const qint64 handed = store.addGuestRecord(coach, QDateTime::currentDateTime(), true, {});
    const qint64 open = store.addGuestRecord(coach, QDateTime::currentDateTime(), false, {});
    ASSERT_TRUE(store.handGuestRecord(coach, handed, guest));
    ASSERT_TRUE(store.deleteAccount(coach));
    // Deleting the coach removes the guest record it still held, while the one handed over
    // survives.
    EXPECT_FALSE(store.record(open));
    EXPECT_TRUE(store.record(handed)) << "the guest's own record stays with the guest";
}

} // namespace
