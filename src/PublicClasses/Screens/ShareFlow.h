#pragma once

#include "PublicClasses/Backend/RequestManager.h"
#include "platform/ShareKits.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class PrintAndShareMainViewDelegate;
class PrintAndShareSheet;
class ViewController;

// One share of a page, the same on every screen that shares: the sheet is
// closed, the backend makes the share page (loading view "正在加载数据，请稍候..."),
// and a good reply fills the share being prepared and hands it to WeChat
// (a friend, the Moments) or Weibo by the sheet's channel.
struct ShareFlowRequest {
    QWidget* overlayOver = nullptr;
    QString url;
    bool post = true;
    RequestManager::Parameters parameters;
    // Shown for any status but 0, 3 included (no silent re-login here).
    QString failureText;
    int channel = 0;
    // The screen's Weibo message, made once the share values are filled.
    std::function<WeiboMessage()> messageToShare;
    // Runs first on a transport failure.
    std::function<void()> onTransportFailure;
    std::function<void(const QJsonObject& answer)> logAnswer;
};

namespace ShareFlow {

// The sheet opened over `root` (by its tag); null when none is open.
PrintAndShareSheet* sheetIn(QWidget* root);
// Closes the sheet over `root` and returns its channel (0 without one).
int closeTheSheet(QWidget* root);
// Opens the sheet over `root` (the whole screen, black at 0.5, tag 90809):
// it fades in over 0.3 s, or it shows at once while `pageBehind` fades in
// under it; null without the sharing folder.
QWidget* openTheSheet(QWidget* root, PrintAndShareMainViewDelegate* delegate, QWidget* pageBehind = nullptr);
// The share itself is the sharing folder's, installed by the composition root.
void setRunner(std::function<void(const ShareFlowRequest&)> runner);
void run(const ShareFlowRequest& request);
// The Weibo message of the share being prepared.
WeiboMessage messageToShare();
// Pushes the print preview of the image on the navigation of `from`.
void pushThePrintPreview(ViewController* from, const QImage& image);

} // namespace ShareFlow
