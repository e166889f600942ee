#pragma once

#include "Account/Profile/ChangeUserInfoHeadImageView.h"
#include "Account/Profile/UserInfoDetailMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ImagePicker.h"
#include "platform/ViewController.h"

#include <QJsonObject>

class QLabel;

// "个人资料": one user's profile. The opener hands over the first pages of
// the user's measurements and girths; the basic data comes from the stored
// profile. The account's own profile is edited here, each change saved at
// once; anybody else's is read-only with the latest records.
class UserInfoDetailViewController : public ViewController,
                                     public MyCustomNavBarDelegate,
                                     public UserInfoDetailMainViewDelegate,
                                     public ChangeUserInfoHeadImageViewDelegate,
                                     public ImagePickerDelegate {
    Q_OBJECT
public:
    explicit UserInfoDetailViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setTitleName(const QString& name) { m_titleName = name; }
    QString titleName() const { return m_titleName; }
    void setDataDict(const QJsonObject& answer) { m_dataDict = answer; }
    QJsonObject dataDict() const { return m_dataDict; }
    void setDataLineDict(const QJsonObject& answer) { m_dataLineDict = answer; }
    QJsonObject dataLineDict() const { return m_dataLineDict; }
    void setIsSelfChangeInfo(bool value) { m_isSelfChangeInfo = value; }
    bool isSelfChangeInfo() const { return m_isSelfChangeInfo; }
    void setIsCloseFamily(bool value) { m_isCloseFamily = value; }
    bool isCloseFamily() const { return m_isCloseFamily; }

    UserInfoDetailMainView* getMainView() const { return mainView; }
    ChangeUserInfoHeadImageView* getChangeUserHeadView() const { return changeUserHeadView; }
    // The sheet's bottom below the page's: its height while out of sight, 0 shown.
    int headSheetBottomOffset() const { return m_sheetOffset; }

    // Filling.
    void updateTheInitData();
    void updateTheInitDataNew();
    void updateBasicInfoView();
    void testLinesDataLabelIsNull(QLabel* label);

    // The bar and the right swipe.
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();

    // The main view's actions.
    void moreHistoryNew(QPushButton* sender) override;
    void editTheHeadImage(QObject* sender) override;
    void showTheBlackBg(QObject* sender) override;
    void hiddenTheBlackBg(QObject* sender) override;
    void gotoMyFamilyController() override;
    void gotoAddNewLinesData() override;
    void gotoChangeUserNameController() override;
    void saveData_UserInfoDetail() override;

    // The head-image sheet and the picker.
    void changePicThroughCamera(QObject* sender) override;
    void changePicThroughAlbum(QObject* sender) override;
    void cancleSelectPic(QObject* sender) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker* picker, const ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(ImagePicker* picker) override;

    // The time of a record as the boxes show it: top and bottom line.
    static QPair<QString, QString> recordTimeTexts(const QString& created, const QDateTime& now);
    // The user-id texts that name nobody.
    static bool isMissingUserID(const QString& id);

private:
    enum class Box { Measurements, Girths };
    void fillBox(Box box, const QJsonObject& answer);
    void fillRow(Box box, int row, const QJsonObject& record);
    // Without a user id nothing is sent; the notice says so.
    bool userIDIsUsable();
    void placeHeadSheet(int offset, bool animated);
    void chooseThePicture(ImagePicker::SourceType source);
    void uploadTheHeadImage(const QByteArray& jpeg);
    // The girth entry for this user, from the latest record.
    void openTheGirthEntry(const QJsonValue& latest);

    UserInfoDetailMainView* mainView = nullptr;
    ChangeUserInfoHeadImageView* changeUserHeadView = nullptr;
    QString m_userID;
    QString m_titleName;
    QJsonObject m_dataDict;
    QJsonObject m_dataLineDict;
    bool m_isSelfChangeInfo = false;
    bool m_isCloseFamily = false;
    int m_sheetOffset = 0;
};
