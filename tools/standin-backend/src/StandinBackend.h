#pragma once

#include "StandinStore.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class PasswordCipher;
class StandinApi;

// How a stand-in backend runs.
struct StandinBackendOptions {
    QString databasePath; // empty: in memory
    QString privateKeyPath = QStringLiteral(STANDIN_DEV_PRIVATE_KEY);
    qint64 tokenLifetimeSeconds = 7200;
    qint64 maxBodyBytes = 64 * 1024;
    QString hotline = QStringLiteral("4000000000");
    // The time of sessions, codes and records; the real time when unset.
    std::function<QDateTime()> clock;
    // Log lines and SMS codes; standard output when unset.
    std::function<void(const QString&)> console;
};

// The stand-in backend: an HTTP server on 127.0.0.1 that answers the app's
// backend calls from its own SQLite data. One log line per call names the
// method, path and outcome; queries, bodies and headers (passwords, tokens)
// never reach the console.
class StandinBackend : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Options = StandinBackendOptions;

    explicit StandinBackend(Options options = {}, QObject* parent = nullptr);
    ~StandinBackend() override;

    // Empty when the store and the key are ready, else what is wrong.
    QString setupError() const;
    // Listens on 127.0.0.1; port 0 picks a free one. The port, 0 on failure.
    quint16 listenLocal(quint16 port);
    quint16 port() const { return m_port; }
    QString baseURL() const;

    StandinStore& store() { return *m_store; }
    // A complete account, for demos and tests; its id, 0 on failure.
    qint64 seedAccount(const QString& phone, const QByteArray& password, const ProfileUpdate& profile);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void log(const QString& line) const;
    static void reply(const QHttpServerRequest& request, QTcpSocket* socket, int httpStatus, const QJsonObject& body);

    Options m_options;
    std::unique_ptr<StandinStore> m_store;
    std::unique_ptr<PasswordCipher> m_cipher;
    std::unique_ptr<StandinApi> m_api;
    quint16 m_port = 0;
};
