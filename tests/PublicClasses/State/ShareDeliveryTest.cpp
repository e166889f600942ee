// The WeChat and Weibo messages, their sending, and the answers that come
// back by URL through the two apps' stand-in windows.
#include "support/AppTestCase.h"
#include "support/LogCapture.h"
#include "support/ShareTesting.h"
#include "support/UiTestCase.h"

#include "App/AppDelegate.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/State/ShareMessages.h"
#include "platform/AlertView.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneApplication.h"
#include "platform/ShareKits.h"

#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// Builds a draft whose day count goes into sharedTitle; the default address is the one the friend
// test expects in the recorded "link" field.
ShareDraft draft(qint32 days, float weight, float fat, float age, const QString& url = QStringLiteral("https://s.example/p/1"))
{
    ShareDraft share;
    share.sharedTitle = days;
    share.weightShared = weight;
    share.bodyFatRateShared = fat;
    share.bodyAgeShared = age;
    share.sharedURLStr = url;
    return share;
}

using ShareTesting::alerts;
using ShareTesting::dismissAlerts;

} // namespace

// The fixture points the share kits and the phone's life-cycle delegate at the app delegate, and
// records for each WXShareEnd notice how many alerts were visible when it arrived.
class ShareDelivery : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        ShareTesting::registerTheKits(appDelegate());
        PhoneApplication::shared().setLifeCycleDelegate(appDelegate());
        // Storing the alert count instead of a flag lets tests check order: a recorded 0 means no
        // result alert was up yet when the end notice came.
        NotificationCenter::defaultCenter().addObserver(&m_observer, QString::fromLatin1(WXShareEnd),
                                                        [this](const Notification&) {
                                                            // Posted before the result's alert.
                                                            m_ends.append(alerts().size());
                                                        });
    }
    void TearDown() override
    {
        // Alerts are dismissed before the base teardown so none from this test is counted by
        // alerts() in the next.
        dismissAlerts();
        UiTestCase::TearDown();
    }

    // The chosen button of the app's stand-in window.
    static void answerIn(QWidget* appWindow, const char* button)
    {
        // ASSERT_NE in a void helper only returns from the helper, so the calling test goes on
        // without the click.
        ASSERT_NE(appWindow, nullptr);
        QTest::mouseClick(child<QPushButton>(appWindow, QString::fromLatin1(button)), Qt::LeftButton);
    }
    static QString weiboURL(const QString& requestId, int code, const QString& token = QString())
    {
        QString url = QStringLiteral("wb123456789://answer?request=%1&code=%2").arg(requestId).arg(code);
        if (!token.isEmpty())
            url += QStringLiteral("&token=") + token + QStringLiteral("&uid=42");
        return url;
    }

    QObject m_observer;
    QList<int> m_ends;
};

// The title ends in D and the day count; the description writes each change with an explicit sign
// and one decimal, so a zero change reads "+0.0", as in draft(12, 1.5, -0.8, 0) giving "+1.5kg",
// "-0.8%" and "+0.0".
TEST_F(ShareDelivery, theMessageTextsFollowTheSignsOfTheChanges)
{
    const struct {
        ShareDraft share;
        QString title;
        QString description;
    } cases[] = {
        {draft(12, 1.5f, -0.8f, 0), QStringLiteral("一起悦衡 精彩人生 D12"),
         QStringLiteral("体重+1.5kg\n体脂率-0.8%\n身体年龄+0.0")},
        {draft(30, -1.5f, 0, 2), QStringLiteral("一起悦衡 精彩人生 D30"), QStringLiteral("体重-1.5kg\n体脂率+0.0%\n身体年龄+2.0")},
        {draft(0, 1.2f, -0.5f, 0), QStringLiteral("一起悦衡 精彩人生 D0"), QStringLiteral("体重+1.2kg\n体脂率-0.5%\n身体年龄+0.0")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShareMessages::title(c.share), c.title);
        EXPECT_EQ(ShareMessages::description(c.share), c.description);
        const WeiboMessage weibo = ShareMessages::weiboMessage(c.share);
        EXPECT_EQ(weibo.mediaObject.title, c.title);
        EXPECT_EQ(weibo.mediaObject.description, c.description);
        EXPECT_EQ(weibo.mediaObject.objectID, QStringLiteral("identifier1"));
        // The thumbnail must be PNG data, recognised by the PNG signature at its start.
        EXPECT_TRUE(weibo.mediaObject.thumbnailData.startsWith("\x89PNG"));
    }
}

// Sends one draft to a friend and then to moments, and compares the two recorded JSON objects key
// by key; only the scene (0, then 1), the moments tag and each send's own request id may differ.
TEST_F(ShareDelivery, friendAndMomentsDifferInSceneAndTagOnly)
{
    Session::instance()->shareDraft() = draft(12, 1.5f, -0.8f, 0);
    appDelegate()->sendContentToFriend();
    appDelegate()->sendContentToFriendCircle();
    const QList<QJsonObject>& sent = WeChatKit::shared().sentRecords();
    ASSERT_EQ(sent.size(), 2);
    QStringList differing;
    // QJsonObject::keys returns its keys sorted, so the differing list comes out in alphabetical
    // order, as the expected list is written.
    for (const QString& key : sent[0].keys())
        if (sent[0].value(key) != sent[1].value(key))
            differing << key;
    EXPECT_EQ(differing, (QStringList{QStringLiteral("mediaTagName"), QStringLiteral("request"), QStringLiteral("scene")}));
    EXPECT_EQ(sent[0].value(QStringLiteral("scene")).toInt(), 0);
    EXPECT_EQ(sent[1].value(QStringLiteral("scene")).toInt(), 1);
    EXPECT_EQ(sent[1].value(QStringLiteral("mediaTagName")).toString(), QStringLiteral("WECHAT_TAG_JUMP_SHOWRANK"));
    EXPECT_EQ(sent[0].value(QStringLiteral("link")).toString(), QStringLiteral("https://s.example/p/1"));
    EXPECT_FALSE(sent[0].value(QStringLiteral("textOnly")).toBool());
    // Each request is kept as a file under the data root.
    EXPECT_EQ(QDir(AppPaths::dataRoot() + QStringLiteral("/Shares")).entryList(QDir::Files).size(), 2);
}

// With Weibo installed the message text stays empty; without it the text carries the share
// address, which is also the media object's web page URL.
TEST_F(ShareDelivery, theWeiboTextCarriesTheAddressOnlyWithoutTheApp)
{
    const ShareDraft share = draft(3, 0, 0, 0, QStringLiteral("https://s.example/p/9"));
    WeiboKit::shared().setInstalled(true);
    EXPECT_TRUE(ShareMessages::weiboMessage(share).text.isEmpty());
    WeiboKit::shared().setInstalled(false);
    const WeiboMessage missing = ShareMessages::weiboMessage(share);
    EXPECT_EQ(missing.text, QStringLiteral("https://s.example/p/9"));
    EXPECT_EQ(missing.mediaObject.webpageUrl, QStringLiteral("https://s.example/p/9"));
}

TEST_F(ShareDelivery, weChatAnswersShowTheirResultAfterTheEndNotice)
{
    const struct {
        const char* button;
        QString alert;
    } cases[] = {{"sendBtn", QStringLiteral("亲，恭喜您，分享成功！")},
                 {"cancelBtn", QStringLiteral("分享失败，用户取消分享！")},
                 {"failBtn", QStringLiteral("亲，链接分享失败，错误Id为-1！")}};
    for (const auto& c : cases) {
        // m_ends is cleared each round so the check below sees only this round's notice.
        m_ends.clear();
        appDelegate()->sendContentToFriend();
        QWidget* window = WeChatKit::shared().appWindow();
        ASSERT_NE(window, nullptr);
        // No draft is set in this test, so the window must show the description of a default
        // ShareDraft.
        EXPECT_EQ(child<QLabel>(window, QStringLiteral("descriptionLabel"))->text(), ShareMessages::description(ShareDraft{}));
        answerIn(window, c.button);
        EXPECT_EQ(alerts(), QStringList{c.alert}) << c.button;
        EXPECT_EQ(m_ends, QList<int>{0}) << c.button;
        EXPECT_TRUE(WeChatKit::shared().pendingRequestIds().isEmpty());
        dismissAlerts();
    }
}

// Cancel and fail leave the session without a Weibo token and only a sent post stores one; no
// WXShareEnd is posted for Weibo answers, so m_ends stays empty.
TEST_F(ShareDelivery, weiboAnswersShowTheirResultAndOnlyAPostKeepsTheToken)
{
    const struct {
        const char* button;
        QString alert;
        bool tokenKept;
    } cases[] = {{"cancelBtn", QStringLiteral("分享失败，用户取消分享！"), false},
                 {"failBtn", QStringLiteral("亲，链接分享失败，错误Id为-2！"), false},
                 {"sendBtn", QStringLiteral("亲，恭喜您，分享成功！"), true}};
    LogCapture log;
    for (const auto& c : cases) {
        // Each send passes the session's current token, which stays empty until the send case has
        // stored one.
        ShareMessages::sendWeiboShare(ShareMessages::weiboMessage(ShareDraft{}), Session::instance()->wbtoken());
        answerIn(WeiboKit::shared().appWindow(), c.button);
        EXPECT_EQ(alerts(), QStringList{c.alert}) << c.button;
        EXPECT_EQ(!Session::instance()->wbtoken().isEmpty(), c.tokenKept) << c.button;
        dismissAlerts();
    }
    // The successful answer, which carries uid=42 in weiboURL's form, also leaves a current Weibo
    // user id in the session.
    EXPECT_FALSE(Session::instance()->wbCurrentUserID().isEmpty());
    EXPECT_TRUE(m_ends.isEmpty());

    // The next share goes with it; neither the log nor the written request holds it.
    const QString token = Session::instance()->wbtoken();
    ShareMessages::sendWeiboShare(ShareMessages::weiboMessage(ShareDraft{}), token);
    // The first record is from the cancel round, sent with the empty token, so it has tokenSent
    // false while the last, sent with the stored token, has it true.
    EXPECT_FALSE(WeiboKit::shared().sentRecords().first().value(QStringLiteral("tokenSent")).toBool());
    EXPECT_TRUE(WeiboKit::shared().sentRecords().last().value(QStringLiteral("tokenSent")).toBool());
    EXPECT_FALSE(log.contains(token));
    // Every written request file under Shares is read whole and searched for the token's UTF-8
    // bytes.
    for (const QString& name : QDir(AppPaths::dataRoot() + QStringLiteral("/Shares")).entryList(QDir::Files)) {
        QFile file(AppPaths::dataRoot() + QStringLiteral("/Shares/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(token.toUtf8()));
    }
}

// An answer is handled only when its scheme and request id match an open request of the kit that
// sent it; anything else returns false from both entry points and leaves no alert, end notice or
// token.
TEST_F(ShareDelivery, onlyAnAnswerToAnOpenRequestOfThisAppIsTaken)
{
    ShareMessages::sendWeiboShare(ShareMessages::weiboMessage(ShareDraft{}), QString());
    const QString id = WeiboKit::shared().sentRecords().last().value(QStringLiteral("request")).toString();
    appDelegate()->sendContentToFriend();
    const QString weChatId = WeChatKit::shared().sentRecords().last().value(QStringLiteral("request")).toString();
    PhoneApplication& phone = PhoneApplication::shared();

    // A cancel that carries a token stores nothing.
    EXPECT_TRUE(phone.openURL(weiboURL(id, -1, QStringLiteral("stolen")), QStringLiteral("com.sina.weibo")));
    EXPECT_TRUE(Session::instance()->wbtoken().isEmpty());
    dismissAlerts();

    // The WeChat request id is still open, but its last entry has the code "zero", which is not a
    // number, so that answer is refused as well and the id stays pending.
    const QString refused[] = {
        QString(),
        QStringLiteral("myapp://answer?request=%1&code=0").arg(id),
        QStringLiteral("https://example.com/"),
        weiboURL(id, 0, QStringLiteral("again")),                                   // answered already
        weiboURL(QStringLiteral("made-up"), 0, QStringLiteral("t")),               // never sent
        QStringLiteral("wx0123456789abcdef://answer?request=%1&code=0").arg(id),    // another kit's request
        QStringLiteral("wx0123456789abcdef://answer?request=%1&code=zero").arg(weChatId),
    };
    for (const QString& url : refused) {
        // Both openURL from another source app and a direct handleOpenURL on the delegate must
        // refuse each URL.
        EXPECT_FALSE(phone.openURL(url, QStringLiteral("com.example.other"))) << url.toStdString();
        EXPECT_FALSE(appDelegate()->handleOpenURL(url)) << url.toStdString();
    }
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(m_ends.isEmpty());
    EXPECT_TRUE(Session::instance()->wbtoken().isEmpty());
    // Only the WeChat request is left pending, since the Weibo one was closed by the cancel above.
    EXPECT_EQ(WeChatKit::shared().pendingRequestIds(), QSet<QString>{weChatId});
}

TEST_F(ShareDelivery, withoutWeChatNothingIsSentAndNoEndIsPosted)
{
    WeChatKit::shared().setInstalled(false);
    appDelegate()->sendContentToFriendCircle();
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("抱歉，您尚未安装微信！")});
    EXPECT_TRUE(WeChatKit::shared().sentRecords().isEmpty());
    EXPECT_EQ(WeChatKit::shared().appWindow(), nullptr);
    EXPECT_TRUE(m_ends.isEmpty());
}
