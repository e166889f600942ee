#pragma once

#include "PublicClasses/Backend/RequestManager.h"

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

// The one way a screen talks to the backend: one GET or POST of the app's
// data calls, with everything around it that every screen needs.
//
//   ScreenRequest::post(this, NetworkURLManager::getChangeUserInfoURL().toString(),
//                       {{QStringLiteral("id"), m_userId}, {QStringLiteral("UserName"), name}},
//                       [this, name](const QJsonObject&) { saved(name); },
//                       {.loading = QStringLiteral("提交中，请稍候..."), .token = true,
//                        .again = [this] { saveBtnClicked(nullptr); },
//                        .refusal = ScreenRequest::Refusal::RequestErrorText});
//
// What it does, in this order:
//  - adds `ut` (the session's token) and `userid` (the logged-in account)
//    to the parameters when asked, read at each sending;
//  - holds the screen (ViewController::keepAlive) until the answer is handled;
//    a screen that is gone all the same hears nothing;
//  - shows the loading view while the request runs, and takes it down
//    before anything else happens with the answer;
//  - status 3: the silent re-login, then the repeat (the screen's own
//    `again`, which reads its fields anew, or else the same request);
//  - any other status but 0: the refusal's alert, then `refused`;
//  - no answer at all: the network alert, then `failed`;
//  - status 0: `onAnswer`.
// `onAnswer`, `again`, `refused` and `failed` run only while the screen
// exists, so they may use `this` freely (a detached request aside, below).
// What a status other than 0 and 3 shows.
enum class ScreenRequestRefusal {
    ServerText,       // the server's `error_message`, else "请求失败，请稍候再试！"
    RequestErrorText, // the server's `error_message`, else "数据请求错误！请稍候再试！"
    NetworkText,      // the network alert, whatever the server said
    Silent,           // nothing
    Caller,           // nothing: `onAnswer` hears every such answer itself
};

struct ScreenRequestOptions {
    // The loading view's title; empty: none.
    QString loading = {};
    // The loading view over the key window rather than over the screen.
    bool overWindow = false;
    // With `again`: the loading view stays up over the re-login (the repeat
    // puts up its own). Without, it always stays: the same request goes again.
    bool loadingOverReLogin = false;
    // Adds `ut`, the session's token.
    bool token = false;
    // Adds `userid`, the logged-in account.
    bool loginId = false;
    // Status 3 starts the silent re-login; false: it is a refusal like any other.
    bool reLogin = true;
    // The repeat after the re-login; unset: the same request goes again.
    std::function<void()> again = {};
    ScreenRequestRefusal refusal = ScreenRequestRefusal::ServerText;
    // After a refusal's alert (not with Refusal::Caller).
    std::function<void(const QJsonObject& answer)> refused = {};
    // The network alert when no answer came; false: none.
    bool networkAlert = true;
    // After a failure without an answer, and its alert.
    std::function<void(const RequestError& error)> failed = {};
    // Asked first when the answer or failure comes: false drops it whole
    // (a newer request has taken the screen's place, and its loading view).
    std::function<bool()> current = {};
    // Not tied to the screen's life: the screen is not held, the alerts,
    // the loading view's removal and every action happen even after it has
    // gone (the actions check their own pointer), and a same-request
    // repeat still goes. A screen's `again` still needs the screen.
    bool detached = false;
    // This request's own time-out, in place of the layer's; 0: the layer's.
    qint64 timeoutMs = 0;
};

class ScreenRequest {
public:
    ScreenRequest() = delete;

    using OnAnswer = std::function<void(const QJsonObject& answer)>;
    using Refusal = ScreenRequestRefusal;
    using Options = ScreenRequestOptions;

    static void get(QWidget* screen, const QString& url, const RequestManager::Parameters& parameters,
                    OnAnswer onAnswer, Options options = {});
    static void post(QWidget* screen, const QString& url, const RequestManager::Parameters& parameters,
                     OnAnswer onAnswer, Options options = {});
};
