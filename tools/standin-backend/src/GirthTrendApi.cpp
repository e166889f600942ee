// A new girth record, the latest one, and one girth's history by week,
// month, quarter or year.
#include "HistoryChartShared.h"
#include "StandinApi.h"

#include <QJsonArray>

#include <cmath>

namespace {
namespace girth_trend {

// The chart's query keys, in record order; the waist's comes with the
// trailing blank the app sends.
const char* const kQueryIndexes[] = {"LenBust", "LenWaist ", "LenHip", "LenArm", "LenThigh", "LenCalf"};
const char* const kSaveKeys[] = {"LenBust", "LenWaist", "LenHip", "LenArm", "LenThigh", "LenCalf"};

// Valid girth records of a user, newest first.
QList<GirthRecord> allGirthRecords(StandinStore& store, qint64 userId)
{
    QList<GirthRecord> records;
    int total = 0;
    for (int page = 1;; ++page) {
        const QList<GirthRecord> some = store.validGirthRecords(userId, 100, page, &total);
        records += some;
        if (some.size() < 100)
            break;
    }
    return records;
}

} // namespace girth_trend
} // namespace

ApiReply StandinApi::addGirth(const ApiCall& call)
{
    using namespace girth_trend;
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    // Every length is checked before anything is stored; 0 is not measured.
    std::array<double, 6> lengths{};
    for (size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = call.number(QString::fromLatin1(kSaveKeys[i]), 0, 300);
    if (m_store.addGirthRecord(user.id, call.now.toLocalTime(), lengths) == 0)
        return {200, Envelope::failure(ErrorCode::StoreFailed, QStringLiteral("保存失败，请稍候再试！"))};
    return okReply(QStringLiteral("添加成功"));
}

ApiReply StandinApi::latestGirth(const ApiCall& call)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    int total = 0;
    const QList<GirthRecord> latest = m_store.validGirthRecords(user.id, 1, 1, &total);
    return okReply(latest.isEmpty() ? QJsonObject() : girthAnswer(latest.first()));
}

ApiReply StandinApi::girthTrend(const ApiCall& call)
{
    using namespace girth_trend;
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    // Untrimmed: the waist's blank is part of its key.
    const QString index = call.optionalText(QStringLiteral("queryindex"));
    if (index.isEmpty())
        throw ParameterError{QStringLiteral("queryindex"), true};
    int girth = -1;
    for (int i = 0; i < 6; ++i) {
        if (index == QLatin1String(kQueryIndexes[i]))
            girth = i;
    }
    if (girth < 0)
        throw ParameterError{QStringLiteral("queryindex"), false};
    const QString period = call.text(QStringLiteral("timegranularity"));
    const QStringList periods{QStringLiteral("year"), QStringLiteral("quarter"), QStringLiteral("month"), QStringLiteral("week")};
    // The period codes of the index chart: 1 year .. 4 week.
    const int dateType = int(periods.indexOf(period)) + 1;
    if (dateType == 0)
        throw ParameterError{QStringLiteral("timegranularity"), false};
    const QDate end = call.day(QStringLiteral("enddate"));

    const QList<GirthRecord> records = allGirthRecords(m_store, user.id);
    QJsonArray points;
    for (const history_chart_shared::DaySpan& slot : history_chart_shared::periodSlots(dateType, end)) {
        double value = 0;
        // Newest first: the first measured length of the slot is its latest.
        for (const GirthRecord& record : records) {
            const QDate day = record.created.date();
            if (day >= slot.first && day <= slot.last && record.lengths[size_t(girth)] > 0) {
                value = std::round(record.lengths[size_t(girth)] * 10) / 10;
                break;
            }
        }
        points.append(QJsonObject{{QStringLiteral("value"), value}, {QStringLiteral("date"), slot.first.toString(Qt::ISODate)}});
    }
    return okReply(QJsonObject{{QStringLiteral("data"), points}});
}
