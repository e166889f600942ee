// The index history chart: the scale of one index with the record's value
// and a description, and the index's history by week, month, quarter or year.
#include "BodyComposition.h"
#include "HistoryChartShared.h"
#include "StandinApi.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {
namespace history_chart {

// One row per index. `key` also names, with "_con" appended, the record's object that holds the
// judgement's color and caption, which itemCaption reads.
struct IndexInfo {
    const char* key; // the record's member
    const char* name;
    const char* unit;
    const char* about;
    // Under 18, in place of `about`, where the index's bands are a
    // child's: the height, then where the standard band starts and ends.
    const char* childAbout = nullptr;
};

// In the backend's numbering, 1..12.
const IndexInfo kIndexes[] = {
    {"weight", "体重", "kg", "体重是反映身体状况的基本指标。<br />宜在每天同一时间、空腹时称量。"},
    {"bmi", "BMI", "", "BMI是体重（kg）除以身高（m）的平方。<br />中国成人18.5至24为正常。",
     "BMI是体重（kg）除以身高（m）的平方。<br />未满18岁、身高%1cm时%2至%3为正常。"},
    {"bodyfatrate", "体脂率", "%", "体脂率是脂肪占体重的比例。<br />比体重更能反映肥胖程度。"},
    {"bodyfat", "体脂肪", "kg", "体脂肪是身体所含脂肪的重量。"},
    {"fatfreemass", "去脂体重", "kg", "去脂体重是除脂肪以外的体重，包括肌肉、骨骼和水分。"},
    {"visceralfatindex", "内脏脂肪指数", "", "内脏脂肪围绕在腹腔器官周围。<br />指数12以下为健康。"},
    {"watercontentrate", "身体水分率", "%", "身体水分率是水分占体重的比例。"},
    {"watercontent", "身体水分", "kg", "身体水分是身体所含水分的重量。"},
    {"musclemass", "肌肉量", "kg", "肌肉量是全身肌肉的重量。<br />坚持力量训练有助于保持肌肉。"},
    {"basalmetabolicrate", "基础代谢", "kcal", "基础代谢是静息时维持生命所需的能量。"},
    {"bonemass", "骨量", "kg", "骨量是骨骼中矿物质的重量。"},
    {"physicalage", "身体年龄", "岁", "身体年龄由身体成分推算。<br />低于实际年龄说明身体状况较好。"},
};

// Asks for the index within 1..12, the bounds that kIndexes[index - 1] below relies on.
int indexOf(const ApiCall& call)
{
    return int(call.integer(QStringLiteral("index"), 1, 12));
}

} // namespace history_chart
} // namespace

// Checks that the user may be viewed and picks the record: the latest valid one, or the given id,
// which must be the user's. It then builds the reference scale from the user's profile and the
// record's weight, and answers the scale's stages, the record's value and an HTML description in
// the judgement's color.
ApiReply StandinApi::itemCaption(const ApiCall& call)
{
    using namespace history_chart;
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const int index = indexOf(call);
    const QString id = call.optionalText(QStringLiteral("id"));
    std::optional<StoredRecord> record;
    // With no id the record may be absent. The value is then null and the default color stays.
    if (id.isEmpty()) {
        record = m_store.latestValidRecord(user.id);
    } else {
        bool isNumber = false;
        const qint64 recordId = id.trimmed().toLongLong(&isNumber);
        // An id such as "abc" or "0" throws a parameter error rather than answering a failure
        // reply.
        if (!isNumber || recordId < 1)
            throw ParameterError{QStringLiteral("id"), false};
        record = m_store.record(recordId);
        if (!record)
            return failReply(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"));
        // A record that exists but belongs to someone else is refused.
        if (record->userId != user.id)
            return failReply(ErrorCode::NotFamilyMember, QStringLiteral("该用户不是您的家庭成员！"));
    }
    const IndexInfo& info = kIndexes[index - 1];
    // Without a record the weight is 0, which referenceInput replaces with the stored weight, else
    // 60 kg.
    const double weight = record ? record->body.value(QStringLiteral("weight")).toDouble() : 0;
    const BodyComposition::Input reference =
        history_chart_shared::referenceInput(user, weight, call.now.toLocalTime().date());
    const QList<BodyComposition::Stage> stages = BodyComposition::referenceStages(index, reference);
    QJsonArray range;
    for (const BodyComposition::Stage& stage : stages) {
        QJsonObject entry{{QStringLiteral("value"), stage.value}};
        if (stage.band) {
            entry.insert(QStringLiteral("color"), stage.band->color);
            entry.insert(QStringLiteral("valuetip"), stage.band->caption);
        }
        range.append(entry);
    }
    QJsonObject data{{QStringLiteral("range"), range}, {QStringLiteral("unit"), QString::fromUtf8(info.unit)}};
    QString title = QString::fromUtf8(info.name);
    // The default color, kept when there is no record or the judgement has no color string.
    QString color = QStringLiteral("93c952");
    if (record) {
        const QString key = QString::fromLatin1(info.key);
        const QJsonObject judgement = record->body.value(key + QStringLiteral("_con")).toObject();
        color = judgement.value(QStringLiteral("color")).toString(color);
        // A judgement without a caption leaves the title ending in the full-width colon.
        title += QStringLiteral("：") + judgement.value(QStringLiteral("caption")).toString();
        data.insert(QStringLiteral("value"), record->body.value(key));
    } else {
        data.insert(QStringLiteral("value"), QJsonValue::Null);
    }
    data.insert(QStringLiteral("color"), color);
    data.insert(QStringLiteral("arrowcolor"), color);
    // Goes through aboutOf so that, under 18, the BMI text names the child's own normal band.
    const QString about = history_chart_shared::aboutOf(history_chart_shared::allIndexes()[index - 1], reference);
    data.insert(QStringLiteral("indexdescription"),
                QStringLiteral("<font color=\"#%1\">%2</font><br />%3").arg(color, title, about));
    return okReply(data);
}

// Builds one point per slot of the period ending on endDate, each holding the slot's mean. The y
// axis is the reference scale, widened to hold every mean.
ApiReply StandinApi::historyRecord(const ApiCall& call)
{
    using namespace history_chart;
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const int index = indexOf(call);
    const int dateType = int(call.integer(QStringLiteral("dateType"), 1, 4));
    const QDate end = call.day(QStringLiteral("endDate"));

    const IndexInfo& info = kIndexes[index - 1];
    const QString key = QString::fromLatin1(info.key);
    // The scale is built for the latest record's weight, not for each slot's own.
    const QList<BodyComposition::Stage> stages = BodyComposition::referenceStages(
        index, history_chart_shared::referenceInput(user, history_chart_shared::latestWeight(m_store, user.id),
                                                    call.now.toLocalTime().date()));

    QJsonArray points;
    // The axis starts from the scale's outer stages and grows to the floor or ceiling of any mean.
    // For example, stages 10..40 and a mean of 42.3 raise the top to 43.
    double lowest = stages.first().value;
    double highest = stages.last().value;
    const QList<history_chart_shared::DaySpan> spans = history_chart_shared::periodSlots(dateType, end);
    const QList<std::optional<double>> means = history_chart_shared::slotMeans(m_store, user.id, key, spans);
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const std::optional<double>& found = means[i];
        // A slot without records still gets a point, valued 0 and without valuecolor, so every
        // slot keeps its place on the x axis.
        const double mean = found.value_or(0);
        QJsonObject point{{QStringLiteral("value"), mean}, {QStringLiteral("date"), spans[i].first.toString(Qt::ISODate)}};
        if (found) {
            point.insert(QStringLiteral("valuecolor"), BodyComposition::judge(stages, mean).color);
            lowest = std::min(lowest, std::floor(mean));
            highest = std::max(highest, std::ceil(mean));
        }
        points.append(point);
    }
    // The scale widened to hold every value.
    QJsonArray axis;
    for (int i = 0; i < stages.size(); ++i) {
        const BodyComposition::Stage& stage = stages[i];
        // Only the first and last stages take the widened bounds; the inner stage values stay as
        // they are.
        const double value = i == 0 ? lowest : i == stages.size() - 1 ? highest : stage.value;
        QJsonObject entry{{QStringLiteral("value"), value}};
        if (stage.band) {
            entry.insert(QStringLiteral("valuecolor"), stage.band->color);
            entry.insert(QStringLiteral("valuetips"), stage.band->caption);
        }
        axis.append(entry);
    }
    return okReply(QJsonObject{{QStringLiteral("yaxisdata"), axis}, {QStringLiteral("xaxisdata"), points}});
}

namespace history_chart_shared {

// For an adult, or an index without childAbout, returns the shared text. Otherwise it fills in the
// height rounded to one decimal and the normal band's start and end, stages[1] and stages[2]. For
// example, a height of 152.34 becomes round(1523.4) / 10 = 152.3.
QString aboutOf(const IndexText& index, const BodyComposition::Input& reference)
{
    using namespace history_chart;
    const IndexInfo& info = kIndexes[index.index - 1];
    if (!info.childAbout || reference.age >= BodyComposition::kAdultAge)
        return index.about;
    const QList<BodyComposition::Stage> stages = BodyComposition::referenceStages(index.index, reference);
    return QString::fromUtf8(info.childAbout)
        .arg(QString::number(std::round(reference.heightCm * 10) / 10), QString::number(stages[1].value),
             QString::number(stages[2].value));
}

// Numbers the rows from 1 in kIndexes order, so position i holds index i + 1; childAbout is not
// carried over.
QList<IndexText> allIndexes()
{
    using namespace history_chart;
    QList<IndexText> indexes;
    for (int i = 0; i < int(std::size(kIndexes)); ++i)
        indexes.append({i + 1, QString::fromLatin1(kIndexes[i].key), QString::fromUtf8(kIndexes[i].name),
                        QString::fromUtf8(kIndexes[i].unit), QString::fromUtf8(kIndexes[i].about)});
    return indexes;
}

// Builds the list afresh and compares keys exactly and case-sensitively; an unknown key gives
// nullopt.
std::optional<IndexText> indexByKey(const QString& key)
{
    for (const IndexText& index : allIndexes()) {
        if (index.key == key)
            return index;
    }
    return std::nullopt;
}

// Reads pages of 100 until one comes back shorter. A total that is an exact multiple of 100 costs
// one more, empty page. The pages are then reversed to put the oldest first.
QList<StoredRecord> recordsOldestFirst(StandinStore& store, qint64 userId)
{
    QList<StoredRecord> records;
    int total = 0;
    for (int page = 1;; ++page) {
        const QList<StoredRecord> some = store.validRecords(userId, 100, page, &total);
        records += some;
        if (some.size() < 100)
            break;
    }
    std::reverse(records.begin(), records.end());
    return records;
}

QList<DaySpan> periodSlots(int dateType, const QDate& end)
{
    QList<DaySpan> slotList;
    switch (dateType) {
    // Week and month periods use one-day slots, 7 or 31 of them, the last being `end` itself.
    case 4:
    case 3: {
        const int count = dateType == 4 ? 7 : 31;
        for (int i = count - 1; i >= 0; --i)
            slotList.append({end.addDays(-i), end.addDays(-i)});
        break;
    }
    // Slot i runs from end - 7i - 6 to end - 7i. The last slot is `end` and the six days before
    // it, and the first begins 83 days before `end`.
    case 2:
        // Twelve weeks: the app steps a quarter back by 84 days.
        for (int i = 11; i >= 0; --i)
            slotList.append({end.addDays(-7 * i - 6), end.addDays(-7 * i)});
        break;
    // Also taken for any dateType outside 2..4. It gives twelve calendar months, the last being
    // end's month through its last day, even past `end`.
    default: {
        const QDate month(end.year(), end.month(), 1);
        for (int i = 11; i >= 0; --i) {
            const QDate first = month.addMonths(-i);
            slotList.append({first, first.addMonths(1).addDays(-1)});
        }
    }
    }
    return slotList;
}

// Keeps a record only if its creation time, in local time, falls on a day from `first` to `last`,
// whatever the store's query returned.
QList<StoredRecord> recordsWithin(StandinStore& store, qint64 userId, const QDate& first, const QDate& last)
{
    QList<StoredRecord> found;
    for (StoredRecord& record : store.validRecordsCreated(userId, first, last)) {
        const QDate on = record.created.toLocalTime().date();
        if (on >= first && on <= last)
            found.append(std::move(record));
    }
    return found;
}

// Reads one record from the first page. A missing weight member also reads as 0.
double latestWeight(StandinStore& store, qint64 userId)
{
    int total = 0;
    const QList<StoredRecord> latest = store.validRecords(userId, 1, 1, &total);
    return latest.isEmpty() ? 0 : latest.first().body.value(QStringLiteral("weight")).toDouble();
}

// Makes one store query from the first slot's first day to the last slot's last day and places
// each value by binary search. This needs the spans sorted and not overlapping, as periodSlots
// makes them.
QList<std::optional<double>> slotMeans(StandinStore& store, qint64 userId, const QString& key, const QList<DaySpan>& spans)
{
    QList<double> sums(spans.size(), 0);
    QList<int> counts(spans.size(), 0);
    if (!spans.isEmpty()) {
        for (const DayValue& value : store.validValuesCreated(userId, key, spans.first().first, spans.last().last)) {
            // The first slot that ends on that day or later.
            const auto slot = std::lower_bound(spans.begin(), spans.end(), value.day,
                                               [](const DaySpan& span, const QDate& day) { return span.last < day; });
            // A value in a gap between slots, or after the last one, is skipped.
            if (slot == spans.end() || value.day < slot->first)
                continue;
            const auto at = slot - spans.begin();
            sums[at] += value.value;
            ++counts[at];
        }
    }
    QList<std::optional<double>> means;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (counts[i] == 0)
            means.append(std::nullopt);
        else
            means.append(std::round(sums[i] / counts[i] * 10) / 10);
    }
    return means;
}

// Fills in defaults field by field. The weight is the given one, else the stored one, else 60. The
// height is the stored one, else 170. Male unless gender is 2. The age is at least 1 when a birth
// date is known, else 30.
BodyComposition::Input referenceInput(const Account& user, double weight, const QDate& today)
{
    BodyComposition::Input input;
    input.weightKg = weight > 0 ? weight : (user.weight > 0 ? user.weight : 60);
    input.heightCm = user.height > 0 ? user.height : 170;
    input.male = user.gender != 2;
    input.age = user.birthDate.isValid() ? std::max(1, ageOn(user.birthDate, today)) : 30;
    return input;
}

} // namespace history_chart_shared
