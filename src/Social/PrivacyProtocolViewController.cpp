/*
 * Shows one of two texts read from Qt resources in a scrollable label under a navigation bar whose
 * title follows m_privacyType. viewDidLoad measures the text's wrapped height in the label's font
 * and width, then sizes the label and the scroll content from that height. It also adds a right
 * swipe that goes back like the left button. viewWillAppear and viewWillDisappear open and close
 * the page's analytics record under the object name set in the constructor.
 */
#include "Social/PrivacyProtocolViewController.h"

#include "PublicClasses/Widgets/Unity.h"
#include "Social/PrivacyProtocolMainView.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"

#include <QFile>
#include <QFontMetricsF>
#include <QtMath>
#include <QLabel>

namespace {
namespace privacy_texts {

// Reads a resource file whole as UTF-8. A file that cannot be opened is logged and yields an empty
// string, so the screen then shows an empty label rather than failing.
QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "the app comes without its text" << path;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace privacy_texts
} // namespace

PrivacyProtocolViewController::PrivacyProtocolViewController(QWidget* parent)
    : ViewController(parent)
{
    // The object name is also the analytics page name used in viewWillAppear and
    // viewWillDisappear, so it must be set before the screen appears.
    setObjectName(QStringLiteral("PrivacyProtocolViewController"));
}

QString PrivacyProtocolViewController::serviceAgreementText()
{
    return privacy_texts::resourceText(QStringLiteral(":/texts/ServiceAgreement.txt"));
}

QString PrivacyProtocolViewController::privacyPolicyText()
{
    return privacy_texts::resourceText(QStringLiteral(":/texts/PrivacyPolicy.txt"));
}

float PrivacyProtocolViewController::textHeight(const QString& text, int width)
{
    const QFontMetricsF metrics(Unity::getCurrentFont(kFontSize));
    // The 1e7 height only bounds the wrap box so the text never runs out of room, and the result
    // is the wrapped height. The label below gets the same font and word wrap at the same width.
    return float(metrics.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text).height());
}

void PrivacyProtocolViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Any non-zero type picks the service agreement and 0 picks the privacy policy, for both the
    // title and the text.
    const bool agreement = m_privacyType != 0;
    Unity::addNavigationBar(this, agreement ? QStringLiteral("服务协议") : QStringLiteral("隐私政策"), false);
    mainView = new PrivacyProtocolMainView(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    Unity::UIViewControllerAddMainView(this, mainView);

    const QString text = agreement ? serviceAgreementText() : privacyPolicyText();
    // Example: on a screen 375 wide the text wraps at 365, leaving kSideInset of 5 on each side.
    const int width = DeviceScreen::width() - 2 * kSideInset;
    // The label is as tall as its text, so the last line can be scrolled to.
    const int height = qCeil(textHeight(text, width));
    ScrollView* scroll = mainView->contentScrollView;
    m_contentLabel = new QLabel(scroll->contentView());
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setFont(Unity::getCurrentFont(kFontSize));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_contentLabel->setText(text);
    m_contentLabel->setGeometry(kSideInset, kTopInset, width, height);
    // The content height adds kTopInset above and below the label, so a text 800 tall gives
    // content 820 tall.
    scroll->setContentSize(QSize(DeviceScreen::width(), height + 2 * kTopInset));

    // The swipe handler holds a QPointer, so a swipe that arrives after the controller is
    // destroyed does nothing.
    QPointer<PrivacyProtocolViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr(nullptr);
    });
}

void PrivacyProtocolViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void PrivacyProtocolViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

// Pops only when the controller sits in a navigation stack; otherwise the back button and the
// swipe do nothing.
void PrivacyProtocolViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PrivacyProtocolViewController::swipeGtr(QObject*)
{
    leftBtnClicked(nullptr);
}
