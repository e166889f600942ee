#include "PublicClasses/Records/UserBodyTestInfoModel.h"

#include "platform/TextValue.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct KeyedField {
    QString UserBodyTestInfoModel::*member;
    const char* key;
    bool judgement;
};

bool isJudgementKey(const char* key)
{
    return QByteArray(key).endsWith("_con");
}

} // namespace

const std::vector<RecordField<UserBodyTestInfoModel>>& UserBodyTestInfoModel::fields()
{
    static const std::vector<RecordField<UserBodyTestInfoModel>> list = {
#define BODYSCALE_FIELD_ENTRY(field, setter, key) {#field, &UserBodyTestInfoModel::m_##field},
        USER_BODY_TEST_INFO_MODEL_FIELDS(BODYSCALE_FIELD_ENTRY)
#undef BODYSCALE_FIELD_ENTRY
    };
    return list;
}

void UserBodyTestInfoModel::parseDataFromDataDict(const QJsonObject& dict)
{
    static const KeyedField keyed[] = {
#define BODYSCALE_FIELD_KEY(field, setter, key) {&UserBodyTestInfoModel::m_##field, key, isJudgementKey(key)},
        USER_BODY_TEST_INFO_MODEL_FIELDS(BODYSCALE_FIELD_KEY)
#undef BODYSCALE_FIELD_KEY
    };

    // `weight_con` decides for all twelve judgements: as an object (a fresh
    // backend answer) each becomes the JSON text of its own value; otherwise
    // (texts made earlier, or missing) each is taken as its "%@" text.
    const bool judgementsAreObjects = dict.value(QLatin1String("weight_con")).isObject();

    for (const KeyedField& field : keyed) {
        const QJsonValue value = dict.value(QLatin1String(field.key));
        if (!field.judgement || !judgementsAreObjects) {
            this->*field.member = TextValue::describe(value);
        } else if (value.isUndefined()) {
            this->*field.member = QString();
        } else if (value.isObject()) {
            this->*field.member = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        } else if (value.isArray()) {
            this->*field.member = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        } else {
            // A lone text or number has no JSON-object form; keep its text.
            this->*field.member = TextValue::describe(value);
        }
    }
}
