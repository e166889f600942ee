#pragma once

#include <QJsonObject>
#include <QString>

class QWidget;

// What a screen shows of a backend answer or of a failed request.
class ReplyChecks {
public:
    ReplyChecks() = delete;

    // The answer's `error_message` when it is a text; null otherwise.
    static QString getErrorFromServerData(const QJsonObject& answer);
    static QString getErrorStringAccording(const QString& text);
    // `status` not 0: an alert with `error_message` (or a fixed text) and
    // true; 0: nothing and false.
    static bool networkIsError(const QJsonObject& answer, QWidget* controller = nullptr);
    static void showTheErrorAlertWhenServerError(const QJsonObject& answer);
    static void showTheErrorWhenNetworkConnetFailed();
    template <typename Unused>
    static void showTheErrorWhenNetworkConnetFailed(const Unused&)
    {
        showTheErrorWhenNetworkConnetFailed();
    }
    // An alert with `data` when it is a text.
    static void showTheSuccessMessageWhenNetworkSuccess(const QJsonObject& answer);
};
