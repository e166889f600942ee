#pragma once

#include "platform/PushClient.h"

#include <QObject>
#include <QString>

#include <functional>

// The app's side of the push service: starts the push client whenever the
// app becomes active, keeps the client id it reports (user default
// GETUI_CLIENT_ID) and the device token, uploads the client id for the
// logged-in account once per main screen, and lights the red dot for every
// push. What a push says is never acted on: the messages are fetched by the
// message centre. One for the process.
class GeTuiHelper : public QObject, public PushClientDelegate {
    Q_OBJECT
public:
    // Uploaded when no client id has been reported yet.
    static constexpr const char* kNoClientId = "plovanterix";

    static GeTuiHelper& helper();

    // Starts the push client with the app's keys (background running and
    // location reporting off).
    void initGETUI();
    // Uploads the client id for the logged-in account, then asks whether
    // unread messages wait; the completions are not called (callers pass none).
    void bindClientIDToUserSuccess(std::function<void()> success, std::function<void()> fail);
    // The upload again after a silent re-login, with the id of the first one.
    void postClientIdToSever();

    // Hexadecimal text, empty until the system gives a token.
    QString deviceToken() const { return m_deviceToken; }
    void setDeviceToken(const QString& deviceToken) { m_deviceToken = deviceToken; }
    QString clientIDD() const { return m_clientIDD; }

    // PushClientDelegate.
    void pushClientDidRegister(const QString& clientId) override;
    void pushClientDidReceivePayload(const QString& payloadId, const QString& taskId, const QString& messageId,
                                     const QString& appId) override;
    void pushClientDidSendMessage(const QString& messageId, int result) override;
    void pushClientDidFail(const QString& error) override;
    void pushClientStateChanged(int state) override;
    void pushClientDidSetMode(bool isModeOff, const QString& error) override;

    // Back to a fresh process's state (tests).
    void reset();

private:
    GeTuiHelper();
    // One upload; `first` answers with the unread check.
    void upload(bool first);

    QString m_clientIDD;
    QString m_deviceToken;
};
