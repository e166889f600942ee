// Every path the app calls is answered by the stand-in, so a route cannot
// be forgotten or misspelt (paths differ in letter case from family to
// family).
#include "StandinFixture.h"

#include "PublicClasses/Backend/BackendPaths.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

class RoutesTest : public StandinFixture {
protected:
    // The HTTP status a bare POST to the path gets (405 for a GET-only route).
    int statusOf(const QString& path)
    {
        QNetworkRequest request(QUrl(backend().baseURL() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = m_network.post(request, QByteArray());
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000)) << qPrintable(path);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    QNetworkAccessManager m_network;
};

TEST_F(RoutesTest, everyPathTheAppCallsIsServed)
{
    for (const QString& path : BackendPath::allPaths())
        EXPECT_NE(statusOf(path), 404) << "not served: " << qPrintable(path);
}
