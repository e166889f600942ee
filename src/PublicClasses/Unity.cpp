/*
 * Shared static helpers for every screen: fixed style colours and fonts, hex colour parsing, text
 * measurement, date parsing with a local-offset shift, decimal text rounded half to even, device
 * display names, screenshots, avatar thumbnail URLs and animation specs. It also attaches tagged
 * overlays to a host view: dimming, a loading view, a navigation bar and main content. Overlays
 * are found again by their tags through ViewTags. That is why addLoadingView first removes any
 * loading view already there, and why UIViewControllerAddMainView lays its content below the bar
 * that addNavigationBar put into the same view earlier. Layout is given to ViewStyle as closures
 * that compute a rectangle from the parent's rectangle.
 */
#include "Unity.h"

#include "AppDelegate.h"
#include "Categories.h"
#include "LoadingView.h"
#include "MyBaseMainView.h"
#include "MyCustomNavBar.h"
#include "platform/AlertView.h"
#include "platform/AppInfo.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Tag of the dimming view made by addBlackBgView, so it can be looked up by tag later.
constexpr qint64 kBlackBgTag = 102;

// The application's default font at the given pixel size, rounded and never below 1 pixel; only
// the text-measuring helpers use it, while getCurrentFont names its family.
QFont systemFont(qreal size)
{
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

// The exact decimal digits of value rounded half to even at `decimals` places.
QString roundHalfEven(double value, int decimals)
{
    // The magnitude is printed with 80 fractional digits so that rounding sees the stored binary
    // value, not a short decimal rendering: 2.675f is stored as 2.67499995…, so at 2 decimals it
    // gives "2.67".
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.80f", std::fabs(value));
    const std::string text(buffer);
    const std::size_t dot = text.find('.');
    // Integer digits and the kept fractional digits joined without the dot, so a carry can run
    // across the point: for "2.67499…" at 2 decimals, digits is "267" and rest is "499…".
    std::string digits = text.substr(0, dot) + text.substr(dot + 1, std::size_t(decimals));
    const std::string rest = text.substr(dot + 1 + std::size_t(decimals));
    // next is the first dropped digit; restNonZero tells an exact tie (a 5 followed only by zeros)
    // from a value above half.
    const char next = rest.empty() ? '0' : rest.front();
    const bool restNonZero = rest.size() > 1 && rest.find_first_not_of('0', 1) != std::string::npos;
    // On an exact tie, only an odd last kept digit rounds up: 0.5 gives "0", 1.5 gives "2", 2.5
    // gives "2".
    const bool odd = (digits.back() - '0') % 2 == 1;
    if (next > '5' || (next == '5' && (restNonZero || odd))) {
        int i = int(digits.size()) - 1;
        // Carry leftwards: each 9 becomes 0 until a digit can be incremented, so "0996" rounded up
        // becomes "1000".
        for (; i >= 0; --i) {
            if (digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
            } else {
                ++digits[std::size_t(i)];
                break;
            }
        }
        // Every digit was 9, so a leading 1 is added: "999" becomes "1000".
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    std::string whole = digits.substr(0, digits.size() - std::size_t(decimals));
    const std::string fraction = digits.substr(digits.size() - std::size_t(decimals));
    // A whole part made only of zeros collapses to a single "0"; otherwise its leading zeros are
    // dropped.
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    QString out = QString::fromStdString(whole);
    if (decimals > 0)
        out += QLatin1Char('.') + QString::fromStdString(fraction);
    // True when every character is a 0 or the single dot. A negative value that rounds to zero
    // therefore prints unsigned: -0.004 at 2 decimals gives "0.00", not "-0.00".
    const bool zero = out.count(QLatin1Char('0')) + (decimals > 0 ? 1 : 0) == out.size();
    if (value < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Machine identifier to display name, searched front to back by deviceNameForMachine. Several
// identifiers share a name, and an identifier that is not listed is returned unchanged.
const std::pair<const char*, const char*> kDeviceNames[] = {
    {"iPhone1,1", "iPhone 1G"},       {"iPhone1,2", "iPhone 3G"},        {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},        {"iPhone3,2", "Verizon iPhone 4"}, {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},        {"iPhone5,2", "iPhone 5"},         {"iPhone5,3", "iPhone 5C"},
    {"iPhone5,4", "iPhone 5C"},       {"iPhone6,1", "iPhone 5S"},        {"iPhone6,2", "iPhone 5S"},
    {"iPhone7,1", "iPhone 6 Plus"},   {"iPhone7,2", "iPhone 6"},         {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"},  {"iPod1,1", "iPod Touch 1G"},      {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},     {"iPod4,1", "iPod Touch 4G"},      {"iPod5,1", "iPod Touch 5G"},
    {"iPad1,1", "iPad"},              {"iPad2,1", "iPad 2 (WiFi)"},      {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},     {"iPad2,4", "iPad 2 (32nm)"},      {"iPad2,5", "iPad mini (WiFi)"},
    {"iPad2,6", "iPad mini (GSM)"},   {"iPad2,7", "iPad mini (CDMA)"},   {"iPad3,1", "iPad 3(WiFi)"},
    {"iPad3,2", "iPad 3(CDMA)"},      {"iPad3,3", "iPad 3(4G)"},         {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4 (4G)"},       {"iPad3,6", "iPad 4 (CDMA)"},      {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},          {"iPad4,3", "iPad Air"},           {"iPad5,3", "iPad Air 2"},
    {"iPad5,4", "iPad Air 2"},        {"i386", "Simulator"},             {"x86_64", "Simulator"},
    {"iPad4,4", "iPad mini 2"},       {"iPad4,5", "iPad mini 2"},        {"iPad4,6", "iPad mini 2"},
    {"iPad4,7", "iPad mini 3"},       {"iPad4,8", "iPad mini 3"},        {"iPad4,9", "iPad mini 3"},
};

// The bar is a child of view, tagged with MyCustomNavBar::kTag so that UIViewControllerAddMainView
// can find it, and pinned full width and kHeight high at the top. It is raised above siblings
// added before it. The left button is only touched when a back button is wanted.
MyCustomNavBar* makeBar(QWidget* view, const QString& title, bool hiddenTheBackBtn, MyCustomNavBarDelegate* delegate)
{
    auto* bar = new MyCustomNavBar(view);
    bar->setDelegate(delegate);
    ViewTags::setTag(bar, MyCustomNavBar::kTag);
    bar->setTitle(title);
    if (!hiddenTheBackBtn)
        bar->setLeftBtnHiddenNO();
    ViewStyle::pin(bar, [](const QRect& r) { return QRect(0, 0, r.width(), MyCustomNavBar::kHeight); });
    bar->show();
    bar->raise();
    return bar;
}

} // namespace

// Main style and green are the same RGB value.
QColor Unity::getMainStyleColor() { return QColor(117, 184, 38); }
QColor Unity::getGreenColor() { return QColor(117, 184, 38); }
QColor Unity::getBackStyleColor() { return QColor(248, 248, 248); }
QColor Unity::getTabBarSelectedBgColor() { return QColor(224, 224, 224); }
QColor Unity::getTabBarNormalBgColor() { return QColor(240, 240, 240); }

// Named family, pixel size rounded and at least 1.
QFont Unity::getCurrentFont(qreal size)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont Unity::getBoldFont(qreal size)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

float Unity::getTabBarHeight()
{
    return 49.0f;
}

// An unparsable text gives red here, while ColorHelper::colorWithHexString gives the clear colour
// for the same input.
QColor Unity::colorWithHexString(const QString& text)
{
    bool valid = false;
    const QColor color = ColorHelper::parseHexColor(text, 1.0, &valid);
    return valid ? color : QColor(Qt::red);
}

void Unity::showSystemAlertWithMessage(const QString& message, QWidget* viewController)
{
    // The controller is ignored. Each call makes a new parentless alert with a single confirm
    // button.
    Q_UNUSED(viewController);
    auto* alert = new AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确认"));
    alert->show();
}

QWidget* Unity::addBlackBgView(QWidget* view, QWidget* belowSubView)
{
    if (!view)
        return nullptr;
    // A 60% black layer (alpha 153 of 255) pinned to the whole view. Without belowSubView it stays
    // where Qt puts a new child, above the earlier siblings; with it, it is moved just beneath
    // that sibling so the sibling stays undimmed.
    auto* dim = new QWidget(view);
    ViewTags::setTag(dim, kBlackBgTag);
    ViewStyle::setBackgroundColor(dim, QColor(0, 0, 0, 153));
    ViewStyle::pinToEdges(dim);
    dim->show();
    if (belowSubView)
        ViewStyle::insertBelow(dim, belowSubView);
    return dim;
}

qreal Unity::getLabelHeightWithWidth(qreal width, qreal defaultHeight, qreal fontSize, const QString& text)
{
    // Height of the text wrapped at width in the default font; the 10000 box height leaves the
    // height effectively unbounded. Empty text measures 0, and the result is never below
    // defaultHeight.
    const QFontMetricsF metrics(systemFont(fontSize));
    const qreal height =
        text.isEmpty() ? 0 : metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
    return qMax(height, defaultHeight);
}

qreal Unity::getLabelSingleLineWidth(const QString& text, float fontSize)
{
    return QFontMetricsF(systemFont(fontSize)).horizontalAdvance(text);
}

QDateTime Unity::getDateFromString(const QString& text)
{
    // " 02" is appended and parsed with an hour field, so a yyyy-MM-dd text yields 02:00 of that
    // day.
    return DateFormatter(QStringLiteral("yyyy-MM-dd HH")).dateFromString(QStringLiteral("%1 02").arg(text));
}

QDateTime Unity::stringDateToDate(const QString& text)
{
    // An unparsable text gives an invalid date; a parsed midnight is shifted by the local UTC
    // offset.
    const QDateTime midnight = DateFormatter(QStringLiteral("yyyy-MM-dd")).dateFromString(text);
    return midnight.isValid() ? getRightDateAccordingLocalTime(midnight) : QDateTime();
}

QDateTime Unity::getRightDateAccordingLocalTime(const QDateTime& date)
{
    if (!date.isValid())
        return date;
    // Adds the local UTC offset, in seconds, that applies at that instant: at UTC+8 it adds 28800
    // s, so 00:00 becomes 08:00. An invalid date is returned as it is.
    return date.addSecs(date.toLocalTime().offsetFromUtc());
}

DateFormatter Unity::getDateFormatterShort()
{
    return DateFormatter(QStringLiteral("yyyy-MM-dd"));
}

QString Unity::getStringFromIntAccordingIsBigTen(int value)
{
    // Values up to 9 get a leading zero: 7 gives "07", 12 gives "12".
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString Unity::decimalwithFormat(const QString& format, float floatV)
{
    // The decimal count is the number of characters after the first dot: "0.00" has the dot at 1
    // and size 4, so 4 - 1 - 1 = 2. A format without a dot gives 0 decimals.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    return roundHalfEven(double(floatV), decimals);
}

QString Unity::getCurrentVersion()
{
    return AppInfo::shortVersionString();
}

QString Unity::deviceNameForMachine(const QString& machine)
{
    for (const auto& [identifier, name] : kDeviceNames) {
        if (machine == QLatin1String(identifier))
            return QString::fromLatin1(name);
    }
    return machine;
}

QString Unity::deviceVersion()
{
    return deviceNameForMachine(DeviceInfo::machine());
}

QString Unity::getCurrentDeviceVersion(const QString& unused)
{
    // The argument is ignored; the result depends only on the device.
    Q_UNUSED(unused);
    return deviceVersion();
}

void Unity::setIsHaveAdminister(bool isHaveAdminister)
{
    // The flag is kept on AppDelegate; getIsNeedFamilyMember reports its negation.
    AppDelegate::getInstance()->setIsHaveAdminister(isHaveAdminister);
}

bool Unity::getIsHaveAdminister()
{
    return AppDelegate::getInstance()->isHaveAdminister();
}

bool Unity::getIsNeedFamilyMember()
{
    return !getIsHaveAdminister();
}

QImage Unity::captureScreenShot(QWidget* view)
{
    if (!view)
        return QImage();
    QWidget* source = view;
    QSize size = view->size();
    // For a scroll area, its inner widget is rendered at full size rather than only the visible
    // viewport.
    if (auto* scroll = qobject_cast<QScrollArea*>(view); scroll && scroll->widget()) {
        source = scroll->widget();
        size = source->size();
    }
    QImage image;
    // At screen scale 2 the image has twice the pixels with device pixel ratio 2, so painting
    // stays in points. Otherwise the width is the screen width and the height is the source's
    // height.
    if (DeviceInfo::screenScale() == 2.0) {
        image = QImage(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2.0);
    } else {
        image = QImage(QSize(DeviceScreen::width(), size.height()), QImage::Format_ARGB32_Premultiplied);
    }
    // Cleared first, so areas the widgets do not paint stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    source->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

QString Unity::headImageThumbnailURL(const QString& url)
{
    // Drops the last four characters and appends "_x1.jpg": "p/12.png" becomes "p/12_x1.jpg". A
    // text shorter than 5 characters gives a null string, which setHeaderImageURL takes as "no
    // picture".
    return url.size() >= 5 ? QStringLiteral("%1_x1.jpg").arg(url.left(url.size() - 4)) : QString();
}

void Unity::setHeaderImageURL(const QString& url, ImageView* imageView)
{
    if (!imageView)
        return;
    const QString thumbnail = headImageThumbnailURL(url);
    // A null thumbnail shows the bundled default head picture instead of attempting a load.
    if (thumbnail.isNull()) {
        imageView->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
        return;
    }
    ImageLoader::shared().loadImage(imageView, QUrl(thumbnail));
}

AnimationSpec Unity::getStrokeBrokenLineAnimation()
{
    AnimationSpec spec;
    // Drives strokeEnd from 0 to 1 over 500 ms, easing in and out.
    spec.keyPath = "strokeEnd";
    spec.from = 0;
    spec.to = 1;
    spec.durationMs = 500;
    spec.curve = QEasingCurve::InOutQuad;
    return spec;
}

AnimationSpec Unity::animaitonFromLeftToRight(float offset, float duration)
{
    AnimationSpec spec;
    spec.keyPath = "transform.translation.x";
    spec.from = offset;
    spec.to = 0;
    // The duration in seconds becomes rounded milliseconds: 0.35 gives 350. The spec runs once and
    // is removed when it ends.
    spec.durationMs = qint64(std::lround(double(duration) * 1000.0));
    spec.curve = QEasingCurve::InQuad;
    spec.repeatCount = 1;
    spec.removedOnCompletion = true;
    return spec;
}

void Unity::setExtraCellLineHidden(QWidget* tableView)
{
    // Our lists draw no separators below their last row; the empty footer is
    // kept as a marker for list views that read it.
    if (tableView)
        tableView->setProperty("tableFooterViewEmpty", true);
}

void Unity::addLoadingView(QWidget* view, const QString& loadingTitle)
{
    if (!view)
        return;
    // Any earlier loading view is removed first, so repeated calls do not stack overlays.
    removeLoadingView(view);
    auto* loading = new LoadingView(view);
    ViewTags::setTag(loading, LoadingView::kTag);
    loading->changeLoadingLabelTitle(loadingTitle);
    ViewStyle::pinToEdges(loading);
    // The overlay starts invisible and fades to full opacity over 200 ms, covering the whole view
    // above its siblings.
    ViewStyle::setAlpha(loading, 0.0);
    loading->show();
    loading->raise();
    ViewStyle::animateAlpha(loading, 1.0, 200);
}

void Unity::removeLoadingView(QWidget* view)
{
    // Each round removes one tagged view, up to ten.
    for (int round = 0; round < 10; ++round) {
        QWidget* loading = ViewTags::viewWithTag(view, LoadingView::kTag);
        // The lookup can return the host itself if it carries the tag; stopping there ensures the
        // host is never deleted.
        if (!loading || loading == view)
            break; // the rounds left would find none either
        loading->hide();
        // Detached at once so that the next round's lookup cannot find the same view again; the
        // deletion itself waits for the event loop.
        loading->setParent(nullptr);
        loading->deleteLater();
    }
}

MyCustomNavBar* Unity::addNavigationBar(ViewController* controller, const QString& titile, bool hiddenTheBackBtn)
{
    if (!controller)
        return nullptr;
    // The controller becomes the bar's delegate only if it implements MyCustomNavBarDelegate;
    // otherwise the cast gives null and the bar has no delegate.
    return makeBar(controller->view(), titile, hiddenTheBackBtn, dynamic_cast<MyCustomNavBarDelegate*>(controller));
}

MyCustomNavBar* Unity::addNavigationBarInView(QWidget* view, const QString& titile, bool hiddenTheBackBtn)
{
    return view ? makeBar(view, titile, hiddenTheBackBtn, nullptr) : nullptr;
}

void Unity::UIViewControllerAddMainView(ViewController* controller, QWidget* mainView)
{
    if (!controller || !mainView)
        return;
    QWidget* view = controller->view();
    mainView->setParent(view);
    // The bar is looked up once, at this call. If none exists yet, top stays 0 for good. If the
    // bar is deleted later, the QPointer becomes null and top falls back to 0.
    QPointer<QWidget> bar = ViewTags::viewWithTag(view, MyCustomNavBar::kTag);
    ViewStyle::pin(mainView, [bar](const QRect& r) {
        const int top = bar ? bar->y() + bar->height() : 0;
        return QRect(0, top, r.width(), r.height() - top);
    });
    mainView->show();
}

QWidget* Unity::UIViewAddMainView(QWidget* view)
{
    if (!view)
        return nullptr;
    // Loads the layout registered under the view's class name, as ChangeUserAgePickerView
    // registers its own. It returns null when none is registered, and the loaded content is tagged
    // and stretched over the view.
    QWidget* content = LayoutLoader::load(QString::fromLatin1(view->metaObject()->className()), view);
    if (!content)
        return nullptr;
    ViewTags::setTag(content, MyBaseMainView::kContentTag);
    ViewStyle::pinToEdges(content);
    content->show();
    return content;
}
