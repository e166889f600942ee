// A coach's guest weighing: the composition of a person without an account,
// kept apart from every account's records.
#include "BodyComposition.h"
#include "StandinApi.h"

namespace {
namespace guest_measure {

// What a scale can send and a person can be; a weight inside it that no
// person has is the composition's abnormal result (1420), not a refusal.
constexpr double kMaxScaleWeight = 300.0;
constexpr double kMinHeight = 50.0;
constexpr double kMaxHeight = 250.0;
constexpr int kMaxAge = 120;
// Values no scale sends but that are still numbers go to the composition.
constexpr double kAnyNumber = 1e9;

} // namespace guest_measure
} // namespace

ApiReply StandinApi::calculateGuestMeasurement(const ApiCall& call)
{
    using namespace guest_measure;
    if (auto refused = refuseUnlessCoach(call))
        return *refused;

    // Every field is checked before anything is computed or kept.
    BodyComposition::Input input;
    static const char* const impedanceKeys[] = {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"};
    for (int i = 0; i < 10; ++i)
        input.impedances[size_t(i)] = call.number(QString::fromLatin1(impedanceKeys[i]), -kAnyNumber, kAnyNumber);
    input.heightCm = call.number(QStringLiteral("Height"), kMinHeight, kMaxHeight);
    input.weightKg = call.number(QStringLiteral("Weight"), 0.0, kMaxScaleWeight);
    if (input.weightKg <= 0.0)
        throw ParameterError{QStringLiteral("Weight"), false};
    const int gender = int(call.integer(QStringLiteral("Gender"), 1, 2));
    const QDate birthDate = call.day(QStringLiteral("Birthdate"));
    const int age = ageOn(birthDate, call.now.toLocalTime().date());
    if (birthDate > call.now.toLocalTime().date() || age < 0 || age > kMaxAge)
        throw ParameterError{QStringLiteral("Birthdate"), false};
    input.male = gender == 1;
    input.age = age;

    const BodyComposition::Result result = BodyComposition::compute(input);
    QJsonObject body = BodyComposition::toRecord(result, input);
    body.insert(QStringLiteral("gender"), gender);
    body.insert(QStringLiteral("height"), input.heightCm);
    // An abnormal record waits for the coach to keep it (/User/UpdateRecordStatus).
    const qint64 id = m_store.addGuestRecord(call.accountId, call.now.toLocalTime(), !result.abnormal, body);
    const std::optional<StoredRecord> stored = id != 0 ? m_store.guestRecord(call.accountId, id) : std::nullopt;
    if (!stored)
        return failReply(ErrorCode::StoreFailed, QStringLiteral("上传数据失败，请稍候再试！"));
    if (result.abnormal)
        return failReply(ErrorCode::Abnormal, recordAnswer(*stored));
    return okReply(recordAnswer(*stored));
}
