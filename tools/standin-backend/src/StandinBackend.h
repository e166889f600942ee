#pragma once

#include "HttpServer.h"
#include "ImageFiles.h"
#include "StandinApi.h"
#include "StandinStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

class PasswordCipher;

// How a stand-in backend runs.
struct StandinBackendOptions {
    // The app's built-in customer-service hotline.
    static QString defaultHotline();

    QString databasePath; // empty: in memory
    QString privateKeyPath = QStringLiteral(STANDIN_DEV_PRIVATE_KEY);
    qint64 tokenLifetimeSeconds = 7200;
    HttpLimits http;
    QString hotline = defaultHotline();
    // The time of sessions, codes and records; the real time when unset.
    std::function<QDateTime()> clock;
    // Log lines and SMS codes; standard output when unset.
    std::function<void(const QString&)> console;
    // How long an upload waits for its picture to be read before it is
    // answered as busy, and what reads it (ImageFiles::thumbnailOf when
    // unset; a test holds it).
    qint64 pictureReadMs = 5000;
    std::function<std::optional<QByteArray>(const QByteArray& jpeg, ImageFiles::Problem* problem)> readPicture;
};

// The stand-in backend: an HTTP server on 127.0.0.1 that answers the app's
// backend calls from its own SQLite data. One log line per call names the
// method, path (control characters escaped) and outcome; queries, bodies and
// headers (passwords, tokens) never reach the console. Everything runs on
// the thread that made it, but for password digests and the reading of
// uploaded pictures.
class StandinBackend : public QObject {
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
    // The demo history of an account that has no records yet, up to now.
    bool seedDemoHistory(qint64 userId);
    // The demo messages of an account that has none yet; its open requests
    // are the family inviter's invitations.
    bool seedDemoMessages(qint64 userId, qint64 familyInviterId);
    // A notice for the account of the phone, stored now.
    StandinApi::SentMessage storeMessage(const QString& phone, const QString& title, const QString& content);
    // The coach demo: the advisor account and the demo coach with its clients.
    bool seedCoachDemo(const StandinApi::CoachDemo& demo);
    // Two accounts without a coach; their phones, none on failure.
    QStringList seedAccountsWithoutCoach(const QByteArray& password);

private:
    void handle(const HttpRequest& request, HttpServer::Respond respond);
    HttpResponse refuse(const HttpRequest& request, int status);
    static ApiReply busyAnswer();
    // Runs a step of a call in one transaction.
    ApiReply inTransaction(const std::function<ApiReply()>& step);
    // Answers, once the slow steps of the answer have run (or their
    // deadline has passed).
    void finish(ApiReply answer, const QString& what, HttpServer::Respond respond);
    HttpResponse logged(const QString& what, const ApiReply& answer);
    // GET /images/<name>.jpg and its thumbnail <name>_x1.jpg.
    HttpResponse sharePage(const HttpRequest& request, const QString& what);
    HttpResponse picture(const HttpRequest& request, const QString& what);

    Options m_options;
    std::unique_ptr<StandinStore> m_store;
    std::unique_ptr<PasswordCipher> m_cipher;
    std::unique_ptr<ImageFiles> m_images;
    std::unique_ptr<StandinApi> m_api;
    QThreadPool m_digests;
    // Reading pictures, apart: a few uploads never hold up the logins.
    QThreadPool m_pictures;
    // Accounts with an upload in hand, until it is answered.
    QSet<qint64> m_uploading;
    std::unique_ptr<HttpServer> m_http;
    quint16 m_port = 0;
};
