#pragma once

#include "App/AppDelegate.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "platform/AlertView.h"
#include "platform/NotificationCenter.h"
#include "platform/ShareKits.h"

#include <QByteArray>
#include <QStringList>

#include <ctime>

// What the share tests share: the two kits registered and the app delegate
// sending to WeChat as the start-up makes it, the open alerts, and a pinned
// time zone for the dates a share sends.
namespace ShareTesting {

inline void registerTheKits(AppDelegate* app)
{
    WeChatKit::shared().registerApp(QStringLiteral("wx0123456789abcdef"), QStringLiteral("悦衡"));
    WeiboKit::shared().registerApp(QStringLiteral("123456789"));
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(app, QString::fromLatin1(WXShareToFriend), &AppDelegate::sendContentToFriend);
    center.addObserver(app, QString::fromLatin1(WXShareToFriendCircle), &AppDelegate::sendContentToFriendCircle);
}

inline QStringList alerts()
{
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlerts())
        messages << alert->message();
    return messages;
}

inline void dismissAlerts()
{
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->clickButtonAtIndex(0);
}


} // namespace ShareTesting
