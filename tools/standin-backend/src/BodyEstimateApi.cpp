// The written estimate of a coach's guest weighing: one text per index from
// the record's values and the reference bands, and the weight stages.
#include "BodyComposition.h"
#include "HistoryChartShared.h"
#include "ShapingPlan.h"
#include "StandinApi.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
namespace body_estimate {

// "y-m-d" with or without leading zeros, optionally followed by "T" and a
// time (a stored birthday is sent back as it was stored).
QDate birthDateOf(const ApiCall& call)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(T[0-9:.]*Z?)?$"));
    const QRegularExpressionMatch match = form.match(call.text(QStringLiteral("Birthdate")));
    const QDate date = match.hasMatch()
                           ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
                           : QDate();
    const int age = ageOn(date, call.now.toLocalTime().date());
    if (!date.isValid() || age < 0 || age > 120)
        throw ParameterError{QStringLiteral("Birthdate"), false};
    return date;
}

QString number(double value)
{
    return QString::number(std::round(value * 10) / 10);
}

// "偏低 低于a；标准 a～b；偏高 b以上", the first boundary being a margin.
QString bandsText(const QList<BodyComposition::Stage>& stages, const QString& unit)
{
    QStringList bands;
    const qsizetype count = stages.size() - 1;
    for (qsizetype i = 0; i < count; ++i) {
        if (!stages[i].band)
            continue;
        QString range;
        if (i == 0 && count > 1)
            range = QStringLiteral("低于%1%2").arg(number(stages[1].value), unit);
        else if (i == count - 1)
            range = QStringLiteral("%1%2以上").arg(number(stages[i].value), unit);
        else
            range = QStringLiteral("%1～%2%3").arg(number(stages[i].value), number(stages[i + 1].value), unit);
        bands.append(stages[i].band->caption + QLatin1Char(' ') + range);
    }
    return bands.join(QStringLiteral("；"));
}

// A heading in the judgement's colour, then the value, the bands and what
// the index is, each after "<br />".
QString indexText(const history_chart_shared::IndexText& index, const StoredRecord& record,
                  const BodyComposition::Input& reference)
{
    const QList<BodyComposition::Stage> stages = BodyComposition::referenceStages(index.index, reference);
    const double value = record.body.value(index.key).toDouble();
    BodyComposition::Judgement judgement;
    const QJsonObject stored = record.body.value(index.key + QStringLiteral("_con")).toObject();
    judgement.caption = stored.value(QStringLiteral("caption")).toString();
    judgement.color = stored.value(QStringLiteral("color")).toString();
    if (judgement.caption.isEmpty() || judgement.color.isEmpty())
        judgement = BodyComposition::judge(stages, value);
    QStringList segments{
        QStringLiteral("<font color=\"#%1\">%2：%3</font>").arg(judgement.color, index.name, judgement.caption),
        QStringLiteral("您的%1为%2%3。").arg(index.name, number(value), index.unit),
    };
    if (!stages.isEmpty())
        segments.append(QStringLiteral("参考范围：%1").arg(bandsText(stages, index.unit)));
    segments.append(history_chart_shared::aboutOf(index, reference));
    return segments.join(QStringLiteral("<br />"));
}

} // namespace body_estimate
} // namespace

ApiReply StandinApi::bodyEstimate(const ApiCall& call)
{
    using namespace body_estimate;
    if (auto refused = refuseUnlessCoach(call))
        return *refused;
    const qint64 recordId = call.integer(QStringLiteral("MeasureRecordId"), 1, INT64_MAX);
    const double height = call.number(QStringLiteral("Height"), 50, 250);
    const int sex = int(call.integer(QStringLiteral("Sex"), 1, 2));
    const QDate birthDate = birthDateOf(call);
    const std::optional<StoredRecord> record = m_store.guestRecord(call.accountId, recordId);
    if (!record)
        return failReply(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"));

    BodyComposition::Input reference;
    reference.weightKg = record->body.value(QStringLiteral("weight")).toDouble();
    reference.heightCm = height;
    reference.male = sex == 1;
    reference.age = std::max(1, ageOn(birthDate, call.now.toLocalTime().date()));

    QJsonObject data;
    for (const history_chart_shared::IndexText& index : history_chart_shared::allIndexes())
        data.insert(index.key, indexText(index, *record, reference));
    // The guest has no target: the nearest weight of the standard band (its
    // high end starts the high band).
    const BodyComposition::WeightBand normal = BodyComposition::normalWeightBand(height, reference.age);
    ShapingPlan::Input plan;
    plan.heightCm = height;
    plan.male = reference.male;
    plan.age = reference.age;
    plan.weightKg = reference.weightKg;
    plan.goalKg = std::round(std::clamp(reference.weightKg, normal.low, normal.high - 0.1) * 10) / 10;
    data.insert(QStringLiteral("shapingweight"), ShapingPlan::compute(plan).value(QStringLiteral("shapingweight")));
    return okReply(data);
}
