#pragma once

#include "platform/Animation.h"
#include "platform/DateFormatter.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QString>

class ImageView;
class UserInfoDetailModel;
class MyBaseMainView;
class MyCustomNavBar;
class MyCustomNavBarDelegate;
class QWidget;
class ViewController;

// Class-method helpers shared by every screen, under the names screens know.
// Each member forwards to the small class that owns its concern (Theme,
// ViewHelpers, DatesAndNumbers, DeviceVersion, AppAlert, ScaleFrame,
// LoginSession, ReplyChecks, BackendCipher, InputValidators); code below the
// widgets calls those directly.
class Unity {
public:
    Unity() = delete;

    // --- Colours, fonts, alerts, layout, dates and numbers ---

    static QColor getMainStyleColor();
    static QColor getGreenColor();
    static QColor getBackStyleColor();
    static QColor getTabBarSelectedBgColor();
    static QColor getTabBarNormalBgColor();
    static QFont getCurrentFont(qreal size);
    static QFont getBoldFont(qreal size);
    static float getTabBarHeight();
    // Red when the text is not six hexadecimal digits.
    static QColor colorWithHexString(const QString& text);

    // The app's usual alert: "提示", the message and one button "确认". Returns at once.
    static void showSystemAlertWithMessage(const QString& message, QWidget* viewController);
    // Dims the view (black at 0.6, tag 102) directly below the given subview.
    static QWidget* addBlackBgView(QWidget* view, QWidget* belowSubView);

    static qreal getLabelHeightWithWidth(qreal width, qreal defaultHeight, qreal fontSize, const QString& text);
    static qreal getLabelSingleLineWidth(const QString& text, float fontSize);

    // 02:00 local time of a "yyyy-MM-dd" day; invalid when the text is not one.
    static QDateTime getDateFromString(const QString& text);
    // Local midnight of the day, moved forward by the local offset from GMT.
    static QDateTime stringDateToDate(const QString& text);
    static QDateTime getRightDateAccordingLocalTime(const QDateTime& date);
    static DateFormatter getDateFormatterShort();
    static QString getStringFromIntAccordingIsBigTen(int value);
    // The value by a positive number format ("0", "0.0"), rounding half to even.
    static QString decimalwithFormat(const QString& format, float floatV);

    static QString getCurrentVersion();
    static QString deviceVersion();
    static QString getCurrentDeviceVersion(const QString& unused = QString());
    static QString deviceNameForMachine(const QString& machine);
    static void setIsHaveAdminister(bool isHaveAdminister);
    static bool getIsHaveAdminister();
    static bool getIsNeedFamilyMember();

    static QImage captureScreenShot(QWidget* view);
    static void setHeaderImageURL(const QString& url, ImageView* imageView);
    // The thumbnail of a head-image URL: without its last 4 characters, then
    // "_x1.jpg"; null for a URL shorter than 5 characters.
    static QString headImageThumbnailURL(const QString& url);
    static AnimationSpec getStrokeBrokenLineAnimation();
    static AnimationSpec animaitonFromLeftToRight(float offset, float duration);
    static void setExtraCellLineHidden(QWidget* tableView);

    // Loading view (tag 93) over a view while a request runs.
    static void addLoadingView(QWidget* view, const QString& loadingTitle);
    static void removeLoadingView(QWidget* view);

    // Bars and main views of screens.
    static MyCustomNavBar* addNavigationBar(ViewController* controller, const QString& titile, bool hiddenTheBackBtn);
    static MyCustomNavBar* addNavigationBarInView(QWidget* view, const QString& titile, bool hiddenTheBackBtn);
    static void UIViewControllerAddMainView(ViewController* controller, QWidget* mainView);
    static QWidget* UIViewAddMainView(QWidget* view);

    // --- Bytes and hexadecimal texts of the scale protocol ---
    // One byte per pair of hexadecimal digits, first pair first. Empty (and a
    // warning) when the text is not an even number of hexadecimal digits.
    static QByteArray getDataFromString(const QString& string);
    // The float whose bits are the first four bytes read big-endian; 0.0 for
    // fewer than four bytes.
    static float getFloatFromData(const QByteArray& data);

    // --- Backend replies, session, password encryption and input validators ---
    // The silent re-login with the stored phone number and password form.
    // The waiting object has registered for RE_LOGIN_NOTIFY_NAME; once the
    // new token is in place (or the re-login failed on the network) the
    // notification makes it repeat, then its registrations end. A refusal
    // ends the local session instead. `holder` is kept until the re-login
    // has finished (a waiting request object lives that long). Returns at once.
    static void reLoginTheApp(QObject* waiting, std::shared_ptr<void> holder = nullptr);
    // What a login answer of status 0 makes of the session, for the login and
    // the silent re-login alike: the account's record stored, the stored and
    // app-wide login id, the token and the coach and family-manager flags.
    // Returns the record.
    static UserInfoDetailModel takeTheLoginSession(const QJsonObject& answer);
    // The key of the stored login marker: APP_LOGIN_SUCESS_SVAE_MSG followed
    // by the app version ("1" remembered login, "0" none).
    static QString loginMarkerKey();
    // The answer's `error_message` when it is a text; null otherwise.
    static QString getErrorFromServerData(const QJsonObject& answer);
    static QString getErrorStringAccording(const QString& text);
    // `status` not 0: an alert with `error_message` (or a fixed text) and
    // true; 0: nothing and false.
    static bool networkIsError(const QJsonObject& answer, QWidget* controller = nullptr);
    static void showTheErrorAlertWhenServerError(const QJsonObject& answer);
    static void showTheErrorWhenNetworkConnetFailed();
    template <typename Unused>
    static void showTheErrorWhenNetworkConnetFailed(const Unused&)
    {
        showTheErrorWhenNetworkConnetFailed();
    }
    // An alert with `data` when it is a text.
    static void showTheSuccessMessageWhenNetworkSuccess(const QJsonObject& answer);

    // The password as the backend takes it: Base64 (no line breaks) of one
    // RSA block, PKCS #1 v1.5, under the backend's public key. The message
    // is the text's UTF-8 bytes cut at its UTF-16 length (accounts already
    // hold passwords in that form). Null when the key file cannot be read or
    // holds no RSA public key.
    static QString encrypt_rsa_stringNSString(const QString& text);
    // 11 UTF-16 units, the first "1".
    static bool telNumberIsRightType(const QString& text);
    // 6 to 16 letters, marks, decimal digits, connector punctuation or ASCII
    // punctuation other than the space.
    static bool passwordIsRightType(const QString& text);
    // 1 to 20 ASCII letters or digits, "_" or CJK ideographs U+4E00-U+9FA5.
    static bool userNameIsRightType(const QString& text);
};
