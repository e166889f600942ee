// Share pages: the main screen's tabs (the user's progress since the first
// kept weighing) and the charts (the figures of one window), each served as
// a small web page under an unguessable id.
#include "HistoryChartShared.h"
#include "StandinApi.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {
namespace share_api {

// The days a chart window reaches back, by the chart share's dateType (1 year .. 4 week).
qint64 windowDays(int dateType)
{
    // dateType is limited to 1..4 by its caller; 1 and any other value give 365 days.
    switch (dateType) {
    case 4:
        return 6;
    case 3:
        return 30;
    case 2:
        return 90;
    default:
        return 365;
    }
}

// "2016-3-7" (leading zeros allowed); throws for anything else.
QDate day(const ApiCall& call, const QString& name)
{
    // The year takes 1 to 4 digits. QDate rejects impossible days such as "2016-2-30" and year 0,
    // so those throw too.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(call.text(name));
    const QDate value = match.hasMatch()
        ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
        : QDate();
    if (!value.isValid())
        throw ParameterError{name, false};
    return value;
}

ApiReply noRecords()
{
    return {200, Envelope::failure(ErrorCode::NoSuchRecord, QStringLiteral("您当前没有测量数据，请上秤测量！"))};
}

ApiReply errorCode(int code)
{
    // The code goes inside a successful envelope, unlike noRecords(), which fails the envelope
    // itself.
    return okReply(QJsonObject{{QStringLiteral("errorcode"), code}});
}

double member(const StoredRecord& record, const char* key)
{
    // A missing key reads as 0.
    return record.body.value(QString::fromLatin1(key)).toDouble();
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace share_api
} // namespace

// records must be non-empty and oldest first; every caller checks isEmpty() beforehand. days runs
// from the first record's local date to end: first 2016-3-1 and end 2016-3-7 give 6.
QJsonObject StandinApi::makeSharePage(const QList<StoredRecord>& records, const QDate& end)
{
    using namespace share_api;
    const StoredRecord& first = records.first();
    const StoredRecord& last = records.last();
    const int days = int(first.created.toLocalTime().date().daysTo(end));
    const double weight = member(last, "weight") - member(first, "weight");
    const double fat = member(last, "bodyfatrate") - member(first, "bodyfatrate");
    const double age = member(last, "physicalage") - member(first, "physicalage");
    // 128 random bits: a page is found only through the link shared.
    QString id;
    // Four 32-bit values, each padded to 8 hex digits, make a 32-character id.
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    const auto signedText = [](double value, const char* unit) {
        return (value >= 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', 1) + QString::fromUtf8(unit);
    };
    // Only the title is escaped; the other inserted values are dates and numbers built here.
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
        "<h1>%1</h1><p>%2 至 %3，共 %4 次测量</p><ul><li>体重 %5</li><li>体脂率 %6</li><li>身体年龄 %7</li></ul>"
        "</body></html>")
        .arg(escaped(QStringLiteral("一起悦衡 精彩人生 D%1").arg(days)),
             first.created.toLocalTime().date().toString(Qt::ISODate), end.toString(Qt::ISODate),
             QString::number(records.size()), signedText(weight, "kg"), signedText(fat, "%"), signedText(age, ""));
    // Pages are held in memory under their id and served by sharePage().
    m_sharePages.insert(id, html.toUtf8());
    // Without a base URL, the link starts with "/share/".
    const QString base = m_settings.baseURL ? m_settings.baseURL() : QString();
    return {{QStringLiteral("errorcode"), 0},
            {QStringLiteral("url"), QStringLiteral("%1/share/%2").arg(base, id)},
            {QStringLiteral("daycount"), days},
            {QStringLiteral("weightchg"), weight},
            {QStringLiteral("bfrchg"), fat},
            {QStringLiteral("bagechg"), age}};
}

std::optional<QByteArray> StandinApi::sharePage(const QString& id) const
{
    const auto found = m_sharePages.constFind(id);
    if (found == m_sharePages.constEnd())
        return std::nullopt;
    return found.value();
}

ApiReply StandinApi::shareInvoke(const ApiCall& call)
{
    using namespace share_api;
    // The whole int32 range is accepted, so an unknown type gets errorcode 10 rather than a
    // parameter error.
    const qint64 shareType = call.integer(QStringLiteral("shareType"), INT32_MIN, INT32_MAX);
    const QDate today = call.now.toLocalTime().date();
    if (shareType >= 1 && shareType <= 3) {
        Account user;
        if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userId"), 1, INT64_MAX), &user))
            return *refused;
        // The target page needs both a goal weight and a cycle; without them errorcode 9 is
        // returned.
        if (shareType == 2 && (user.weightGoal <= 0 || user.cycle <= 0))
            return errorCode(9);
        // Types 1 to 3 span every record from the first one up to today.
        const QList<StoredRecord> records = history_chart_shared::recordsOldestFirst(m_store, user.id);
        if (records.isEmpty())
            return noRecords();
        return okReply(makeSharePage(records, today));
    }
    if (shareType != 4)
        return errorCode(10);

    const int dateType = int(call.integer(QStringLiteral("dateType"), 1, 4));
    call.integer(QStringLiteral("index"), 1, 12);
    const QDate end = day(call, QStringLiteral("endDate"));
    qint64 userId = call.accountId;
    // With a recordId, the chart is of that record's owner, and checkViewedUser() then decides
    // whether the caller may see them. Empty or absent, it is the caller's own account.
    const QString recordText = call.optionalText(QStringLiteral("recordId"));
    if (!recordText.isEmpty()) {
        const qint64 recordId = call.integer(QStringLiteral("recordId"), 1, INT64_MAX);
        const std::optional<StoredRecord> record = m_store.record(recordId);
        if (!record)
            return {200, Envelope::failure(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"))};
        userId = record->userId;
    }
    if (auto refused = checkViewedUser(call, userId, nullptr))
        return *refused;
    const QList<StoredRecord> records =
        history_chart_shared::recordsWithin(m_store, userId, end.addDays(-windowDays(dateType)), end);
    if (records.isEmpty())
        return noRecords();
    return okReply(makeSharePage(records, end));
}

ApiReply StandinApi::shareChart(const ApiCall& call)
{
    using namespace share_api;
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    static const QStringList granularities{QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("quarter"),
                                           QStringLiteral("year")};
    if (!granularities.contains(call.text(QStringLiteral("timegranularity"))))
        throw ParameterError{QStringLiteral("timegranularity"), false};
    const QString index = call.text(QStringLiteral("queryindex"));
    if (!history_chart_shared::indexByKey(index))
        throw ParameterError{QStringLiteral("queryindex"), false};
    const QDate start = day(call, QStringLiteral("startdate"));
    const QDate end = day(call, QStringLiteral("enddate"));
    // A reversed range is reported against startdate.
    if (start > end)
        throw ParameterError{QStringLiteral("startdate"), false};
    const QList<StoredRecord> records = history_chart_shared::recordsWithin(m_store, user.id, start, end);
    if (records.isEmpty())
        return noRecords();
    // The day count starts at the first record within the range, not at startdate.
    return okReply(makeSharePage(records, end));
}
