#pragma once

#include "PublicClasses/Backend/RequestManager.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

// One GET or POST with an optional loading overlay on the key window. Status
// 3 starts the silent re-login and the request repeats once the new token is
// in place, without a second overlay; any other failure status shows the
// server's text; a transport failure shows the network alert. The caller's
// success action hears only status 0, its failure action only a transport
// failure. The object keeps itself alive until its last answer is handled.
class NetworkHelper : public QObject, public std::enable_shared_from_this<NetworkHelper> {
    Q_OBJECT
public:
    using Success = RequestManager::Success;
    using Failure = RequestManager::Failure;

    // A new request object on every call.
    static std::shared_ptr<NetworkHelper> helper();
    ~NetworkHelper() override;

    void GET_Network(const QString& urlStr, const QVariantMap& parameters, Success success, Failure failure,
                     const QString& loadingTitle);
    void POST_Network(const QString& urlStr, const QVariantMap& parameters, Success success, Failure failure,
                      const QString& loadingTitle);

    // The repeats after a re-login (RE_LOGIN_NOTIFY_NAME).
    void GET_Network_Fail_Token();
    void POST_Network_Fail_Token();

    const QString& urlStr() const { return m_urlStr; }
    const QString& loadingTitle() const { return m_loadingTitle; }
    const QVariantMap& parameters_obj() const { return m_parameters_obj; }

private:
    struct Token {};

public:
    explicit NetworkHelper(Token);

private:
    void start(bool isPost, const QString& urlStr, const QVariantMap& parameters, Success success,
               Failure failure, const QString& loadingTitle);
    void send();
    void repeat();
    void answered(RequestTask* request, const QJsonObject& answer);
    void failed(RequestTask* request, const RequestError& error);
    void removeOverlay();

    QString m_urlStr;
    QString m_loadingTitle;
    QVariantMap m_parameters_obj;
    Success m_mySuccess;
    Failure m_myFail;
    bool m_isPost = false;
};
