// The hotline the stand-in names is set on its command line.
#include "StandinFixture.h"

#include "PublicClasses/State/CustomerHotline.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The hotline /System/GetVersion names, from a stand-in started with these arguments.
QJsonValue hotlineOfAStandinStartedWith(const QStringList& arguments)
{
    QProcess standin;
    standin.setProgram(QStringLiteral(STANDIN_BACKEND_EXECUTABLE));
    standin.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray console;
    const QRegularExpression listening(QStringLiteral("Listening on (http://127.0.0.1:\\d+)"));
    QRegularExpressionMatch match;
    standin.start();
    // Standard output is gathered across polls, since the listening line may arrive in pieces; the
    // pattern is matched against everything so far, for up to 20 seconds.
    const bool started = QTest::qWaitFor([&] {
        console += standin.readAllStandardOutput();
        match = listening.match(QString::fromUtf8(console));
        return match.hasMatch();
    }, 20000);
    EXPECT_TRUE(started) << console.constData();
    QJsonValue hotline;
    if (started) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(match.captured(1) + QStringLiteral("/System/GetVersion"))));
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kAnswerWaitMs));
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // A missing or non-numeric status reads as -1, so only an explicit 0 passes.
        EXPECT_EQ(answer.value(QStringLiteral("status")).toInt(-1), 0);
        hotline = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("customerhotline"));
        delete reply;
    }
    standin.kill();
    standin.waitForFinished();
    return hotline;
}

} // namespace

TEST(HotlineStandinTest, getVersionNamesTheHotlineOfTheCommandLine)
{
    EXPECT_EQ(hotlineOfAStandinStartedWith({QStringLiteral("--hotline"), QStringLiteral("400-820-8820")}),
              QJsonValue(QStringLiteral("400-820-8820")));
    // Without one it names the app's own default, the number the feedback page shows.
    EXPECT_EQ(hotlineOfAStandinStartedWith({}), QJsonValue(CustomerHotline::defaultNumber()));
}
