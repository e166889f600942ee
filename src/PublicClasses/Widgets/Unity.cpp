#include "PublicClasses/Widgets/Unity.h"

#include "PublicClasses/Backend/BackendCipher.h"
#include "PublicClasses/Backend/InputValidators.h"
#include "PublicClasses/Backend/ReplyChecks.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Records/DatesAndNumbers.h"
#include "PublicClasses/State/AppAlert.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/State/DeviceVersion.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/Widgets/Theme.h"
#include "PublicClasses/Widgets/ViewHelpers.h"

// Each member forwards to the small class that owns its concern.

QColor Unity::getMainStyleColor()
{
    return Theme::getMainStyleColor();
}

QColor Unity::getGreenColor()
{
    return Theme::getGreenColor();
}

QColor Unity::getBackStyleColor()
{
    return Theme::getBackStyleColor();
}

QColor Unity::getTabBarSelectedBgColor()
{
    return Theme::getTabBarSelectedBgColor();
}

QColor Unity::getTabBarNormalBgColor()
{
    return Theme::getTabBarNormalBgColor();
}

QFont Unity::getCurrentFont(qreal size)
{
    return Theme::getCurrentFont(size);
}

QFont Unity::getBoldFont(qreal size)
{
    return Theme::getBoldFont(size);
}

float Unity::getTabBarHeight()
{
    return Theme::getTabBarHeight();
}

QColor Unity::colorWithHexString(const QString& text)
{
    return Theme::colorWithHexString(text);
}

void Unity::showSystemAlertWithMessage(const QString& message, QWidget* viewController)
{
    AppAlert::showSystemAlertWithMessage(message, viewController);
}

QWidget* Unity::addBlackBgView(QWidget* view, QWidget* belowSubView)
{
    return ViewHelpers::addBlackBgView(view, belowSubView);
}

qreal Unity::getLabelHeightWithWidth(qreal width, qreal defaultHeight, qreal fontSize, const QString& text)
{
    return ViewHelpers::getLabelHeightWithWidth(width, defaultHeight, fontSize, text);
}

qreal Unity::getLabelSingleLineWidth(const QString& text, float fontSize)
{
    return ViewHelpers::getLabelSingleLineWidth(text, fontSize);
}

QDateTime Unity::getDateFromString(const QString& text)
{
    return DatesAndNumbers::getDateFromString(text);
}

QDateTime Unity::stringDateToDate(const QString& text)
{
    return DatesAndNumbers::stringDateToDate(text);
}

QDateTime Unity::getRightDateAccordingLocalTime(const QDateTime& date)
{
    return DatesAndNumbers::getRightDateAccordingLocalTime(date);
}

DateFormatter Unity::getDateFormatterShort()
{
    return DatesAndNumbers::getDateFormatterShort();
}

QString Unity::getStringFromIntAccordingIsBigTen(int value)
{
    return DatesAndNumbers::getStringFromIntAccordingIsBigTen(value);
}

QString Unity::decimalwithFormat(const QString& format, float floatV)
{
    return DatesAndNumbers::decimalwithFormat(format, floatV);
}

QString Unity::getCurrentVersion()
{
    return DeviceVersion::getCurrentVersion();
}

QString Unity::deviceVersion()
{
    return DeviceVersion::deviceVersion();
}

QString Unity::deviceNameForMachine(const QString& machine)
{
    return DeviceVersion::deviceNameForMachine(machine);
}

QImage Unity::captureScreenShot(QWidget* view)
{
    return ViewHelpers::captureScreenShot(view);
}

void Unity::setHeaderImageURL(const QString& url, ImageView* imageView)
{
    ViewHelpers::setHeaderImageURL(url, imageView);
}

QString Unity::headImageThumbnailURL(const QString& url)
{
    return ViewHelpers::headImageThumbnailURL(url);
}

AnimationSpec Unity::getStrokeBrokenLineAnimation()
{
    return ViewHelpers::getStrokeBrokenLineAnimation();
}

AnimationSpec Unity::animaitonFromLeftToRight(float offset, float duration)
{
    return ViewHelpers::animaitonFromLeftToRight(offset, duration);
}

void Unity::setExtraCellLineHidden(QWidget* tableView)
{
    ViewHelpers::setExtraCellLineHidden(tableView);
}

void Unity::addLoadingView(QWidget* view, const QString& loadingTitle)
{
    ViewHelpers::addLoadingView(view, loadingTitle);
}

void Unity::removeLoadingView(QWidget* view)
{
    ViewHelpers::removeLoadingView(view);
}

MyCustomNavBar* Unity::addNavigationBar(ViewController* controller, const QString& titile, bool hiddenTheBackBtn)
{
    return ViewHelpers::addNavigationBar(controller, titile, hiddenTheBackBtn);
}

MyCustomNavBar* Unity::addNavigationBarInView(QWidget* view, const QString& titile, bool hiddenTheBackBtn)
{
    return ViewHelpers::addNavigationBarInView(view, titile, hiddenTheBackBtn);
}

void Unity::UIViewControllerAddMainView(ViewController* controller, QWidget* mainView)
{
    ViewHelpers::UIViewControllerAddMainView(controller, mainView);
}

QWidget* Unity::UIViewAddMainView(QWidget* view)
{
    return ViewHelpers::UIViewAddMainView(view);
}

QByteArray Unity::getDataFromString(const QString& string)
{
    return ScaleFrame::getDataFromString(string);
}

float Unity::getFloatFromData(const QByteArray& data)
{
    return ScaleFrame::getFloatFromData(data);
}

void Unity::reLoginTheApp(QObject* waiting, std::shared_ptr<void> holder)
{
    LoginSession::reLoginTheApp(waiting, holder);
}

UserInfoDetailModel Unity::takeTheLoginSession(const QJsonObject& answer)
{
    return LoginSession::takeTheLoginSession(answer);
}

QString Unity::loginMarkerKey()
{
    return LoginSession::loginMarkerKey();
}

QString Unity::getErrorFromServerData(const QJsonObject& answer)
{
    return ReplyChecks::getErrorFromServerData(answer);
}

QString Unity::getErrorStringAccording(const QString& text)
{
    return ReplyChecks::getErrorStringAccording(text);
}

bool Unity::networkIsError(const QJsonObject& answer, QWidget* controller)
{
    return ReplyChecks::networkIsError(answer, controller);
}

void Unity::showTheErrorAlertWhenServerError(const QJsonObject& answer)
{
    ReplyChecks::showTheErrorAlertWhenServerError(answer);
}

void Unity::showTheErrorWhenNetworkConnetFailed()
{
    ReplyChecks::showTheErrorWhenNetworkConnetFailed();
}

void Unity::showTheSuccessMessageWhenNetworkSuccess(const QJsonObject& answer)
{
    ReplyChecks::showTheSuccessMessageWhenNetworkSuccess(answer);
}

QString Unity::encrypt_rsa_stringNSString(const QString& text)
{
    return BackendCipher::encrypt_rsa_stringNSString(text);
}

bool Unity::telNumberIsRightType(const QString& text)
{
    return InputValidators::telNumberIsRightType(text);
}

bool Unity::passwordIsRightType(const QString& text)
{
    return InputValidators::passwordIsRightType(text);
}

bool Unity::userNameIsRightType(const QString& text)
{
    return InputValidators::userNameIsRightType(text);
}

void Unity::setIsHaveAdminister(bool isHaveAdminister)
{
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
