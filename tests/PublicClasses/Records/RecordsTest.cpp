/*
 * Tests the record models that turn backend JSON dictionaries into text fields. dictFrom parses
 * literal JSON, and textsOf reads every field a record lists through fields() by its member
 * pointer, so each case checks only the fields it names. The profile cases cover the plain parse
 * and the form that takes a self flag. The body-test cases cover judgement objects. BaseModel's
 * generic fill is checked through a small property-only record, including a fill started on a
 * worker thread that lands only once the event loop runs.
 */
#include "PublicClasses/Records/BaseModel.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

#include <thread>

#include <gtest/gtest.h>

#include <map>

namespace {

QJsonObject dictFrom(const char* json)
{
    // Invalid or non-object JSON yields an empty object, so a malformed case reads as a missing
    // dictionary rather than failing here.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

template <typename Record>
std::map<std::string, QString> textsOf(const Record& record)
{
    std::map<std::string, QString> texts;
    for (const auto& field : Record::fields())
        texts[field.name] = record.*(field.member);
    return texts;
}

// A default QString is null; an expectation of kUnset demands a field that the parse never wrote,
// which differs from "" only by isNull.
const QString kUnset;

// Plain calls the one-argument parse, while Self and NotSelf call the two-argument form with true
// or false.
enum class Parse { Plain, Self, NotSelf };

struct ProfileCase {
    const char* what;
    const char* json;
    Parse parse;
    std::map<std::string, QString> expected;
};

} // namespace

TEST(UserInfoDetailModel, parsesBackendDictionariesToTheirTexts)
{
    // The cases use three marker texts: "(null)" for a missing key, "<null>" for a JSON null, and
    // kUnset for fields that no key fills. A missing remark differs by form, giving "" in the
    // plain form but "(null)" in the self form.
    const ProfileCase cases[] = {
        {"numbers, null, extra menstruation flag, no remark (plain)",
         R"({"id":1024,"username":"小王","birthdate":"1990-05-01T00:00:00","gender":2,"headimg":null,
             "height":165,"weight":55.5,"weightgoal":50,"usertype":"0","ismenstruation":"1","phone":"13800000000"})",
         Parse::Plain,
         {{"user_id", "1024"}, {"user_name", "小王"}, {"user_birthDay", "1990-05-01T00:00:00"},
          {"user_gender", "2"}, {"user_headImage", "<null>"}, {"user_stature", "165"}, {"user_weight", "55.5"},
          {"user_weightObject", "50"}, {"user_userType", "0"}, {"user_phone", "13800000000"},
          {"user_ismenstruation", "0"}, {"user_remarkName", ""}, {"user_cycle", "(null)"},
          {"user_lenArm", "(null)"}, {"user_isSelf", kUnset}, {"user_coach_id", kUnset}, {"user_telNumber", kUnset}}},
        {"no remark (self form) gives (null)", R"({"id":"7","usertype":1})", Parse::Self,
         {{"user_id", "7"}, {"user_userType", "1"}, {"user_remarkName", "(null)"}, {"user_isSelf", "1"}}},
        {"remark present, flag off", R"({"id":"8","coachremark":"老客户"})", Parse::NotSelf,
         {{"user_remarkName", "老客户"}, {"user_isSelf", "0"}}},
        {"null remark (plain form) is a value", R"({"coachremark":null})", Parse::Plain,
         {{"user_remarkName", "<null>"}}},
        {"missing dictionary (plain)", "{}", Parse::Plain,
         {{"user_id", "(null)"}, {"user_name", "(null)"}, {"user_phone", "(null)"}, {"user_remarkName", ""},
          {"user_ismenstruation", "0"}, {"user_isSelf", kUnset}}},
        {"missing dictionary (self form)", "{}", Parse::Self,
         {{"user_id", "(null)"}, {"user_remarkName", "(null)"}, {"user_ismenstruation", "0"}, {"user_isSelf", "1"}}},
    };
    for (const ProfileCase& c : cases) {
        UserInfoDetailModel model;
        if (c.parse == Parse::Plain)
            model.parseDataFromDataDict(dictFrom(c.json));
        else
            model.parseDataFromDataDict(dictFrom(c.json), c.parse == Parse::Self);
        const auto texts = textsOf(model);
        for (const auto& [field, text] : c.expected) {
            EXPECT_EQ(texts.at(field), text) << c.what << ": " << field;
            // EXPECT_EQ treats null and empty QStrings as equal, so this second check is what
            // separates kUnset from "".
            EXPECT_EQ(texts.at(field).isNull(), text.isNull()) << c.what << ": " << field;
        }
    }
}

TEST(UserInfoDetailModel, parsingLeavesTheUnkeyedFieldsAsTheyWere)
{
    UserInfoDetailModel model;
    // These two fields have no key in the profile dictionary, so a parse must leave them exactly
    // as set.
    model.setUser_isSelf(QStringLiteral("1"));
    model.setUser_telNumber(QStringLiteral("13900000000"));
    model.parseDataFromDataDict(dictFrom(R"({"id":"5"})"));
    EXPECT_EQ(model.user_isSelf(), QStringLiteral("1"));
    EXPECT_EQ(model.user_telNumber(), QStringLiteral("13900000000"));
}

TEST(UserBodyTestInfoModel, judgementObjectsBecomeJsonTextsWhenWeightJudgementIsAnObject)
{
    UserBodyTestInfoModel model;
    // Because weight_con is a JSON object, each object-valued judgement is stored as compact JSON
    // text, while a judgement given as a string stays that string.
    model.parseDataFromDataDict(dictFrom(R"({
        "userid":1024, "id":88, "created":"2026-12-01T08:00:00", "weight":65.5, "bmi":22.1,
        "basalmetabolicrate":1500, "bodytype":5, "ismenstruation":false, "height":170,
        "weight_con":{"caption":"标准","color":"#00ff00"},
        "basalmetabolicrate_con":{"caption":"偏低","color":"#ff0000"},
        "bodyfat_con":"text stays text"})"));

    EXPECT_EQ(model.user_id(), QStringLiteral("1024"));
    EXPECT_EQ(model.user_testid(), QStringLiteral("88"));
    EXPECT_EQ(model.user_testTime(), QStringLiteral("2026-12-01T08:00:00"));
    EXPECT_EQ(model.user_weight(), QStringLiteral("65.5"));
    EXPECT_EQ(model.user_basalmetabolismrate(), QStringLiteral("1500"));
    EXPECT_EQ(model.user_ismenstruation(), QStringLiteral("0"));
    EXPECT_EQ(model.user_gender(), QStringLiteral("(null)"));

    const QJsonObject weightCon = QJsonDocument::fromJson(model.user_weight_con().toUtf8()).object();
    EXPECT_EQ(weightCon.value(QStringLiteral("caption")).toString(), QStringLiteral("标准"));
    EXPECT_EQ(weightCon.value(QStringLiteral("color")).toString(), QStringLiteral("#00ff00"));
    EXPECT_FALSE(model.user_weight_con().contains(QLatin1Char('\n')));
    const QJsonObject bmrCon = QJsonDocument::fromJson(model.user_basalmetabolismrate_con().toUtf8()).object();
    EXPECT_EQ(bmrCon.value(QStringLiteral("caption")).toString(), QStringLiteral("偏低"));
    // Missing judgements stay unset, not "(null)".
    EXPECT_TRUE(model.user_bmi_con().isNull());
    EXPECT_EQ(model.user_bodyfat_con(), QStringLiteral("text stays text"));

    // A record rebuilt from stored texts keeps the judgement texts unchanged.
    const QJsonObject stored{{QStringLiteral("weight_con"), model.user_weight_con()},
                             {QStringLiteral("basalmetabolicrate_con"), model.user_basalmetabolismrate_con()}};
    // Feeding the stored texts back as plain strings must leave them unchanged, so a record can be
    // rebuilt from its saved fields.
    UserBodyTestInfoModel again;
    again.parseDataFromDataDict(stored);
    EXPECT_EQ(again.user_weight_con(), model.user_weight_con());
    EXPECT_EQ(again.user_basalmetabolismrate_con(), model.user_basalmetabolismrate_con());
}

TEST(UserBodyTestInfoModel, withoutAWeightJudgementEachJudgementIsItsOwnText)
{
    UserBodyTestInfoModel model;
    // With no weight_con key, an object judgement is not turned into JSON: bmi_con holds a
    // description text, the JSON null gives "<null>", and absent keys give "(null)".
    model.parseDataFromDataDict(dictFrom(R"({"bmi_con":{"caption":"偏高","color":"#f00"},"bodyfat_con":null})"));
    EXPECT_EQ(model.user_weight_con(), QStringLiteral("(null)"));
    EXPECT_EQ(model.user_bodyfat_con(), QStringLiteral("<null>"));
    EXPECT_EQ(model.user_musclemass_con(), QStringLiteral("(null)"));
    // The object's description, which is not JSON.
    EXPECT_TRUE(model.user_bmi_con().contains(QStringLiteral("caption")));
    EXPECT_TRUE(QJsonDocument::fromJson(model.user_bmi_con().toUtf8()).isNull());

    // An empty dictionary sets every listed field to "(null)", unlike the object case above, where
    // missing judgements stayed null.
    UserBodyTestInfoModel empty;
    empty.parseDataFromDataDict(QJsonObject());
    for (const auto& field : UserBodyTestInfoModel::fields())
        EXPECT_EQ(empty.*(field.member), QStringLiteral("(null)")) << field.name;
}

namespace {

// Two properties differ only in letter case, so the record shows which one a dictionary key
// reaches.
class MessageRecord : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(QString messageid MEMBER m_messageid)
    Q_PROPERTY(QString messageId MEMBER m_camelMessageId)
public:
    QString m_title;
    QString m_messageid;
    QString m_camelMessageId;
};

} // namespace

TEST(BaseModel, fillsPropertiesByCapitalisedKeyAndSkipsUnknownKeys)
{
    // Both spellings give the same setter name: the first letter is raised and the rest are
    // lowered.
    EXPECT_EQ(BaseModel::creatSetterWithPropertyName(QStringLiteral("messageid")), QStringLiteral("setMessageid"));
    EXPECT_EQ(BaseModel::creatSetterWithPropertyName(QStringLiteral("messageId")), QStringLiteral("setMessageid"));

    // "Title" fills title, and "messageId" fills messageid as the text 42, so the camel-case
    // property is never reached. The unknown key is skipped, and objectName, an inherited QObject
    // property, stays empty.
    const auto record = BaseModel::modelWithDictionary<MessageRecord>(
        dictFrom(R"({"Title":"欢迎","messageId":42,"unknown":"x","objectName":"nope"})"));
    EXPECT_EQ(record->m_title, QStringLiteral("欢迎"));
    EXPECT_EQ(record->m_messageid, QStringLiteral("42"));
    EXPECT_TRUE(record->m_camelMessageId.isNull());
    EXPECT_TRUE(record->objectName().isEmpty());
}

TEST(BaseModel, aFillFromAnotherThreadLandsOnTheMainThread)
{
    MessageRecord record;
    // The fill is started on a worker thread but posted to the record's thread, so nothing has
    // changed right after join. qWaitFor then spins the event loop until the queued fill runs, for
    // up to five seconds.
    std::thread worker([&record] { record.assginToPropertyWithDictionary(dictFrom(R"({"title":"later"})")); });
    worker.join();
    EXPECT_TRUE(record.m_title.isNull()); // queued, not yet run
    EXPECT_TRUE(QTest::qWaitFor([&record] { return !record.m_title.isNull(); }, 5000));
    EXPECT_EQ(record.m_title, QStringLiteral("later"));
}

#include "RecordsTest.moc"
