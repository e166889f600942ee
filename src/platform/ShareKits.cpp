#include "platform/ShareKits.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QUuid>
#include <QVBoxLayout>

#include <functional>

namespace {
namespace share_kits {

// "0" switches an app off; anything else (or nothing) leaves it installed.
bool installedByEnvironment(const char* variable, int forced)
{
    // A value set by setInstalled (0 or 1) overrides the environment, and reset puts -1 back. With
    // -1 and the variable unset, the empty string differs from "0", so the app counts as
    // installed.
    if (forced >= 0)
        return forced == 1;
    return qEnvironmentVariable(variable) != QLatin1String("0");
}

QString newRequestId()
{
    // Hex digits and hyphens only, so the same id serves as a file-name part, a pending-set entry
    // and the answer URL's request item.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QJsonObject pageRecord(const ShareWebPage& page)
{
    // Base64 turns the raw thumbnail bytes into text that JSON can hold; an empty thumbnail gives
    // an empty string.
    return {{QStringLiteral("objectID"), page.objectID},
            {QStringLiteral("title"), page.title},
            {QStringLiteral("description"), page.description},
            {QStringLiteral("link"), page.webpageUrl},
            {QStringLiteral("thumbnail"), QString::fromLatin1(page.thumbnailData.toBase64())}};
}

// Shares/<time>-<app>-<id>.json; a failure is only logged: the share goes on.
void writeRecord(const QString& app, const QString& id, const QJsonObject& record)
{
    const QString folder = AppPaths::privateFolder(QStringLiteral("Shares"));
    // The stamp is UTC to the millisecond, 17 digits, so names sort by sending time, and the id
    // keeps two requests in one millisecond apart.
    const QString name = QStringLiteral("%1-%2-%3.json")
                             .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")), app, id);
    QString error;
    if (!AppPaths::writePrivateFile(QDir(folder).filePath(name), QJsonDocument(record).toJson(), &error))
        qCWarning(lcKits).noquote() << "the share request could not be written:" << error;
}

// The other app's screen for one request: what it would post, and the three
// ways its user can leave it. `answer` gets the code chosen.
QWidget* openAppWindow(const QString& appName, const ShareWebPage& page, const QString& extra,
                       const std::function<void(int code)>& answer, int cancelCode, int failCode)
{
    auto* window = new QWidget;
    // A button's close() then destroys the window, and the QPointer kept by ShareAppStandIn turns
    // null by itself.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("shareAppWindow"));
    window->setWindowTitle(appName);
    window->setFixedWidth(300);
    auto* layout = new QVBoxLayout(window);

    auto* app = new QLabel(appName, window);
    app->setObjectName(QStringLiteral("appNameLabel"));
    app->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    layout->addWidget(app);

    auto* row = new QHBoxLayout;
    auto* thumbnail = new QLabel(window);
    thumbnail->setObjectName(QStringLiteral("thumbnailLabel"));
    thumbnail->setFixedSize(60, 60);
    QPixmap picture;
    // Thumbnail data that does not decode as an image leaves the 60x60 label blank rather than
    // stopping the share.
    if (picture.loadFromData(page.thumbnailData))
        thumbnail->setPixmap(picture.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(thumbnail, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(page.title, window);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* description = new QLabel(page.description, window);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    description->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    layout->addLayout(row);

    auto* link = new QLabel(page.webpageUrl, window);
    link->setObjectName(QStringLiteral("linkLabel"));
    link->setWordWrap(true);
    link->setStyleSheet(QStringLiteral("color: #576b95;"));
    layout->addWidget(link);
    if (!extra.isEmpty()) {
        auto* note = new QLabel(extra, window);
        note->setObjectName(QStringLiteral("noteLabel"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: gray;"));
        layout->addWidget(note);
    }

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        int code;
    } choices[] = {{"sendBtn", "发送", 0}, {"cancelBtn", "取消", cancelCode}, {"failBtn", "失败", failCode}};
    for (const auto& choice : choices) {
        auto* button = new QPushButton(QString::fromUtf8(choice.text), window);
        button->setObjectName(QString::fromLatin1(choice.name));
        const int code = choice.code;
        // With the window as context the connection ends with the window; the window is closed
        // before the answer callback runs.
        QObject::connect(button, &QPushButton::clicked, window, [window, answer, code] {
            window->close();
            answer(code);
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    window->adjustSize();
    // It sits 12 px right of the phone window's top-right corner; without a key window it keeps
    // the position the system gives it.
    if (PhoneWindow* phone = PhoneWindow::keyWindow())
        window->move(phone->frameGeometry().topRight() + QPoint(12, 0));
    window->show();
    return window;
}

// Builds <scheme>://answer?request=<id>&code=<code>, with any extra items appended in order; for
// example code -2 gives code=-2 in the query.
QString answerURL(const QString& scheme, const QString& requestId, int code, const QList<QPair<QString, QString>>& more = {})
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("answer"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("request"), requestId);
    query.addQueryItem(QStringLiteral("code"), QString::number(code));
    for (const auto& [name, value] : more)
        query.addQueryItem(name, value);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// The request id and code of an answer URL of that scheme; false for any
// other URL or a code that is not a number.
bool readAnswer(const QUrl& url, const QString& scheme, QString* requestId, int* code, QUrlQuery* query)
{
    // An empty scheme, from a kit that is not registered, matches nothing; other hosts under the
    // right scheme are refused as well.
    if (!url.isValid() || scheme.isEmpty() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0
        || url.host() != QLatin1String("answer"))
        return false;
    *query = QUrlQuery(url);
    *requestId = query->queryItemValue(QStringLiteral("request"));
    bool isNumber = false;
    *code = query->queryItemValue(QStringLiteral("code")).toInt(&isNumber);
    // A missing code item reads as an empty string, which toInt rejects, so "code" must be present
    // and numeric and "request" non-empty; code=abc fails.
    return isNumber && !requestId->isEmpty();
}

void closeWindow(QPointer<QWidget>& window)
{
    // Deleting through the QPointer does nothing when the window is already gone, for example
    // after a button closed it.
    delete window.data();
    window.clear();
}

} // namespace share_kits
} // namespace

// --- Both stand-in apps --------------------------------------------------------------

bool ShareAppStandIn::isInstalled() const
{
    return share_kits::installedByEnvironment(m_installedVariable, m_installed);
}

QString ShareAppStandIn::send(const QString& app, QJsonObject record, const QString& windowTitle, const ShareWebPage& page,
                              const QString& note, const AnswerURL& answerURL, int cancelCode, int failCode,
                              const char* sourceApplication)
{
    using namespace share_kits;
    const QString id = newRequestId();
    record.insert(QStringLiteral("app"), app);
    record.insert(QStringLiteral("request"), id);
    writeRecord(app, id, record);
    m_sent.append(record);
    m_pending.insert(id);
    closeWindow(m_window);
    const QString source = QString::fromLatin1(sourceApplication);
    // The callback holds copies of answerURL, the id and the source name, so it stays usable after
    // send returns; a button press opens the answer URL with that source application.
    m_window = openAppWindow(
        windowTitle, page, note,
        [answerURL, id, source](int code) { PhoneApplication::shared().openURL(answerURL(id, code), source); }, cancelCode,
        failCode);
    return id;
}

bool ShareAppStandIn::take(const QUrl& url, const QString& scheme, QString* requestId, int* code, QUrlQuery* query)
{
    // remove() is true only for an id still pending, so each answer is taken once and the same URL
    // a second time returns false. readAnswer fills the outputs even when the id is not pending.
    return share_kits::readAnswer(url, scheme, requestId, code, query) && m_pending.remove(*requestId);
}

void ShareAppStandIn::reset()
{
    m_installed = -1;
    m_pending.clear();
    m_sent.clear();
    share_kits::closeWindow(m_window);
}

// --- WeChat -------------------------------------------------------------------------

WeChatKit& WeChatKit::shared()
{
    static WeChatKit kit;
    return kit;
}

void WeChatKit::registerApp(const QString& appId, const QString& appDescription)
{
    m_appId = appId;
    m_description = appDescription;
    // Only the description is logged; the app id, which is also the answer scheme, is not.
    qCInfo(lcKits).noquote() << "WeChat kit registered:" << appDescription;
}

QString WeChatKit::sendReq(const WeChatSendRequest& request)
{
    // An empty id tells the caller that nothing was recorded, written or shown.
    if (!isWXAppInstalled() || !isRegistered())
        return QString();
    QJsonObject record = share_kits::pageRecord(request.message);
    record.insert(QStringLiteral("scene"), request.scene);
    record.insert(QStringLiteral("textOnly"), request.bText);
    record.insert(QStringLiteral("mediaTagName"), request.message.mediaTagName);
    qCInfo(lcKits) << "WeChat request sent, scene" << request.scene;
    // The scheme is copied now, so the answer carries the id registered at send time, while take
    // compares it with the id registered when the answer arrives.
    const QString scheme = m_appId;
    return m_app.send(
        QStringLiteral("wechat"), record,
        request.scene == WeChatSendRequest::Timeline ? QStringLiteral("微信 · 朋友圈") : QStringLiteral("微信 · 发送给朋友"),
        request.message, QString(),
        [scheme](const QString& id, int code) { return share_kits::answerURL(scheme, id, code); }, kCancelled, kFailed,
        kSourceApplication);
}

bool WeChatKit::handleOpenURL(const QUrl& url, WeChatKitDelegate* delegate)
{
    QString id;
    int code = 0;
    QUrlQuery query;
    if (!m_app.take(url, m_appId, &id, &code, &query)) {
        qCWarning(lcKits) << "a WeChat answer to no request of this app was ignored";
        return false;
    }
    // A null delegate still uses up the pending id, and the call returns true.
    if (delegate)
        delegate->weChatDidAnswer(WeChatAnswer{code, id, true});
    return true;
}

void WeChatKit::reset()
{
    m_app.reset();
}

// --- Weibo --------------------------------------------------------------------------

WeiboKit& WeiboKit::shared()
{
    static WeiboKit kit;
    return kit;
}

void WeiboKit::registerApp(const QString& appKey)
{
    m_appKey = appKey;
    // Neither the key nor any token reaches the log, debug mode or not.
    qCInfo(lcKits) << "Weibo kit registered" << (m_debugMode ? "(debug mode)" : "");
}

QString WeiboKit::sendRequest(const WeiboSendRequest& request)
{
    // Unlike WeChat, a missing Weibo app does not stop the request: it is still recorded and
    // shown, with the note marking it as the web page.
    if (!isRegistered())
        return QString();
    const bool installed = isWeiboAppInstalled();
    QJsonObject record = share_kits::pageRecord(request.message.mediaObject);
    record.insert(QStringLiteral("text"), request.message.text);
    record.insert(QStringLiteral("redirectURI"), request.authRequest.redirectURI);
    record.insert(QStringLiteral("scope"), request.authRequest.scope);
    // Only whether a token was given is recorded, never the token itself.
    record.insert(QStringLiteral("tokenSent"), !request.access_token.isEmpty());
    record.insert(QStringLiteral("weiboAppInstalled"), installed);
    if (m_debugMode)
        qCDebug(lcKits) << "Weibo request sent; app installed:" << installed
                        << "token sent:" << !request.access_token.isEmpty();
    // The note is the web-page marker when the app is missing, followed by the text label and the
    // message text when there is text; with the app installed and no text it stays empty and the
    // window shows no note.
    QString note = installed ? QString() : QStringLiteral("（微博网页）");
    if (!request.message.text.isEmpty())
        note += QStringLiteral("文字：") + request.message.text;
    // callbackScheme is "wb" plus the key at send time, so a later registerApp with another key
    // changes what take accepts.
    const QString scheme = callbackScheme();
    return m_app.send(
        QStringLiteral("weibo"), record, QStringLiteral("微博"), request.message.mediaObject, note,
        [scheme](const QString& id, int code) {
            QList<QPair<QString, QString>> more;
            if (code == 0) {
                // A fresh authorisation comes with every post.
                more.append({QStringLiteral("token"), QUuid::createUuid().toString(QUuid::Id128)});
                // bounded(low, high) excludes high, so the uid is a ten-digit number from
                // 1000000000 to 1999999999.
                more.append({QStringLiteral("uid"), QString::number(QRandomGenerator::global()->bounded(1000000000, 2000000000))});
            }
            return share_kits::answerURL(scheme, id, code, more);
        },
        kCancelled, kFailed, kSourceApplication);
}

bool WeiboKit::handleOpenURL(const QUrl& url, WeiboKitDelegate* delegate)
{
    QString id;
    int code = 0;
    QUrlQuery query;
    if (!m_app.take(url, callbackScheme(), &id, &code, &query)) {
        qCWarning(lcKits) << "a Weibo answer to no request of this app was ignored";
        return false;
    }
    WeiboAnswer answer;
    answer.statusCode = code;
    answer.requestId = id;
    // These stay empty for cancel and fail answers, which carry no token or uid items.
    answer.accessToken = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    answer.userID = query.queryItemValue(QStringLiteral("uid"), QUrl::FullyDecoded);
    if (delegate)
        delegate->weiboDidAnswer(answer);
    return true;
}

void WeiboKit::reset()
{
    m_app.reset();
}
