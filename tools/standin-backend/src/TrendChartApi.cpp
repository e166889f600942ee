// The trend of one body index: the mean of each day's, week's or month's
// weighings in a window, the index's standard band and its description.
#include "HistoryChartShared.h"
#include "StandinApi.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {
namespace trend_chart {

// Longer windows are refused: the app asks for a year at most.
constexpr qint64 kMaxWindowDays = 400;

QDate dayParameter(const ApiCall& call, const QString& name)
{
    static const QRegularExpression dayPattern(QStringLiteral("^([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch day = dayPattern.match(call.text(name));
    const QDate date = day.hasMatch() ? QDate(day.captured(1).toInt(), day.captured(2).toInt(), day.captured(3).toInt())
                                      : QDate();
    if (!date.isValid())
        throw ParameterError{name, false};
    return date;
}

struct TrendSlot {
    QDate first;
    QDate last;
};

// Week: 7 days from the start; month: every day of the window; quarter: 13
// weeks from the start; year: the 12 months up to the end's month.
QList<TrendSlot> trendSlots(const QString& granularity, const QDate& start, const QDate& end)
{
    QList<TrendSlot> slotList;
    if (granularity == QLatin1String("week")) {
        for (int i = 0; i < 7; ++i)
            slotList.append({start.addDays(i), start.addDays(i)});
    } else if (granularity == QLatin1String("month")) {
        for (QDate day = start; day <= end; day = day.addDays(1))
            slotList.append({day, day});
    } else if (granularity == QLatin1String("quarter")) {
        for (int i = 0; i < 13; ++i)
            slotList.append({start.addDays(7 * i), start.addDays(7 * i + 6)});
    } else {
        const QDate month(end.year(), end.month(), 1);
        for (int i = 11; i >= 0; --i) {
            const QDate first = month.addMonths(-i);
            slotList.append({first, first.addMonths(1).addDays(-1)});
        }
    }
    return slotList;
}

} // namespace trend_chart
} // namespace

ApiReply StandinApi::trendChart(const ApiCall& call)
{
    using namespace trend_chart;
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const QString granularity = call.text(QStringLiteral("timegranularity"));
    static const QStringList kGranularities{QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("quarter"),
                                            QStringLiteral("year")};
    if (!kGranularities.contains(granularity))
        throw ParameterError{QStringLiteral("timegranularity"), false};
    const std::optional<history_chart_shared::IndexText> index =
        history_chart_shared::indexByKey(call.text(QStringLiteral("queryindex")));
    if (!index)
        throw ParameterError{QStringLiteral("queryindex"), false};
    const QDate start = dayParameter(call, QStringLiteral("startdate"));
    const QDate end = dayParameter(call, QStringLiteral("enddate"));
    if (start > end || start.daysTo(end) > kMaxWindowDays)
        throw ParameterError{QStringLiteral("startdate"), false};

    const QList<StoredRecord> records = history_chart_shared::recordsOldestFirst(m_store, user.id);
    QJsonArray points;
    for (const TrendSlot& slot : trendSlots(granularity, start, end)) {
        double sum = 0;
        int count = 0;
        for (const StoredRecord& record : records) {
            const QDate when = record.created.toLocalTime().date();
            if (when >= slot.first && when <= slot.last) {
                sum += record.body.value(index->key).toDouble();
                ++count;
            }
        }
        points.append(QJsonObject{{QStringLiteral("value"), count > 0 ? std::round(sum / count * 10) / 10 : 0.0},
                                  {QStringLiteral("date"), slot.first.toString(QStringLiteral("yyyy-MM-dd"))}});
    }
    QJsonObject data{{QStringLiteral("data"), points}};

    // The band the judgement calls standard, for the user's latest weight.
    const double weight = records.isEmpty() ? 0 : records.last().body.value(QStringLiteral("weight")).toDouble();
    const QList<BodyComposition::Stage> stages = BodyComposition::referenceStages(
        index->index, history_chart_shared::referenceInput(user, weight, call.now.toLocalTime().date()));
    for (int i = 0; i + 1 < stages.size(); ++i) {
        if (stages[i].band && stages[i].band->caption == QStringLiteral("标准")) {
            data.insert(QStringLiteral("range"),
                        QJsonObject{{QStringLiteral("min"), stages[i].value}, {QStringLiteral("max"), stages[i + 1].value}});
            break;
        }
    }
    data.insert(QStringLiteral("desc"), QStringLiteral("<font color=\"#93c952\">%1</font><br />%2").arg(index->name, index->about));
    return okReply(data);
}
