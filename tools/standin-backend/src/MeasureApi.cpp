// Measurements: upload with the body composition, records and the shaping
// plan.
#include "BodyComposition.h"
#include "ShapingPlan.h"
#include "StandinApi.h"

#include <QJsonArray>

namespace {

// Values no scale sends but that are still numbers go to the composition,
// which calls them abnormal; this only keeps out what is not a number.
constexpr double kAnyNumber = 1e9;

// The defaults are ten items a page and the first page.
struct Page {
    int size = 10;
    int number = 1;
};

Page pageOf(const ApiCall& call)
{
    // The page size is held to 1..100 and the page number to 1..1000000, so pageAnswer never
    // divides by zero.
    return {int(call.integer(QStringLiteral("pagesize"), 1, 100)),
            int(call.integer(QStringLiteral("currentpage"), 1, 1000000))};
}

QJsonObject pageAnswer(const QJsonArray& items, int total, const Page& page)
{
    // The total is given under two keys. totalpage rounds up: 25 items at 10 a page give (25 + 9)
    // / 10 = 3, and 0 items give 0 pages.
    return QJsonObject{{QStringLiteral("items"), items},
                       {QStringLiteral("total"), total},
                       {QStringLiteral("totalcount"), total},
                       {QStringLiteral("totalpage"), (total + page.size - 1) / page.size},
                       {QStringLiteral("currentpage"), page.number},
                       {QStringLiteral("pagesize"), page.size}};
}

} // namespace

ApiReply StandinApi::uploadMeasurement(const ApiCall& call)
{
    Account user;
    // checkViewedUser decides whether the caller may see this user and fills user; any refusal is
    // returned unchanged.
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    BodyComposition::Input input;
    // The weight and the ten impedances are read before the profile is checked, so their range
    // checks come first.
    input.weightKg = call.number(QStringLiteral("Weight"), -kAnyNumber, kAnyNumber);
    static const char* const impedanceKeys[] = {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"};
    // Impedances are filled in the order of impedanceKeys, the same index for key and slot.
    for (int i = 0; i < 10; ++i)
        input.impedances[size_t(i)] = call.number(QString::fromLatin1(impedanceKeys[i]), -kAnyNumber, kAnyNumber);
    // The composition needs a valid birth date, a positive height, and gender 1 (male) or 2;
    // otherwise nothing is stored.
    if (!user.birthDate.isValid() || user.height <= 0 || (user.gender != 1 && user.gender != 2))
        return failReply(ErrorCode::NoProfile, QStringLiteral("请先完善个人资料！"));
    input.heightCm = user.height;
    input.male = user.gender == 1;
    // Age is taken on today's date in local time.
    input.age = ageOn(user.birthDate, call.now.toLocalTime().date());

    const BodyComposition::Result result = BodyComposition::compute(input);
    QJsonObject body = BodyComposition::toRecord(result, input);
    body.insert(QStringLiteral("gender"), user.gender);
    body.insert(QStringLiteral("height"), user.height);
    // An abnormal record waits for the user to keep it (/User/UpdateRecordStatus).
    const qint64 id = m_store.addRecord(user.id, call.now.toLocalTime(), !result.abnormal, body);
    // An id of 0 means the store failed. The record is read back, so the answer shows what was
    // actually stored.
    const std::optional<StoredRecord> stored = id != 0 ? m_store.record(id) : std::nullopt;
    if (!stored)
        return failReply(ErrorCode::StoreFailed, QStringLiteral("上传数据失败，请稍候再试！"));
    // An abnormal result is still stored and answered with its record, but as a failure with
    // ErrorCode::Abnormal. The account's weight is left as it was.
    if (result.abnormal)
        return failReply(ErrorCode::Abnormal, recordAnswer(*stored));
    // Only a normal weighing updates the account's current weight.
    m_store.setWeight(user.id, result.weight);
    return okReply(recordAnswer(*stored));
}

// Keeps (isValid 1) or deletes (isValid 0) records, and marks a menstrual
// period. Every record is checked before any is changed.
ApiReply StandinApi::updateRecordStatus(const ApiCall& call)
{
    const QStringList ids = call.texts(QStringLiteral("recordId"));
    if (ids.isEmpty())
        throw ParameterError{QStringLiteral("recordId"), true};
    const bool valid = call.integer(QStringLiteral("isValid"), 0, 1) == 1;
    std::optional<bool> menstruation;
    // isMenstruation is optional; when it is absent, menstruation stays empty and is passed on
    // that way.
    if (!call.optionalText(QStringLiteral("isMenstruation")).isNull())
        menstruation = call.integer(QStringLiteral("isMenstruation"), 0, 1) == 1;

    QList<StoredRecord> records;
    bool accountRecords = false;
    // This first pass validates every id and gathers the records. Any failure returns before
    // anything is changed, so a list is applied in full or not at all.
    for (const QString& text : ids) {
        bool isNumber = false;
        // Surrounding spaces are trimmed: " 12 " means id 12, while "12a" is a parameter error.
        const qint64 id = text.trimmed().toLongLong(&isNumber);
        if (!isNumber)
            throw ParameterError{QStringLiteral("recordId"), false};
        std::optional<StoredRecord> record = m_store.record(id);
        if (!record)
            return failReply(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"));
        // A userId of 0 marks a guest record. It is fetched again through the caller's account,
        // and only a guest record that this caller owns is found.
        if (record->userId == 0) {
            // A guest weighing of no account: only the coach who weighed the guest.
            record = m_store.guestRecord(call.accountId, id);
            if (!record)
                return failReply(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"));
        } else {
            if (auto refused = checkViewedUser(call, record->userId, nullptr))
                return *refused;
            // A member's weighing is kept from the shared phone; only its own account deletes it.
            if (!valid) {
                if (auto refused = refuseUnlessOwn(call, record->userId, QStringLiteral("只能删除自己的记录！")))
                    return *refused;
            }
            accountRecords = true;
        }
        records.append(*record);
    }
    // This second pass applies the status, and the menstruation mark if one was given, to each
    // record.
    for (const StoredRecord& record : records)
        m_store.setRecordStatus(record.id, valid, menstruation);
    // After account records are kept, the caller's account weight is set from the weight in its
    // latest valid record.
    if (valid && accountRecords) {
        if (const std::optional<StoredRecord> latest = m_store.latestValidRecord(call.accountId))
            m_store.setWeight(call.accountId, latest->body.value(QStringLiteral("weight")).toDouble());
    }
    // A guest record kept is named by its id for the guest screens after it.
    if (valid && records.size() == 1 && records.first().userId == 0)
        return okReply(QJsonObject{{QStringLiteral("id"), records.first().id}});
    return okReply(QStringLiteral("操作成功"));
}

ApiReply StandinApi::lastRecord(const ApiCall& call)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const std::optional<StoredRecord> latest = m_store.latestValidRecord(user.id);
    return okReply(latest ? QJsonValue(recordAnswer(*latest)) : QJsonValue(QJsonValue::Null));
}

ApiReply StandinApi::recordById(const ApiCall& call)
{
    // The record is looked up before the viewing check, so an unknown id gives NoSuchRecord.
    const std::optional<StoredRecord> record = m_store.record(call.integer(QStringLiteral("id"), 1, INT64_MAX));
    if (!record)
        return failReply(ErrorCode::NoSuchRecord, QStringLiteral("记录不存在！"));
    if (auto refused = checkViewedUser(call, record->userId, nullptr))
        return *refused;
    return okReply(recordAnswer(*record));
}

ApiReply StandinApi::recordPage(const ApiCall& call)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const Page page = pageOf(call);
    int total = 0;
    QJsonArray items;
    // The store returns one page of valid records and reports the full count through total.
    for (const StoredRecord& record : m_store.validRecords(user.id, page.size, page.number, &total))
        items.append(recordAnswer(record));
    return okReply(pageAnswer(items, total, page));
}

ApiReply StandinApi::girthPage(const ApiCall& call)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const Page page = pageOf(call);
    int total = 0;
    QJsonArray items;
    for (const GirthRecord& record : m_store.validGirthRecords(user.id, page.size, page.number, &total))
        items.append(girthAnswer(record));
    return okReply(pageAnswer(items, total, page));
}

ApiReply StandinApi::shapingProgram(const ApiCall& call)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    ShapingPlan::Input input;
    input.heightCm = user.height;
    // Here any gender other than 2 counts as male, unlike uploadMeasurement, which requires 1 or
    // 2.
    input.male = user.gender != 2;
    input.age = ageOn(user.birthDate, call.now.toLocalTime().date());
    const std::optional<StoredRecord> latest = m_store.latestValidRecord(user.id);
    // The weight comes from the latest kept record, or from the account's stored weight when there
    // is none.
    input.weightKg = latest ? latest->body.value(QStringLiteral("weight")).toDouble() : user.weight;
    input.goalKg = user.weightGoal;
    input.cycleWeeks = user.cycle;
    // Only the height is checked, after the input is built; zero or less means no profile.
    if (input.heightCm <= 0)
        return failReply(ErrorCode::NoProfile, QStringLiteral("请先完善个人资料！"));
    return okReply(ShapingPlan::compute(input));
}

ApiReply StandinApi::changeWeightSetting(const ApiCall& call)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return *refused;
    const double initial = call.number(QStringLiteral("weightinitial"), 0, 300);
    const double goal = call.number(QStringLiteral("weightgoal"), 0, 300);
    // This value is read only so that a number outside 0..300 is refused; it is not stored.
    call.number(QStringLiteral("weight"), 0, 300); // the app's current weight; the records keep it
    const int cycle = int(call.integer(QStringLiteral("cycle"), 0, 1000));
    // A false return from setGoal is answered as StoreFailed.
    if (!m_store.setGoal(user.id, initial, goal, cycle))
        return failReply(ErrorCode::StoreFailed, QStringLiteral("修改失败，请稍候再试！"));
    return okReply(QStringLiteral("修改成功"));
}
