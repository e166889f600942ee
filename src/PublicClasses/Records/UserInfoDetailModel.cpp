/*
 * Fills a user profile from a backend JSON object and lists its fields for generic record code.
 * `fields()` turns the X-macro list into name/member pairs. Both parse overloads first run
 * `parseCommonFields`, which copies 18 keyed values through `TextValue::describe`. The overloads
 * differ only in how they read `coachremark` and in whether they set `m_user_isSelf`.
 */
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include "platform/TextValue.h"

#include <utility>

const std::vector<RecordField<UserInfoDetailModel>>& UserInfoDetailModel::fields()
{
    // A function-local static, so the list is built once, on the first call, in the list's
    // declared order. `#field` turns each row into its name, for example "user_id".
    static const std::vector<RecordField<UserInfoDetailModel>> list = {
#define BODYSCALE_FIELD_ENTRY(field, setter) {#field, &UserInfoDetailModel::m_##field},
        USER_INFO_DETAIL_MODEL_FIELDS(BODYSCALE_FIELD_ENTRY)
#undef BODYSCALE_FIELD_ENTRY
    };
    return list;
}

void UserInfoDetailModel::parseCommonFields(const QJsonObject& dict)
{
    // The JSON keys do not always match the field names; for example "height" fills
    // `m_user_stature` and "weightgoal" fills `m_user_weightObject`. The fields isSelf, coach_id,
    // telNumber, ismenstruation and remarkName are not in this table.
    static const std::pair<QString UserInfoDetailModel::*, const char*> keyed[] = {
        {&UserInfoDetailModel::m_user_id, "id"},
        {&UserInfoDetailModel::m_user_name, "username"},
        {&UserInfoDetailModel::m_user_birthDay, "birthdate"},
        {&UserInfoDetailModel::m_user_cycle, "cycle"},
        {&UserInfoDetailModel::m_user_gender, "gender"},
        {&UserInfoDetailModel::m_user_headImage, "headimg"},
        {&UserInfoDetailModel::m_user_stature, "height"},
        {&UserInfoDetailModel::m_user_weightInit, "weightinitial"},
        {&UserInfoDetailModel::m_user_lenArm, "lenarm"},
        {&UserInfoDetailModel::m_user_weight, "weight"},
        {&UserInfoDetailModel::m_user_lenBust, "lenbust"},
        {&UserInfoDetailModel::m_user_lenCalf, "lencalf"},
        {&UserInfoDetailModel::m_user_lenHip, "lenhip"},
        {&UserInfoDetailModel::m_user_lenThigh, "lenthigh"},
        {&UserInfoDetailModel::m_user_lenWaist, "lenwaist"},
        {&UserInfoDetailModel::m_user_userType, "usertype"},
        {&UserInfoDetailModel::m_user_weightObject, "weightgoal"},
        {&UserInfoDetailModel::m_user_phone, "phone"},
    };
    // `this->*member` writes through each pointer-to-member, so one loop fills all 18 fields in
    // table order.
    for (const auto& [member, key] : keyed)
        this->*member = TextValue::describe(dict, QLatin1String(key));
    // The profile's own flag is never taken from the dictionary.
    m_user_ismenstruation = QStringLiteral("0");
}

void UserInfoDetailModel::parseDataFromDataDict(const QJsonObject& dict)
{
    parseCommonFields(dict);
    const QJsonValue remark = dict.value(QLatin1String("coachremark"));
    // A missing key gives an empty, non-null remark. Only a key that is present is passed on to
    // `describe`.
    m_user_remarkName = remark.isUndefined() ? QStringLiteral("") : TextValue::describe(remark);
}

void UserInfoDetailModel::parseDataFromDataDict(const QJsonObject& dict, bool isSelf)
{
    parseCommonFields(dict);
    // `describe` gets the key even when `coachremark` is absent, so the result for a missing
    // remark is whatever `describe` returns for a missing key.
    m_user_remarkName = TextValue::describe(dict, QStringLiteral("coachremark"));
    // The flag is stored as text: "1" or "0".
    m_user_isSelf = isSelf ? QStringLiteral("1") : QStringLiteral("0");
}
