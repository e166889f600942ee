#include "PublicClasses/State/ShareMessages.h"

#include "platform/ServiceKeys.h"

#include <QFile>

namespace ShareMessages {

QString title(const ShareDraft& draft)
{
    return QStringLiteral("一起悦衡 精彩人生 D%1").arg(draft.sharedTitle);
}

QString description(const ShareDraft& draft)
{
    // A negative change prints its own minus sign.
    const auto line = [](const char* label, float value, const char* unit) {
        return QString::fromUtf8(label) + (value >= 0 ? QStringLiteral("+") : QString())
            + QString::asprintf("%.1f", double(value)) + QString::fromUtf8(unit);
    };
    return line("体重", draft.weightShared, "kg") + QLatin1Char('\n') + line("体脂率", draft.bodyFatRateShared, "%")
        + QLatin1Char('\n') + line("身体年龄", draft.bodyAgeShared, "");
}

QByteArray bundleImage(const char* name)
{
    QFile file(QStringLiteral(":/images/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WeChatSendRequest weChatRequest(const ShareDraft& draft, int scene)
{
    WeChatSendRequest request;
    request.message.title = title(draft);
    request.message.description = description(draft);
    request.message.thumbnailData = bundleImage(kWeChatThumbnail);
    request.message.webpageUrl = draft.sharedURLStr;
    if (scene == WeChatSendRequest::Timeline)
        request.message.mediaTagName = QString::fromLatin1(kMomentsTagName);
    request.bText = false;
    request.scene = scene;
    return request;
}

WeiboMessage weiboMessage(const ShareDraft& draft)
{
    WeiboMessage message;
    message.mediaObject.objectID = QString::fromLatin1(kWeiboObjectID);
    message.mediaObject.title = title(draft);
    message.mediaObject.description = description(draft);
    message.mediaObject.thumbnailData = bundleImage(kWeiboThumbnail);
    message.mediaObject.webpageUrl = draft.sharedURLStr;
    if (!WeiboKit::shared().isWeiboAppInstalled())
        message.text = draft.sharedURLStr;
    return message;
}

QString sendWeiboShare(const WeiboMessage& message, const QString& accessToken)
{
    WeiboSendRequest request;
    request.authRequest.redirectURI = ServiceKeys::weiboRedirectURI();
    request.authRequest.scope = QString::fromLatin1(kWeiboScope);
    request.message = message;
    request.access_token = accessToken;
    return WeiboKit::shared().sendRequest(request);
}

} // namespace ShareMessages
