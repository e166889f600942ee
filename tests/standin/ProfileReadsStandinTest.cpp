// The three reads before a profile page, as the stand-in answers them.
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"

#include <QJsonArray>

class ProfileReadsStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        // Logs in through the fixture's client and requires status 0, so the reads below carry a
        // session.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }
    // Page size 10, page 1. The userid key is added only for a valid variant, so QVariant() leaves
    // it out while QString() sends it empty; these are two different refusal cases below.
    static QVariantMap paging(const QVariant& userid)
    {
        QVariantMap parameters{{QStringLiteral("pagesize"), QStringLiteral("10")},
                               {QStringLiteral("currentpage"), QStringLiteral("1")}};
        if (userid.isValid())
            parameters.insert(QStringLiteral("userid"), userid);
        return parameters;
    }
    static QVariantMap byId(const QVariant& id)
    {
        // As with paging: an invalid variant sends no Id key at all, rather than an empty one.
        return id.isValid() ? QVariantMap{{QStringLiteral("Id"), id}} : QVariantMap();
    }
    // toObject gives an empty object when data is null or is not an object, so checks on refused
    // answers read missing fields rather than failing.
    static QJsonObject dataOf(const QJsonObject& answer) { return answer.value(QStringLiteral("data")).toObject(); }
};

TEST_F(ProfileReadsStandin, theDemoAccountsRecordsProfileAndEmptyGirthListAnswer)
{
    const QString me = QString::number(demoId());
    const QJsonObject records = get("/measurerecord/getpagelist", paging(me));
    ASSERT_EQ(ReplyEnvelope::status(records), 0);
    EXPECT_TRUE(dataOf(records).value(QStringLiteral("items")).isArray());

    const QJsonObject profile = get("/User/GetById", byId(me));
    ASSERT_EQ(ReplyEnvelope::status(profile), 0);
    EXPECT_EQ(dataOf(profile).value(QStringLiteral("id")).toInteger(), demoId());
    EXPECT_EQ(dataOf(profile).value(QStringLiteral("username")).toString(), demoProfile().userName);

    const QJsonObject girths = get("/fillrecord/getpagelist", paging(me));
    ASSERT_EQ(ReplyEnvelope::status(girths), 0);
    // A freshly seeded demo account has no girth records, so items must be an empty array, not
    // just an array.
    EXPECT_EQ(dataOf(girths).value(QStringLiteral("items")).toArray(), QJsonArray());
}

TEST_F(ProfileReadsStandin, aMissingOrMalformedUserIdIsRefusedAndAnUnknownUserIsGone)
{
    const QString me = QString::number(demoId());
    // Error 1001 marks a missing or malformed id; 1002 marks a well-formed id with no account
    // behind it.
    const struct {
        const char* what;
        const char* path;
        QVariantMap parameters;
        int error;
    } cases[] = {
        {"records without userid", "/measurerecord/getpagelist", paging(QVariant()), 1001},
        {"records, empty userid", "/measurerecord/getpagelist", paging(QString()), 1001},
        {"records, userid not a number", "/measurerecord/getpagelist", paging(QStringLiteral("12abc")), 1001},
        {"records, userid (null)", "/measurerecord/getpagelist", paging(QStringLiteral("(null)")), 1001},
        {"profile without Id", "/User/GetById", byId(QVariant()), 1001},
        {"profile, Id not a number", "/User/GetById", byId(QStringLiteral("1 OR 1=1")), 1001},
        {"profile, Id <null>", "/User/GetById", byId(QStringLiteral("<null>")), 1001},
        {"profile, negative Id", "/User/GetById", byId(QStringLiteral("-4")), 1001},
        {"girths without userid", "/fillrecord/getpagelist", paging(QVariant()), 1001},
        {"girths, userid not a number", "/fillrecord/getpagelist", paging(QStringLiteral("x")), 1001},
        {"records of nobody", "/measurerecord/getpagelist", paging(QString::number(demoId() + 1000)), 1002},
        {"girths of nobody", "/fillrecord/getpagelist", paging(QString::number(demoId() + 1000)), 1002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject answer = get(c.path, c.parameters);
        // Every refusal must share one envelope: status 1, the case's error code, a non-empty
        // message and null data.
        EXPECT_EQ(ReplyEnvelope::status(answer), 1);
        EXPECT_EQ(ReplyEnvelope::error(answer), c.error);
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty());
        EXPECT_TRUE(answer.value(QStringLiteral("data")).isNull());
    }
    // Nothing was changed by the refusals: the account reads as before.
    const QJsonObject profile = get("/User/GetById", byId(me));
    EXPECT_EQ(dataOf(profile).value(QStringLiteral("username")).toString(), demoProfile().userName);
}
