// Registration step 2 (/User/Add) only for the phone whose step 1 passed,
// once, and only from the client that passed it: the app's own request
// layer keeps the stand-in's cookie and sends it back; another client, who
// only knows the number, is refused.
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Widgets/Unity.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

namespace {

constexpr char kPasswordOfNew[] = "first1234";

class RegistrationTicket : public StandinFixture {
protected:
    // A form POST from another client than the app: an access manager of its
    // own, which holds none of the app's cookies.
    QJsonObject postElsewhere(const char* path, const QVariantMap& fields)
    {
        QByteArray form;
        for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
            if (!form.isEmpty())
                form += '&';
            form += QUrl::toPercentEncoding(field.key()) + '=' + QUrl::toPercentEncoding(field.value().toString());
        }
        QNetworkRequest request(QUrl(backend().baseURL() + QLatin1String(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = m_elsewhere.post(request, form);
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kAnswerWaitMs)) << path;
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    QVariantMap stepOne(const QString& phone)
    {
        EXPECT_EQ(ReplyEnvelope::status(get("/User/GetVerifyCode", {{QStringLiteral("Phone"), phone}, {QStringLiteral("type"), QStringLiteral("1")}})), 0);
        return {{QStringLiteral("phone"), phone},
                {QStringLiteral("code"), lastSmsCode()},
                {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPasswordOfNew))}};
    }
    // Step 1 through the app's request layer.
    void verifyHere(const QString& phone)
    {
        ASSERT_EQ(ReplyEnvelope::status(post("/User/CheckVerifyCodeExt", stepOne(phone))), 0);
    }
    void verifyElsewhere(const QString& phone)
    {
        ASSERT_EQ(ReplyEnvelope::status(postElsewhere("/User/CheckVerifyCodeExt", stepOne(phone))), 0);
    }
    QString nameOf(const QString& phone) { return backend().store().accountByPhone(phone)->userName; }

    QNetworkAccessManager m_elsewhere;
};

} // namespace

TEST_F(RegistrationTicket, onlyTheClientThatPassedStepOneSetsTheProfileAndOnlyOnce)
{
    const QString phone = QStringLiteral("13700000001");
    verifyHere(phone);

    // Somebody who only knows the number.
    const QJsonObject taken = postElsewhere("/User/Add", registrationForm(phone, QStringLiteral("冒名者")));
    EXPECT_EQ(ReplyEnvelope::error(taken), 1013);
    EXPECT_TRUE(taken.value(QStringLiteral("token")).isUndefined());
    EXPECT_EQ(nameOf(phone), QString());

    // The owner's app sends back what its step 1 was given.
    const QJsonObject added = post("/User/Add", registrationForm(phone, QStringLiteral("本人")));
    ASSERT_EQ(ReplyEnvelope::status(added), 0) << ReplyEnvelope::errorMessage(added).toStdString();
    EXPECT_FALSE(added.value(QStringLiteral("token")).toString().isEmpty());
    EXPECT_EQ(nameOf(phone), QStringLiteral("本人"));
    EXPECT_EQ(ReplyEnvelope::error(post("/User/Add", registrationForm(phone, QStringLiteral("再来")))), 1011);
    EXPECT_EQ(nameOf(phone), QStringLiteral("本人"));
    // The ticket never reaches the console.
    for (const QString& line : console())
        EXPECT_FALSE(line.contains(QLatin1String("registration="))) << line.toStdString();
}

TEST_F(RegistrationTicket, aTicketIsForItsPhoneAndOutlivesTheCodeButNotHalfAnHour)
{
    const QString late = QStringLiteral("13700000002");
    const QString slow = QStringLiteral("13700000003");
    const QString other = QStringLiteral("13700000004");

    // Another phone's step 1 elsewhere does not let this client finish it.
    verifyElsewhere(other);
    verifyHere(slow);
    EXPECT_EQ(ReplyEnvelope::error(post("/User/Add", registrationForm(other, QStringLiteral("别人")))), 1013);
    EXPECT_EQ(nameOf(other), QString());

    // Slower than the code's ten minutes is fine.
    advance(1700 * 1000);
    const QJsonObject added = post("/User/Add", registrationForm(slow, QStringLiteral("慢用户")));
    EXPECT_EQ(ReplyEnvelope::status(added), 0) << ReplyEnvelope::errorMessage(added).toStdString();

    verifyHere(late);
    advance(1801 * 1000);
    EXPECT_EQ(ReplyEnvelope::error(post("/User/Add", registrationForm(late, QStringLiteral("迟到")))), 1013);
    EXPECT_EQ(nameOf(late), QString());
}

// The login screen sends an account whose step 2 never came on to step 2;
// its password is what step 1 proved, so that login's client may finish.
TEST_F(RegistrationTicket, aLoginWithThePasswordOfStepOneLetsItsClientFinishLater)
{
    const QString phone = QStringLiteral("13700000005");
    verifyElsewhere(phone);
    EXPECT_EQ(ReplyEnvelope::error(post("/User/Add", registrationForm(phone, QStringLiteral("本人")))), 1013);

    const QJsonObject logged = login(phone, QString::fromLatin1(kPasswordOfNew));
    ASSERT_EQ(ReplyEnvelope::status(logged), 0);
    EXPECT_EQ(logged[QStringLiteral("data")][QStringLiteral("username")].toString(), QString());
    const QJsonObject added = post("/User/Add", registrationForm(phone, QStringLiteral("本人")));
    EXPECT_EQ(ReplyEnvelope::status(added), 0) << ReplyEnvelope::errorMessage(added).toStdString();
    EXPECT_EQ(nameOf(phone), QStringLiteral("本人"));
}
