/*
 * Declares the record for one body-composition test as 32 text fields. It uses a single X-macro
 * list and expands it twice: once into a const getter and a setter per field, and once into a
 * QString member `m_<field>`, so the members follow the list's order. Each row's third column
 * pairs a field with a backend key, but neither expansion here uses it. The defaulted `==`
 * compares the members one by one in that order. `fields()` and the JSON parse are declared here
 * and defined elsewhere.
 */
#pragma once

#include "PublicClasses/Records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <vector>

// X(field, setter, backend key): the 32 fields in declared order.
#define USER_BODY_TEST_INFO_MODEL_FIELDS(X)                                                                  \
    X(user_basalmetabolismrate, setUser_basalmetabolismrate, "basalmetabolicrate")                           \
    X(user_bmi, setUser_bmi, "bmi")                                                                          \
    X(user_bodyfat, setUser_bodyfat, "bodyfat")                                                              \
    X(user_bodyfatrate, setUser_bodyfatrate, "bodyfatrate")                                                  \
    X(user_bonemass, setUser_bonemass, "bonemass")                                                           \
    X(user_fatfreemass, setUser_fatfreemass, "fatfreemass")                                                  \
    X(user_id, setUser_id, "userid")                                                                         \
    X(user_musclemass, setUser_musclemass, "musclemass")                                                     \
    X(user_physicalage, setUser_physicalage, "physicalage")                                                  \
    X(user_testid, setUser_testid, "id")                                                                     \
    X(user_testTime, setUser_testTime, "created")                                                            \
    X(user_visceralfatindex, setUser_visceralfatindex, "visceralfatindex")                                   \
    X(user_watercontent, setUser_watercontent, "watercontent")                                               \
    X(user_watercontentrate, setUser_watercontentrate, "watercontentrate")                                   \
    X(user_weight, setUser_weight, "weight")                                                                 \
    X(user_basalmetabolismrate_con, setUser_basalmetabolismrate_con, "basalmetabolicrate_con")               \
    X(user_bmi_con, setUser_bmi_con, "bmi_con")                                                              \
    X(user_bodyfat_con, setUser_bodyfat_con, "bodyfat_con")                                                  \
    X(user_bodyfatrate_con, setUser_bodyfatrate_con, "bodyfatrate_con")                                      \
    X(user_bonemass_con, setUser_bonemass_con, "bonemass_con")                                               \
    X(user_fatfreemass_con, setUser_fatfreemass_con, "fatfreemass_con")                                      \
    X(user_musclemass_con, setUser_musclemass_con, "musclemass_con")                                         \
    X(user_physicalage_con, setUser_physicalage_con, "physicalage_con")                                      \
    X(user_visceralfatindex_con, setUser_visceralfatindex_con, "visceralfatindex_con")                       \
    X(user_watercontent_con, setUser_watercontent_con, "watercontent_con")                                   \
    X(user_watercontentrate_con, setUser_watercontentrate_con, "watercontentrate_con")                       \
    X(user_weight_con, setUser_weight_con, "weight_con")                                                     \
    X(user_bodytype, setUser_bodytype, "bodytype")                                                           \
    X(user_bodytypedescription, setUser_bodytypedescription, "bodytypedescription")                          \
    X(user_gender, setUser_gender, "gender")                                                                 \
    X(user_ismenstruation, setUser_ismenstruation, "ismenstruation")                                         \
    X(user_height, setUser_height, "height")

// One body-composition result. Every field is text. The twelve `_con` fields
// hold the backend's judgement of an index as JSON text ({caption, color}).
class UserBodyTestInfoModel {
public:
// The key argument is accepted but ignored, so one list serves macros with and without keys. The
// getter returns a reference into the record; it stays valid only while the record lives and is
// not reassigned.
#define BODYSCALE_FIELD_ACCESSORS(field, setter, key)                                                       \
    const QString& field() const { return m_##field; }                                                       \
    void setter(const QString& value) { m_##field = value; }
    // Expands to 64 inline members: a getter and a setter for each of the 32 rows, for example
    // `user_bmi()` and `setUser_bmi(...)` backed by `m_user_bmi`.
    USER_BODY_TEST_INFO_MODEL_FIELDS(BODYSCALE_FIELD_ACCESSORS)
#undef BODYSCALE_FIELD_ACCESSORS

    static const std::vector<RecordField<UserBodyTestInfoModel>>& fields();

    void parseDataFromDataDict(const QJsonObject& dict);

    // Every member is a QString, so the defaulted comparison is true only when all 32 texts match.
    // QString's `==` treats a null string and an empty string as equal, so this comparison cannot
    // tell an unset field from an empty one.
    bool operator==(const UserBodyTestInfoModel&) const = default;

private:
// The member macro also ignores the key. Adding a row to the list adds a field, its accessors and
// its place in the comparison all at once.
#define BODYSCALE_FIELD_MEMBER(field, setter, key) QString m_##field;
    USER_BODY_TEST_INFO_MODEL_FIELDS(BODYSCALE_FIELD_MEMBER)
#undef BODYSCALE_FIELD_MEMBER
};
