/*
 * Base screen that ties a ViewController's lifecycle to the custom nav bar. On appear and
 * disappear it logs the page's begin and end under the bar's title, and it installs the back swipe
 * when that is enabled. It routes the bar's back action and an optional right button to
 * overridable handlers. The page name is read from the bar each time, so the bar must already
 * exist when the screen appears.
 */
#include "PublicClasses/Widgets/MyBaseViewController.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

MyBaseViewController::MyBaseViewController(QWidget* parent)
    : ViewController(parent)
    , m_isRightGesture(true)
{
}

MyBaseViewController::MyBaseViewController(const QString& nibName, QWidget* parent)
    : ViewController(parent)
    , m_isRightGesture(false)
{
    Q_UNUSED(nibName);
}

QString MyBaseViewController::pageName() const
{
    // Only direct children are searched; a bar nested deeper gives an empty name and no page
    // logging.
    for (QObject* child : children()) {
        if (auto* bar = qobject_cast<MyCustomNavBar*>(child))
            return bar->getTitleLabel() ? bar->getTitleLabel()->text() : QString();
    }
    return QString();
}

void MyBaseViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    const QString name = pageName();
    if (!name.isEmpty()) {
        AnalyticsClient::shared().beginLogPageView(name);
        qCInfo(lcUi).noquote() << QStringLiteral("进入 title = %1").arg(name);
    }
    // Runs on every appearance, not only the first.
    if (m_isRightGesture)
        addRightGesture();
}

void MyBaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    const QString name = pageName();
    if (!name.isEmpty()) {
        AnalyticsClient::shared().endLogPageView(name);
        qCInfo(lcUi).noquote() << QStringLiteral("离开 title = %1").arg(name);
    }
}

void MyBaseViewController::setVc_title(const QString& title)
{
    Unity::addNavigationBar(this, title, m_backIsHidden);
}

void MyBaseViewController::leftBtnClicked(QObject* sender)
{
    Q_UNUSED(sender);
    if (NavigationController* navigation = navigationController()) {
        // Only the top screen pops, so a late back tap or swipe on a screen already covered does
        // nothing.
        if (navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
    }
}

void MyBaseViewController::showRightBtn(const QString& title)
{
    QWidget* bar = ViewTags::viewWithTag(this, MyCustomNavBar::kTag);
    if (!bar)
        return;
    auto* button = new QPushButton(title, bar);
    button->setObjectName(QStringLiteral("rightBtn"));
    button->setFont(Unity::getCurrentFont(17));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; }"));
    // Pinned to the bar's right end, 60×30, with its bottom 7 above the bar's bottom: on a 375×64
    // bar it sits at (315, 27).
    ViewStyle::pin(button, [](const QRect& r) { return QRect(r.width() - 60, r.height() - 7 - 30, 60, 30); });
    button->show();
    button->raise();
    QPointer<MyBaseViewController> self(this);
    connect(button, &QPushButton::clicked, this, [self, button] {
        if (self)
            self->rightBtnClicked(button);
    });
}

void MyBaseViewController::rightBtnClicked(QObject* sender)
{
    Q_UNUSED(sender);
}

void MyBaseViewController::addRightGesture()
{
    QPointer<MyBaseViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
}
