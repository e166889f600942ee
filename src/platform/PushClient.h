#pragma once

#include "platform/DelegatePointer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

// What the push client tells the app, in the order of its protocol.
class PushClientDelegate {
public:
    virtual ~PushClientDelegate() = default;
    // The client id, after every start.
    virtual void pushClientDidRegister(const QString& clientId) = 0;
    // A push arrived; its data waits under the payload id.
    virtual void pushClientDidReceivePayload(const QString& payloadId, const QString& taskId, const QString& messageId,
                                             const QString& appId) = 0;
    virtual void pushClientDidSendMessage(const QString& messageId, int result) = 0;
    virtual void pushClientDidFail(const QString& error) = 0;
    virtual void pushClientStateChanged(int state) = 0;
    virtual void pushClientDidSetMode(bool isModeOff, const QString& error) = 0;
};

// Stand-in of the push-service client kit. Its client id (32 hexadecimal
// digits) is made once and kept under the data root. From a start until the
// app goes to the background it listens, owner-only, on the local socket
// "bodyscale-push-" + client id in the user's private runtime folder
// (XDG_RUNTIME_DIR). Next to it, in "bodyscale-push-" + client id + ".key"
// (owner-only, new at every start), it leaves a key: a local process (the
// stand-in backend) that read it sends it as its first line, then one JSON
// object per line; a connection whose first line is not the key is closed
// unread. The lines:
//   {"payload": text, "taskid": ..., "messageid": ...}  a push: its text is
//       kept under a new payload id and the delegate hears of it;
//   {"remote": {...}}  a remote notification, which the phone application
//       hands to the app delegate.
// A line that is not one of these, or longer than 64 KiB, is logged and
// dropped. Neither the device token nor a line's content is ever logged.
class PushClient : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServerPrefix = "bodyscale-push-";
    static constexpr const char* kKeySuffix = ".key";
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    // Payloads kept until fetched; the oldest go beyond this.
    static constexpr int kMaxKeptPayloads = 64;
    enum State { Stopped = 0, Running = 1 };

    static PushClient& shared();

    // Starts (again) with the app's keys; the client id goes to the delegate
    // on the next turn of the event loop.
    void startSdk(const QString& appId, const QString& appKey, const QString& appSecret, PushClientDelegate* delegate);
    void setRunBackgroundEnable(bool enabled) { m_runBackground = enabled; }
    void setLbsEnable(bool enabled, bool userVerify = false);
    void enterBackground();
    void registerDeviceToken(const QString& deviceToken) { m_deviceToken = deviceToken; }
    // The data of a push, once: null when the id is unknown or already fetched.
    QByteArray retrivePayloadById(const QString& payloadId);

    bool isRunning() const { return m_running; }
    bool isListening() const;
    bool runBackgroundEnabled() const { return m_runBackground; }
    bool lbsEnabled() const { return m_lbs; }
    QString appId() const { return m_appId; }
    // Empty until the first start.
    QString clientId() const { return m_clientId; }
    // The local socket's path; empty while not listening.
    QString serverName() const;
    // The key file's path; empty while not listening.
    QString keyPath() const;
    QString deviceToken() const { return m_deviceToken; }
    int startCount() const { return m_starts; }
    int backgroundCount() const { return m_backgrounds; }
    void resetCounts() { m_starts = m_backgrounds = 0; }
    // Back to the state of a fresh process (tests): stopped, no delegate.
    void reset();

private:
    struct Connection {
        QByteArray buffer;
        bool skippingLongLine = false;
        bool keyShown = false;
    };

    PushClient() = default;
    // The kept id, or a new one kept from now on.
    static QString loadOrMakeClientId();
    void listen();
    void stopListening();
    void accept();
    void read(QLocalSocket* socket);
    // Closes a connection that did not show the key.
    void refuse(QLocalSocket* socket);
    void handleLine(const QByteArray& line);
    void tellState();

    DelegatePointer<PushClientDelegate> m_delegate;
    bool m_running = false;
    bool m_runBackground = false;
    bool m_lbs = false;
    QString m_appId;
    QString m_clientId;
    QString m_deviceToken;
    int m_starts = 0;
    int m_backgrounds = 0;
    quint64 m_generation = 0;
    quint64 m_nextPayload = 0;
    QPointer<QLocalServer> m_server;
    QString m_keyPath;
    QByteArray m_key;
    QHash<QLocalSocket*, Connection> m_connections;
    QHash<QString, QByteArray> m_payloads;
    QList<QString> m_payloadOrder;
};
