// The trend of one body index: the mean of each day's, week's or month's
// weighings in a window, the index's standard band and its description.
#include "HistoryChartShared.h"
#include "StandinApi.h"

#include <QJsonArray>

namespace {
namespace trend_chart {

// Longer windows are refused: the app asks for a year at most.
constexpr qint64 kMaxWindowDays = 400;

// Week: the 7 days from the start; month: every day of the window;
// quarter: the 12 weeks up to the end; year: the 12 months up to the end's.
QList<history_chart_shared::DaySpan> trendSlots(const QString& granularity, const QDate& start, const QDate& end)
{
    if (granularity == QLatin1String("week"))
        return history_chart_shared::periodSlots(4, start.addDays(6));
    if (granularity == QLatin1String("quarter"))
        return history_chart_shared::periodSlots(2, end);
    if (granularity == QLatin1String("year"))
        return history_chart_shared::periodSlots(1, end);
    QList<history_chart_shared::DaySpan> days;
    for (QDate day = start; day <= end; day = day.addDays(1))
        days.append({day, day});
    return days;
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
    const QDate start = call.day(QStringLiteral("startdate"));
    const QDate end = call.day(QStringLiteral("enddate"));
    if (start > end || start.daysTo(end) > kMaxWindowDays)
        throw ParameterError{QStringLiteral("startdate"), false};

    const QList<history_chart_shared::DaySpan> spans = trendSlots(granularity, start, end);
    const QList<std::optional<double>> means = history_chart_shared::slotMeans(m_store, user.id, index->key, spans);
    QJsonArray points;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        points.append(QJsonObject{{QStringLiteral("value"), means[i].value_or(0)},
                                  {QStringLiteral("date"), spans[i].first.toString(QStringLiteral("yyyy-MM-dd"))}});
    }
    QJsonObject data{{QStringLiteral("data"), points}};

    // The band the judgement calls standard, for the user's latest weight.
    const double weight = history_chart_shared::latestWeight(m_store, user.id);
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
