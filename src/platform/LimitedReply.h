#pragma once

#include <QByteArray>
#include <QObject>

class PlatformTimer;
class QNetworkReply;

// Reads the body of a network reply within the limits every answer the app
// takes is held to, the backend's and its pictures' alike. A length the
// headers announce over the cap is refused before the body comes; Qt keeps
// only a slice of the body in its buffer ahead of the reading, so a flood
// stops at the cap instead of in memory; and however slowly the answer
// trickles, it ends at the deadline. The redirects the reply follows (as its
// request's policy says) are under the same limits: the deadline runs from
// the first request, and each redirected transfer is bound to the same
// buffer. Reaching a limit aborts the reply.
class LimitedReply : public QObject {
    Q_OBJECT
public:
    // No answer of the backend comes near this; a larger one is dropped
    // unread, as if the connection had failed.
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    // However it trickles, an answer ends this long after it was asked for.
    static constexpr qint64 kDeadlineMs = 120000;
    // An answer that makes no progress this long has failed; its asker keeps
    // that count (a request's time-out, a web page's load).
    static constexpr qint64 kNoProgressMs = 60000;
    // What Qt reads ahead of the body read here.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    enum class Limit { None, TooLarge, PastDeadline };

    // Reads the reply's body from now on; a child of the reply.
    static LimitedReply* attach(QNetworkReply* reply);

    Limit limit() const { return m_limit; }
    // The body as read so far, all of it once the reply has finished; empty
    // once a limit was reached.
    QByteArray body();

private:
    explicit LimitedReply(QNetworkReply* reply);
    void headersArrived();
    void boundReadBuffer();
    void readAvailable();
    void stop(Limit limit);

    QNetworkReply* m_reply;
    PlatformTimer* m_deadline;
    QByteArray m_body;
    Limit m_limit = Limit::None;
};
