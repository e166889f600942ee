/*
 * Checks how Unity reads a server reply's status and which alert it shows. ReplyEnvelope::status
 * turns the status field into an integer. Unity's checks decide from that integer whether the
 * reply is an error, and then pick the server's message or a fixed text. The UI fixture's helper
 * gathers every visible alert, checks its title and single button, and presses that button. This
 * leaves no alert open between cases.
 */
#include "support/UiTestCase.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject parsed(const char* json)
{
    // Invalid JSON or a non-object document gives an empty object here, so a bad case reads as a
    // reply with no fields.
    return QJsonDocument::fromJson(json).object();
}

TEST(ReplyEnvelope, statusIsAnIntegerAlsoFromTextAndMissingIsZero)
{
    // Numbers, and text holding a number, are converted: a leading space, a sign or 3.0 all work.
    // A missing field, null, non-numeric text or an object all give 0.
    const std::pair<const char*, int> cases[] = {
        {R"({"status":3})", 3},      {R"({"status":"3"})", 3},    {R"({"status":" 5"})", 5},
        {R"({"status":3.0})", 3},    {R"({})", 0},                {R"({"status":null})", 0},
        {R"({"status":"abc"})", 0},  {R"({"status":{"a":1}})", 0}, {R"({"status":"-1"})", -1},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(ReplyEnvelope::status(parsed(json)), expected);
    }
}

class UnityReplyChecks : public UiTestCase {
protected:
    // Alerts are returned in the order visibleAlerts lists them, empty when none are open.
    // Pressing button 0 on each closes it, so the next case starts clean.
    static QStringList shownAndClosed()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts()) {
            EXPECT_EQ(alert->title(), QStringLiteral("提示"));
            EXPECT_EQ(alert->buttonTitles(), QStringList{QStringLiteral("确认")});
            messages.append(alert->message());
            alert->clickButtonAtIndex(0);
        }
        return messages;
    }
};

TEST_F(UnityReplyChecks, networkIsErrorShowsTheServersTextOrAFixedOne)
{
    // Only status 0, as a number or as text, or no status at all counts as success. Any other
    // value is an error. Its alert shows error_message when that is a string and the fixed text
    // otherwise, so 17 falls back.
    const struct {
        const char* json;
        bool error;
        QStringList alerts;
    } cases[] = {
        {R"({"status":0,"error_message":"x"})", false, {}},
        {R"({"status":"0"})", false, {}},
        {R"({"data":1})", false, {}},
        {R"({"status":2,"error_message":"验证码错误"})", true, {QStringLiteral("验证码错误")}},
        {R"({"status":2})", true, {QStringLiteral("数据请求错误！请稍候再试！")}},
        {R"({"status":2,"error_message":17})", true, {QStringLiteral("数据请求错误！请稍候再试！")}},
        {R"({"status":"3"})", true, {QStringLiteral("数据请求错误！请稍候再试！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Unity::networkIsError(parsed(c.json), nullptr), c.error);
        // Calling this after every row also closes that row's alert, so the alert cannot show up
        // in the next row's list.
        EXPECT_EQ(shownAndClosed(), c.alerts);
    }
}

TEST_F(UnityReplyChecks, serverErrorSuccessAndNetworkAlerts)
{
    Unity::showTheErrorAlertWhenServerError(parsed(R"({"status":5,"error_message":"手机号已注册"})"));
    EXPECT_EQ(shownAndClosed(), QStringList{QStringLiteral("手机号已注册")});
    // An empty, missing or non-string error_message all fall back to the same fixed text.
    for (const char* json : {R"({"status":5,"error_message":""})", R"({"status":5})", R"({"error_message":[1]})"}) {
        Unity::showTheErrorAlertWhenServerError(parsed(json));
        EXPECT_EQ(shownAndClosed(), QStringList{QStringLiteral("请求失败，请稍候再试！")}) << json;
    }

    Unity::showTheSuccessMessageWhenNetworkSuccess(parsed(R"({"status":0,"data":"修改成功"})"));
    EXPECT_EQ(shownAndClosed(), QStringList{QStringLiteral("修改成功")});
    // A success alert appears only when data is a string. An object or a number shows nothing.
    Unity::showTheSuccessMessageWhenNetworkSuccess(parsed(R"({"status":0,"data":{"id":1}})"));
    Unity::showTheSuccessMessageWhenNetworkSuccess(parsed(R"({"status":0,"data":3})"));
    EXPECT_TRUE(shownAndClosed().isEmpty());

    // The argument is not shown: the alert always carries the fixed network text.
    Unity::showTheErrorWhenNetworkConnetFailed(QStringLiteral("ignored"));
    EXPECT_EQ(shownAndClosed(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});

    EXPECT_EQ(Unity::getErrorFromServerData(parsed(R"({"error_message":"无此用户"})")), QStringLiteral("无此用户"));
    // A non-string error_message gives a null QString, not the number as text.
    EXPECT_TRUE(Unity::getErrorFromServerData(parsed(R"({"error_message":5})")).isNull());
    EXPECT_EQ(Unity::getErrorStringAccording(QStringLiteral("原样")), QStringLiteral("原样"));
}

} // namespace
