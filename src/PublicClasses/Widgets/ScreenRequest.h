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
//  - a POST sent by a button's press (or by what the press put off with
//    PressHold::afterRelease): that button takes no further press until the
//    answer is handled, and none at all when the screen is then closing
//    (popped or dismissed, as a success that closes it does), so a double
//    press sends once;
//  - status 3: the silent re-login, then the repeat (the screen's own
//    `again`, which reads its fields anew, or else the same request);
//  - any other status but 0: the refusal's alert, then `refused`;
//  - no answer at all: the network alert, then `failed`;
//  - status 0: `onAnswer`;
//  - last, whatever came: `done`.
// `onAnswer`, `again`, `refused`, `failed`, `done` and `current` run only
// while the screen exists, so they may use `this` freely (`answerWhenGone`
// aside).
//
// From the older hand-written forms:
//  - `Unity::reLoginIfExpired(answer, this, [](auto* s) { s->f(); }, hold)`
//    is `.again = [this] { f(); }`; a block without it is `.reLogin = false`
//    (status 3 is then refused like any other status);
//  - `Unity::showTheErrorAlertWhenServerError` is the default refusal,
//    `Unity::networkIsError` is `Refusal::RequestErrorText`, a block that
//    reads every status itself is `Refusal::Caller`;
//  - a request that outlives its screen takes `ScreenRequest::outliving(title)`;
//  - `RequestManager::formPOST` and `multipartPOST` are `post` with `fields`,
//    `files`, `headers` and `rawAnswer`.

// The headers a request goes with.
enum class ScreenRequestHeaders {
    Session,    // the layer's: `version`, `ut`, `userid` = the logged-in account
    ViewedUser, // `ut`, `userid` = the user being viewed, `version`
    None,       // no header of the app's own
};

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
    // Where the loading view goes (the key window, the page's screen); null: over the screen.
    QWidget* loadingOver = nullptr;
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
    // Who waits for the re-login before `again`: the repeat is dropped once
    // it is gone, and its registrations end with the re-login. Null: the
    // screen. A part of a screen (its entries object) waits on its own.
    QObject* waiting = nullptr;
    ScreenRequestRefusal refusal = ScreenRequestRefusal::ServerText;
    // How this backend call's `status` reads (a road with its own reading);
    // unset: ReplyEnvelope::status. Asked only while the answer is heard.
    std::function<int(const QJsonObject& answer)> status = {};
    // After a refusal's alert (not with Refusal::Caller).
    std::function<void(const QJsonObject& answer)> refused = {};
    // The network alert when no answer came; false: none.
    bool networkAlert = true;
    // After a failure without an answer, and its alert.
    std::function<void(const RequestError& error)> failed = {};
    // What came, as it comes and before anything else (for the log): the
    // answer, or else the failure (the other is null). Runs even for an
    // answer `current` then drops, or one to a screen gone: it checks its
    // own pointer.
    std::function<void(const QJsonObject* answer, const RequestError* error)> arrived = {};
    // Asked first when the answer or failure comes: false drops it whole
    // (a newer request has taken the screen's place, and its loading view).
    std::function<bool()> current = {};
    // An overtaken answer still takes the loading view down, and an
    // overtaken failure still shows the network alert.
    bool overtakenStillClears = false;
    // The screen is kept (ViewController::keepAlive) until the answer is
    // handled; false: it may go meanwhile.
    bool hold = true;
    // The answer is handled even after the screen has gone: the alerts, the
    // same request's repeat, `onAnswer`, `refused` and `failed` (which then
    // check their own pointer). Otherwise a screen gone hears nothing, and
    // only the loading view's removal and the network alert still happen.
    bool answerWhenGone = false;
    // This request's own time-out, in place of the layer's; 0: the layer's.
    qint64 timeoutMs = 0;

    // What a POST sends besides its parameters (a GET takes none of these):
    // form fields after the parameters, in this order, a name repeating as
    // often as it is given;
    RequestManager::Fields fields = {};
    // files, which make it a multipart form (the parameters and fields are
    // its text parts, the files come last);
    QList<RequestManager::FilePart> files = {};
    ScreenRequestHeaders headers = ScreenRequestHeaders::Session;
    // The answer read from its body whatever its content type, as a form
    // post's is: a body that is not one JSON object reads as an empty one,
    // and unless `status` says otherwise its status counts only when it is
    // a whole number or the text of one; without one it is refused.
    bool rawAnswer = false;
    // An answer outside 2xx came from the server: refused as an empty
    // answer (no `status` asked), not failed.
    bool httpErrorRefused = false;
    // Last, once the request is over: after `onAnswer`, `refused` or
    // `failed`, or once status 3 has handed over to the re-login and
    // `again`. Only while the screen exists (`answerWhenGone` aside).
    std::function<void()> done = {};
};

class ScreenRequest {
public:
    ScreenRequest() = delete;

    // Text or number values, as the request layer sends them.
    using Parameters = RequestManager::Parameters;
    using OnAnswer = std::function<void(const QJsonObject& answer)>;
    using Refusal = ScreenRequestRefusal;
    using Headers = ScreenRequestHeaders;
    using Options = ScreenRequestOptions;

    static void get(QWidget* screen, const QString& url, const Parameters& parameters,
                    OnAnswer onAnswer, Options options = {});
    static void post(QWidget* screen, const QString& url, const Parameters& parameters,
                     OnAnswer onAnswer, Options options = {});

    // The options of a request that outlives its screen: not held, its
    // answer handled even once the screen has gone, the loading view (when
    // it has a title) over the key window.
    static Options outliving(const QString& loading);

    using Arrived = std::function<void(const QJsonObject* answer, const RequestError* error)>;
    // An `arrived` action that logs a failure under the screens' category:
    // "<failureText> <description>".
    static Arrived logFailures(const char* failureText);
    // The same, and each answer at debug level: "<answerText> = <compact JSON>".
    static Arrived logArrivals(const QString& answerText, const char* failureText);

    // A `failed` action that logs an answer that came but could not be read
    // (not JSON, or of another content type); no answer at all is not logged.
    static void logUnreadable(const RequestError& error);
};
