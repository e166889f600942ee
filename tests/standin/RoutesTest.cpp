// Every path the app calls is answered by the stand-in or listed there as
// not served yet, so a route cannot be forgotten or misspelt (paths differ
// in letter case from family to family).
#include "StandinFixture.h"

#include "NotYetServed.h"
#include "PublicClasses/Backend/BackendPaths.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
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

TEST_F(RoutesTest, everyPathTheAppCallsIsServedOrListedAsNotYetServed)
{
    QSet<QString> notYet;
    for (const char* path : kNotYetServedPaths)
        notYet.insert(QString::fromLatin1(path));
    const QStringList known = BackendPath::allPaths();
    for (const QString& path : notYet)
        EXPECT_TRUE(known.contains(path)) << "listed as not served but the app never calls it: " << qPrintable(path);

    for (const QString& path : known) {
        const int status = statusOf(path);
        if (notYet.contains(path))
            EXPECT_EQ(status, 404) << "served now; take it off the not-yet list: " << qPrintable(path);
        else
            EXPECT_NE(status, 404) << "neither served nor listed as not yet served: " << qPrintable(path);
    }
}
