/*
 * Sends a share's request to the backend, reads the reply's status and `data.errorcode`, and on
 * success stores the share page's address and figures in the Session before handing the share to
 * its channel. run sends a GET or POST through ScreenRequest with a loading text and with answers
 * handled even after the screen has gone. answer then picks between the failure alert, the share,
 * or one of two known error alerts. fillTheShare runs before deliver, so the Session already holds
 * the new page when the channel is reached.
 */
#include "Social/ShareRun.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/PrintAndShareMainViewDelegate.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/ShareMessages.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/TextValue.h"

#include <optional>

namespace {
namespace share_run {

// `data.errorcode` when the reply has one as a whole number.
std::optional<int> errorCodeOf(const QJsonObject& answer)
{
    // A missing or non-object `data` gives no code. A whole-number JSON double or a trimmed
    // numeric string both count, so 9, 9.0 and " 9 " all give 9, while 9.5 or "abc" give none.
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonValue code = data.toObject().value(QStringLiteral("errorcode"));
    if (code.isDouble() && code.toDouble() == double(code.toInt()))
        return code.toInt();
    if (code.isString()) {
        bool isNumber = false;
        const int value = code.toString().trimmed().toInt(&isNumber);
        if (isNumber)
            return value;
    }
    return std::nullopt;
}

void answer(const ShareFlowRequest& request, const QJsonObject& reply)
{
    // A status other than success shows the request's own failure text, whatever the code says.
    if (ReplyEnvelope::status(reply) != ReplyEnvelope::kSuccess) {
        Unity::showSystemAlertWithMessage(request.failureText);
        return;
    }
    const std::optional<int> code = errorCodeOf(reply);
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    // A reply without its code, or a share page without an address, shares
    // nothing: it is refused like a failed one.
    const bool hasPage = data.value(QStringLiteral("url")).isString()
        && !data.value(QStringLiteral("url")).toString().trimmed().isEmpty();
    // Example: code 0 with url "  " is refused. Code 9 with no url still reaches its alert,
    // because the address only matters for an actual share.
    if (!code || (*code == 0 && !hasPage)) {
        qCWarning(lcBackend) << "a share reply without its code or page was refused";
        Unity::showSystemAlertWithMessage(request.failureText);
        return;
    }
    // Codes other than 0, 9 and 10 end silently, with neither an alert nor a share.
    switch (*code) {
    case 0:
        ShareRun::fillTheShare(data);
        ShareRun::deliver(request.channel, request.messageToShare);
        break;
    case 9:
        Unity::showSystemAlertWithMessage(QStringLiteral("没有设置完成时间！"));
        break;
    case 10:
        Unity::showSystemAlertWithMessage(QStringLiteral("抱歉，未知错误！"));
        break;
    default:
        break;
    }
}

} // namespace share_run
} // namespace

namespace ShareRun {

void run(const ShareFlowRequest& request)
{
    // Every status is the share's own to read; the answer is handled even
    // once the sheet's screen has gone.
    ScreenRequest::Options options{
        .loading = QStringLiteral("正在加载数据，请稍候..."),
        .reLogin = false,
        .refusal = ScreenRequest::Refusal::Caller,
        .arrived =
            [request](const QJsonObject* reply, const RequestError*) {
                // `arrived` runs on every answer. With a reply it lets the caller log it; without
                // one it runs the caller's transport-failure handler, such as closing the sheet.
                if (reply && request.logAnswer)
                    request.logAnswer(*reply);
                if (!reply && request.onTransportFailure)
                    request.onTransportFailure();
            },
        .hold = false,
        .answerWhenGone = true,
    };
    // The request is captured by value, so the handler keeps its channel, failure text and message
    // builder after the caller's copy is gone.
    const auto answered = [request](const QJsonObject& reply) { share_run::answer(request, reply); };
    if (request.post)
        ScreenRequest::post(request.overlayOver, request.url, request.parameters, answered, std::move(options));
    else
        ScreenRequest::get(request.overlayOver, request.url, request.parameters, answered, std::move(options));
}

void fillTheShare(const QJsonObject& data)
{
    Session* app = Session::instance();
    // Every setter runs on each call, so each figure replaces the Session's previous one. The
    // address comes straight from `url` and is empty when that value is not a string.
    const auto text = [&data](const char* key) { return TextValue::describe(data, QString::fromLatin1(key)); };
    app->setSharedURLStr(data.value(QStringLiteral("url")).toString());
    app->setSharedTitle(TextValue::intValue(text("daycount")));
    app->setWeightShared(TextValue::floatValue(text("weightchg")));
    app->setBodyFatRateShared(TextValue::floatValue(text("bfrchg")));
    app->setBodyAgeShared(TextValue::floatValue(text("bagechg")));
}

void deliver(int channel, const std::function<WeiboMessage()>& message)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    switch (channel) {
    // The WeChat channels only post a notification with no payload; the share's address and
    // figures stay in the Session where fillTheShare put them.
    case PrintAndShareSheet::WeChatFriend:
        center.postNotificationName(QString::fromLatin1(WXShareToFriend));
        break;
    case PrintAndShareSheet::WeChatMoments:
        center.postNotificationName(QString::fromLatin1(WXShareToFriendCircle));
        break;
    case PrintAndShareSheet::Weibo:
        // Weibo is sent at once, with the caller's message builder when one is given, ShareFlow's
        // default message otherwise, and the session's Weibo token.
        ShareMessages::sendWeiboShare(message ? message() : ShareFlow::messageToShare(), Session::instance()->wbtoken());
        break;
    default:
        break;
    }
}

} // namespace ShareRun
