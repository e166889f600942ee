/*
 * Covers two parts of the backend: the feedback route, and the static help pages served over plain
 * HTTP. sendFeedback goes through the fixture's post and is judged by its JSON status. fetch uses
 * its own QNetworkAccessManager so that the test can see the raw HTTP status, content type and
 * body. The feedback test logs in after its first call, because that call checks the refusal
 * without a session.
 */
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// Opinions from the feedback screen, and the help pages the help screen shows.
class FeedbackAndHelpStandin : public StandinFixture {
protected:
    QJsonObject sendFeedback(const QString& content, const QString& contact)
    {
        return post("/FeedBack/Add", {{QStringLiteral("content"), content}, {QStringLiteral("contact"), contact}});
    }
    // A page as a browser fetches it: status, content type, body.
    struct Page {
        int status = 0;
        QByteArray type;
        QString body;
    };
    // Blocks until the reply finishes or kAnswerWaitMs runs out. Any method other than GET is sent
    // as a POST with an empty body. The reply is deleted here because the test owns it once it has
    // been read.
    Page fetch(const QByteArray& method, const QString& path)
    {
        QNetworkRequest request(QUrl(backend().baseURL() + path));
        QNetworkReply* reply = method == "GET" ? m_network.get(request) : m_network.post(request, QByteArray());
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kAnswerWaitMs));
        // The status is 0 when the reply carries no HTTP status code.
        Page page{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), QString::fromUtf8(reply->readAll())};
        delete reply;
        return page;
    }

    // A member, so it outlives every reply it hands out.
    QNetworkAccessManager m_network;
};

TEST_F(FeedbackAndHelpStandin, feedbackIsKeptWithinItsLimitsAndRefusedWithAMessageBeyond)
{
    // Without a session the route answers with status 3.
    EXPECT_EQ(ReplyEnvelope::status(sendFeedback(QStringLiteral("好"), QString())), 3);
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    struct Case {
        QString content, contact;
        int status;
    };
    // The cases mark the limits: content of 200 characters and contact of 50 pass, while empty or
    // blank content, 201 characters, or a contact of 51 are refused.
    const Case cases[] = {
        {QStringLiteral("秤很好用"), QStringLiteral("13800000000"), 0},
        {QString(200, QChar(0x597d)), QString(50, QLatin1Char('1')), 0},
        {QString(), QStringLiteral("13800000000"), 1},
        {QStringLiteral("   "), QString(), 1},
        {QString(201, QLatin1Char('a')), QString(), 1},
        {QStringLiteral("好"), QString(51, QLatin1Char('1')), 1},
    };
    for (const Case& c : cases) {
        // Content length is what tells the failing case apart in the output.
        SCOPED_TRACE(c.content.size());
        const QJsonObject answer = sendFeedback(c.content, c.contact);
        EXPECT_EQ(ReplyEnvelope::status(answer), c.status);
        if (c.status != 0) {
            EXPECT_FALSE(answer.value(QStringLiteral("error_message")).toString().isEmpty());
        }
    }
    // Only the two accepted opinions were kept, none of the refused ones and not the one sent
    // before login.
    EXPECT_EQ(backend().store().feedbackCount(demoId()), 2);
}

TEST_F(FeedbackAndHelpStandin, theHelpPageIsUtf8HtmlAndLinksToASecondPage)
{
    const Page help = fetch("GET", QStringLiteral("/html/help.html"));
    EXPECT_EQ(help.status, 200);
    EXPECT_EQ(help.type, QByteArray("text/html; charset=utf-8"));
    EXPECT_TRUE(help.body.contains(QStringLiteral("使用帮助")));
    EXPECT_TRUE(help.body.contains(QStringLiteral("href=\"/html/help-scale.html\"")));
    const Page second = fetch("GET", QStringLiteral("/html/help-scale.html"));
    EXPECT_EQ(second.status, 200);
    EXPECT_TRUE(second.body.contains(QStringLiteral("href=\"/html/help.html\"")));
    // A POST to the page gets 405, and an unknown page gets 404.
    EXPECT_EQ(fetch("POST", QStringLiteral("/html/help.html")).status, 405);
    EXPECT_EQ(fetch("GET", QStringLiteral("/html/nothing.html")).status, 404);
}
