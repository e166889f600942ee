// Girth records (their list and deletion) and the demo account's history.
#include "BodyComposition.h"
#include "StandinApi.h"

#include <QJsonArray>

#include <cmath>
#include <random>

ApiReply StandinApi::updateGirthStatus(const ApiCall& call)
{
    // Takes a batch of record ids. isValid 1 restores the records and 0 deletes them.
    const QStringList ids = call.texts(QStringLiteral("recordId"));
    if (ids.isEmpty())
        throw ParameterError{QStringLiteral("recordId"), true};
    const bool valid = call.integer(QStringLiteral("isValid"), 0, 1) == 1;

    // Every record is checked before any is changed.
    QList<qint64> found;
    for (const QString& text : ids) {
        bool isNumber = false;
        // A non-numeric id fails the whole call with a parameter error.
        const qint64 id = text.trimmed().toLongLong(&isNumber);
        if (!isNumber)
            throw ParameterError{QStringLiteral("recordId"), false};
        const std::optional<GirthRecord> record = m_store.girthRecord(id);
        if (!record)
            return {200, Envelope::failure(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"))};
        // The caller must be allowed to view each record's owner.
        if (auto refused = checkViewedUser(call, record->userId, nullptr))
            return *refused;
        if (!valid) {
            // Deleting is allowed only for one's own records, while restoring is allowed for any
            // viewable record.
            if (auto refused = refuseUnlessOwn(call, record->userId, QStringLiteral("只能删除自己的记录！")))
                return *refused;
        }
        found.append(id);
    }
    // Statuses change only after every id has passed, so one missing or refused record leaves the
    // whole batch untouched.
    for (qint64 id : found)
        m_store.setGirthRecordStatus(id, valid);
    return okReply(QStringLiteral("操作成功"));
}

QJsonObject StandinApi::girthAnswer(const GirthRecord& record) const
{
    QJsonObject answer{
        {QStringLiteral("id"), record.id},
        {QStringLiteral("userid"), record.userId},
        {QStringLiteral("created"), record.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
    };
    // Tenths of a centimetre, as a person wrote them.
    for (size_t i = 0; i < record.lengths.size(); ++i)
        answer.insert(QString::fromLatin1(GirthRecord::kKeys[i]), std::round(record.lengths[i] * 10) / 10);
    return answer;
}

namespace {
namespace demo_history {

// Rounds to the nearest multiple of step: (78.43, 0.1) gives 784.3, then 784, then 78.4.
double roundedTo(double value, double step)
{
    return std::round(value / step) * step;
}

} // namespace demo_history
} // namespace

// A slow loss of weight with day-to-day noise, weighed about every other
// day in the morning or the evening, with two longer breaks; girth records
// about every 24 days. A fixed seed gives the same history on every run
// (relative to `now`).
bool StandinApi::seedDemoHistory(qint64 userId, const QDateTime& now)
{
    using demo_history::roundedTo;
    const std::optional<Account> user = m_store.accountById(userId);
    // Seeding is refused for a missing user or one who already has records, so it never adds a
    // second history.
    if (!user || m_store.hasAnyRecords(userId))
        return false;
    std::mt19937 random(20161205);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };

    constexpr int kDays = 400;
    double lastWeight = 0;
    for (int daysAgo = kDays; daysAgo >= 0; --daysAgo) {
        // Days 150 to 162 and 296 to 303 ago are the two breaks.
        const bool onBreak = (daysAgo >= 150 && daysAgo < 163) || (daysAgo >= 296 && daysAgo < 304);
        if (onBreak || random() % 2 != 0)
            continue;
        // Falls linearly from 78.4 kg at 400 days ago to 72.4 kg today.
        const double trend = 78.4 - 6.0 * double(kDays - daysAgo) / kDays;
        BodyComposition::Input input;
        input.weightKg = roundedTo(trend + uniform(-0.5, 0.5), 0.1);
        // Rises from 470 to 478. The second five impedances sit 70 below the first five.
        const double impedance = 470 + 8.0 * double(kDays - daysAgo) / kDays;
        for (int i = 0; i < 5; ++i)
            input.impedances[size_t(i)] = std::round(impedance + uniform(-6, 6));
        for (int i = 5; i < 10; ++i)
            input.impedances[size_t(i)] = std::round(impedance - 70 + uniform(-6, 6));
        input.heightCm = user->height;
        // Gender 2 is female; any other value is taken as male.
        input.male = user->gender != 2;
        const QDate day = now.date().addDays(-daysAgo);
        const bool morning = random() % 3 != 0;
        // About two thirds of the weighings are in the morning, 7:00 to 8:30, and the rest between
        // 21:00 and 22:00.
        const QTime time = morning ? QTime(7, 0).addSecs(int(random() % 5400)) : QTime(21, 0).addSecs(int(random() % 3600));
        QDateTime created(day, time);
        // Today's random time may lie after now, so it is moved to one minute before now.
        if (created > now)
            created = now.addSecs(-60);
        input.age = ageOn(user->birthDate, day);

        const BodyComposition::Result result = BodyComposition::compute(input);
        QJsonObject body = BodyComposition::toRecord(result, input);
        body.insert(QStringLiteral("gender"), user->gender);
        body.insert(QStringLiteral("height"), user->height);
        // Stops with false at the first record that cannot be stored.
        if (m_store.addRecord(userId, created, !result.abnormal, body) == 0)
            return false;
        // The account's weight becomes the weight of the last normal weighing.
        if (!result.abnormal)
            lastWeight = result.weight;
    }
    if (lastWeight > 0)
        m_store.setWeight(userId, lastWeight);

    const std::array<double, 6> start{96.5, 89.0, 99.0, 31.5, 56.0, 37.5};
    const std::array<double, 6> loss{3.0, 6.0, 2.5, 1.0, 2.0, 0.8};
    for (int n = 0; n < 15; ++n) {
        // Makes 15 girth records, from 350 days ago to 14 days ago. progress runs from 0 to 1, so
        // the last record carries the full loss; for example, the bust falls from 96.5 to about
        // 93.5.
        const int daysAgo = 350 - n * 24;
        const double progress = double(n) / 14;
        std::array<double, 6> lengths{};
        for (size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = roundedTo(start[i] - loss[i] * progress + uniform(-0.3, 0.3), 0.1);
        const QDateTime created(now.date().addDays(-daysAgo), QTime(20, 0).addSecs(int(random() % 3600)));
        if (m_store.addGirthRecord(userId, created, lengths) == 0)
            return false;
    }
    return true;
}
