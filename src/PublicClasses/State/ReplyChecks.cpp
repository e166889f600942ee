/*
 * Turns backend answers and failed requests into alerts with no parent window. The message comes
 * from the answer's envelope or from a fixed text.
 */
#include "PublicClasses/State/ReplyChecks.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/AppAlert.h"

namespace {
const QString kNetworkFailedText = QStringLiteral("网络请求失败，请检查您的网络设置！");
} // namespace

QString ReplyChecks::getErrorFromServerData(const QJsonObject& answer)
{
    return ReplyEnvelope::errorMessage(answer);
}

QString ReplyChecks::getErrorStringAccording(const QString& text)
{
    // Passes the text through unchanged.
    return text;
}

bool ReplyChecks::networkIsError(const QJsonObject& answer, QWidget* controller)
{
    Q_UNUSED(controller);
    if (ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess)
        return false;
    const QString message = ReplyEnvelope::errorMessage(answer);
    // Only a null message gets the fixed text here; an empty message that is present is shown as
    // is.
    AppAlert::showSystemAlertWithMessage(message.isNull() ? QStringLiteral("数据请求错误！请稍候再试！") : message, nullptr);
    return true;
}

void ReplyChecks::showTheErrorAlertWhenServerError(const QJsonObject& answer)
{
    const QString message = ReplyEnvelope::errorMessage(answer);
    // Here a null message and an empty one both get the fixed text.
    AppAlert::showSystemAlertWithMessage(message.isEmpty() ? QStringLiteral("请求失败，请稍候再试！") : message, nullptr);
}

void ReplyChecks::showTheErrorWhenNetworkConnetFailed()
{
    AppAlert::showSystemAlertWithMessage(kNetworkFailedText, nullptr);
}

void ReplyChecks::showTheSuccessMessageWhenNetworkSuccess(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(QStringLiteral("data"));
    // Data of any other type shows nothing.
    if (data.isString())
        AppAlert::showSystemAlertWithMessage(data.toString(), nullptr);
}
