/*
 * Declares a user's profile as 23 text fields generated from a two-column X-macro list (field,
 * setter) with no backend key column. The list expands into a getter and a setter per field and
 * into `m_<field>` members in the same order. The `.cpp` file turns the same list into the
 * `fields()` table. Parsing is split into a private common step and two public overloads, so both
 * overloads share the keyed copying and differ only in the remark and self flag.
 */
#pragma once

#include "PublicClasses/Records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <vector>

// X(field, setter): the 23 fields in declared order.
#define USER_INFO_DETAIL_MODEL_FIELDS(X)                                                                     \
    X(user_id, setUser_id)                                                                                   \
    X(user_name, setUser_name)                                                                               \
    X(user_birthDay, setUser_birthDay)                                                                       \
    X(user_cycle, setUser_cycle)                                                                             \
    X(user_gender, setUser_gender)                                                                           \
    X(user_headImage, setUser_headImage)                                                                     \
    X(user_stature, setUser_stature)                                                                         \
    X(user_weightInit, setUser_weightInit)                                                                   \
    X(user_lenArm, setUser_lenArm)                                                                           \
    X(user_weight, setUser_weight)                                                                           \
    X(user_lenBust, setUser_lenBust)                                                                         \
    X(user_lenCalf, setUser_lenCalf)                                                                         \
    X(user_lenHip, setUser_lenHip)                                                                           \
    X(user_lenThigh, setUser_lenThigh)                                                                       \
    X(user_lenWaist, setUser_lenWaist)                                                                       \
    X(user_userType, setUser_userType)                                                                       \
    X(user_weightObject, setUser_weightObject)                                                               \
    X(user_isSelf, setUser_isSelf)                                                                           \
    X(user_coach_id, setUser_coach_id)                                                                       \
    X(user_telNumber, setUser_telNumber)                                                                     \
    X(user_ismenstruation, setUser_ismenstruation)                                                           \
    X(user_phone, setUser_phone)                                                                             \
    X(user_remarkName, setUser_remarkName)

// The profile of one user (the account, a family member, a client or the
// guest "0"). Every field is text; a null text is an unset field.
class UserInfoDetailModel {
public:
// The getter returns a const reference into the record. The setter replaces the stored text, and
// the record does no checks.
#define BODYSCALE_FIELD_ACCESSORS(field, setter)                                                            \
    const QString& field() const { return m_##field; }                                                       \
    void setter(const QString& value) { m_##field = value; }
    // Expands to 46 inline members, a getter and a setter for each of the 23 rows.
    USER_INFO_DETAIL_MODEL_FIELDS(BODYSCALE_FIELD_ACCESSORS)
#undef BODYSCALE_FIELD_ACCESSORS

    static const std::vector<RecordField<UserInfoDetailModel>>& fields();

    // For any user but the logged-in account: no `coachremark` gives an empty remark.
    void parseDataFromDataDict(const QJsonObject& dict);
    // For the logged-in account: `user_isSelf` from the flag; the remark is
    // the text of `coachremark` in every case.
    void parseDataFromDataDict(const QJsonObject& dict, bool isSelf);

    // Defaulted memberwise comparison of the 23 QStrings in list order. A null field and an empty
    // field compare equal here.
    bool operator==(const UserInfoDetailModel&) const = default;

private:
    // Shared first step of both overloads. It also resets `m_user_ismenstruation` to "0" whatever
    // the dictionary holds.
    void parseCommonFields(const QJsonObject& dict);

// The member order follows the list, so `fields()`, the accessors and the comparison stay in step
// when a row is added.
#define BODYSCALE_FIELD_MEMBER(field, setter) QString m_##field;
    USER_INFO_DETAIL_MODEL_FIELDS(BODYSCALE_FIELD_MEMBER)
#undef BODYSCALE_FIELD_MEMBER
};
