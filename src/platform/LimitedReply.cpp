#include "platform/LimitedReply.h"

#include "platform/PlatformClock.h"

#include <QNetworkReply>

LimitedReply* LimitedReply::attach(QNetworkReply* reply)
{
    return new LimitedReply(reply);
}

LimitedReply::LimitedReply(QNetworkReply* reply)
    : QObject(reply)
    , m_reply(reply)
    , m_deadline(new PlatformTimer(this))
{
    boundReadBuffer();
    // Qt follows a redirect with a transfer that has lost the bound, and
    // then reads the whole answer before it tells of any of it. The bound
    // is set again once that transfer is made (a queued call runs after
    // Qt's own, which makes it) and again at each head.
    connect(reply, &QNetworkReply::redirected, this,
            [this] { QMetaObject::invokeMethod(this, &LimitedReply::boundReadBuffer, Qt::QueuedConnection); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &LimitedReply::headersArrived);
    connect(reply, &QIODevice::readyRead, this, &LimitedReply::readAvailable);
    connect(reply, &QNetworkReply::finished, m_deadline, &PlatformTimer::stop);
    connect(m_deadline, &PlatformTimer::timeout, this, [this] { stop(Limit::PastDeadline); });
    m_deadline->start(kDeadlineMs, false);
}

QByteArray LimitedReply::body()
{
    readAvailable();
    return m_limit == Limit::None ? m_body : QByteArray();
}

void LimitedReply::boundReadBuffer()
{
    // Without a bound Qt reads the whole answer into memory, however large,
    // while the main thread is busy elsewhere.
    if (!m_reply->isFinished())
        m_reply->setReadBufferSize(kReadBufferBytes);
}

void LimitedReply::headersArrived()
{
    boundReadBuffer();
    bool announced = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    if (announced && length > kMaxBytes)
        stop(Limit::TooLarge);
}

void LimitedReply::readAvailable()
{
    // An aborted reply is closed: nothing more to read.
    if (m_limit != Limit::None || !m_reply->isOpen())
        return;
    // A body without an announced length (chunks) is counted as it comes.
    if (m_body.size() + m_reply->bytesAvailable() > kMaxBytes) {
        stop(Limit::TooLarge);
        return;
    }
    m_body += m_reply->readAll();
}

void LimitedReply::stop(Limit limit)
{
    if (m_limit != Limit::None || m_reply->isFinished())
        return;
    m_limit = limit;
    m_body.clear();
    m_reply->abort();
}
