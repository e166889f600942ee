#pragma once

#include "PublicClasses/Backend/ReplyEnvelope.h"

#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The logged-in session: what a login answer makes of it, its marker, and
// its silent renewal when the backend says the token expired.
class LoginSession {
public:
    LoginSession() = delete;

    // The silent re-login with the stored phone number and password form.
    // The waiting object has registered for RE_LOGIN_NOTIFY_NAME; once the
    // new token is in place (or the re-login failed on the network) the
    // notification makes it repeat, then its registrations end. A refusal
    // ends the local session instead (the refusal handler). `holder` is kept
    // until the re-login has finished (a waiting request object lives that
    // long). Returns at once.
    static void reLoginTheApp(QObject* waiting, std::shared_ptr<void> holder = nullptr);
    // The usual answer to status 3: `repeat` runs once the re-login has
    // finished, unless `waiting` is gone by then.
    static void reLoginThenRepeat(QObject* waiting, std::function<void()> repeat,
                                  std::shared_ptr<void> holder = nullptr);
    // The same, when the answer is status 3: `repeat(screen)` runs once the
    // re-login has finished, unless `screen` is gone by then. Whether it was.
    template <typename Screen, typename Repeat>
    static bool reLoginIfExpired(const QJsonObject& answer, Screen* screen, Repeat repeat,
                                 std::shared_ptr<void> holder = nullptr)
    {
        if (ReplyEnvelope::status(answer) != ReplyEnvelope::kTokenExpired)
            return false;
        reLoginThenRepeat(screen, [screen, repeat] { repeat(screen); }, std::move(holder));
        return true;
    }
    // What a login answer of status 0 makes of the session, for the login and
    // the silent re-login alike: the account's record stored, the stored and
    // app-wide login id, the token and the coach and family-manager flags.
    // Returns the record.
    static UserInfoDetailModel takeTheLoginSession(const QJsonObject& answer);
    // The key of the stored login marker: APP_LOGIN_SUCESS_SVAE_MSG followed
    // by the app version ("1" remembered login, "0" none).
    static QString loginMarkerKey();

    // What ends the local session when the backend refuses the stored
    // credentials; the composition root hands in the main screen's way out.
    static void setRefusalHandler(std::function<void()> handler);
};
