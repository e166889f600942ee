// The main screen's message red dot: one on the settings tab item, one on
// the notices row, lit and cleared together.
#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/DeviceScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>

namespace {
namespace red_dot {

// Each dot is found again by its tag under its parent. removeDot deletes every view carrying the
// tag under that parent, so these tags must not be used by other views under the tab bar or the
// notices button.
constexpr qint64 kTabDotTag = 335;
constexpr qint64 kRowDotTag = 336;

// The 8 by 8 frame with corner radius 4 makes a red circle. It ignores mouse events so taps still
// reach the tab item or row button beneath it, and it is raised above the parent's other children.
QWidget* makeDot(QWidget* parent, qint64 tag, const char* name, const QRect& frame)
{
    auto* dot = new QWidget(parent);
    dot->setObjectName(QLatin1String(name));
    ViewTags::setTag(dot, tag);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewStyle::setBackgroundColor(dot, QColor(255, 0, 0));
    ViewStyle::setCornerRadius(dot, 4);
    ViewStyle::setMasksToBounds(dot, true);
    dot->setGeometry(frame);
    dot->show();
    dot->raise();
    return dot;
}

void removeDot(QWidget* parent, qint64 tag)
{
    // A null parent ends the loop at once. The tag is cleared before deleteLater because the
    // widget stays alive until the event loop runs; otherwise viewWithTag would keep returning it
    // and the loop would never end.
    while (QWidget* dot = parent ? ViewTags::viewWithTag(parent, tag) : nullptr) {
        ViewTags::setTag(dot, 0);
        dot->hide();
        dot->deleteLater();
    }
}

} // namespace red_dot
} // namespace

void AllControlViewController::showRedDot()
{
    // The notification is posted on every call, even when the dot is already lit; only the
    // vibration and the dots are skipped then.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(USER_RECIVE_REMOTE_NOTIFICATION_NAME));
    if (hasTheRowRedDot())
        return;
    SystemSound::playSystemSound(SystemSound::kVibrate);
    const int width = DeviceScreen::width();
    if (tabBar)
        red_dot::makeDot(tabBar, red_dot::kTabDotTag, "tabRedDot", QRect(width - 20, 8, 8, 8));
    // The page is built hidden: the visible tab does not change.
    if (!setBgView)
        buildTheSettingView();
    lightTheRowRedDot();
}

bool AllControlViewController::hasTheRowRedDot() const
{
    return setingMainV && setingMainV->notificationBtn
        && ViewTags::viewWithTag(setingMainV->notificationBtn, red_dot::kRowDotTag);
}

void AllControlViewController::lightTheRowRedDot()
{
    // The row dot sits 40 points from the screen's right edge, at x 335 on a 375-wide screen; the
    // tab dot sits 20 points in, at 355.
    if (setingMainV && setingMainV->notificationBtn && !hasTheRowRedDot())
        red_dot::makeDot(setingMainV->notificationBtn, red_dot::kRowDotTag, "rowRedDot",
                         QRect(DeviceScreen::width() - 40, 17, 8, 8));
}

void AllControlViewController::closeRedDot()
{
    if (setingMainV)
        red_dot::removeDot(setingMainV->notificationBtn, red_dot::kRowDotTag);
    // It works when either dot or the settings page is missing, because removeDot tolerates a null
    // parent and an absent tag.
    red_dot::removeDot(tabBar, red_dot::kTabDotTag);
}
