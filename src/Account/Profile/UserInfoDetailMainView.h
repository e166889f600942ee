#pragma once

#include "Account/Profile/UserBasicView.h"
#include "Account/Profile/UserInfoDetailHistoryDataView.h"
#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/DelegatePointer.h"
#include "platform/PickerView.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class ImageView;
class QLabel;
class QPushButton;
class ScrollView;
struct Notification;

class UserInfoDetailMainViewDelegate {
public:
    virtual ~UserInfoDetailMainViewDelegate() = default;
    virtual void moreHistoryNew(QPushButton* sender) = 0;
    virtual void editTheHeadImage(QObject* sender) = 0;
    virtual void showTheBlackBg(QObject* sender) = 0;
    virtual void hiddenTheBlackBg(QObject* sender) = 0;
    virtual void gotoMyFamilyController() = 0;
    virtual void gotoAddNewLinesData() = 0;
    virtual void gotoChangeUserNameController() = 0;
    virtual void saveData_UserInfoDetail() = 0;
};

// The body of the profile page. Built once in one of two layouts: the
// account's own profile (editable: head image, basic box whose rows open the
// birthday sheet, the height wheel and the name editor) or anybody else's
// (read-only: the latest measurements and girths, the basic box dimmed).
// Both have "添加身体围度". Every action goes to the page.
class UserInfoDetailMainView : public QWidget,
                               public UserBasicViewDelegate,
                               public UserInfoDetailHistoryDataViewDelegate,
                               public ShowSelectPickerViewDelegate,
                               public ChangeUserAgePickerViewDelegate,
                               public PickerViewDataSource,
                               public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kRootTag = 87;
    static constexpr qint64 kHeadImageTag = 90;
    static constexpr qint64 kEditBadgeTag = 11789;
    static constexpr qint64 kMeasureMoreTag = 78;
    static constexpr qint64 kGirthMoreTag = 79;
    static constexpr qint64 kDimTag = 102;
    static constexpr int kDefaultKeyboardHeight = 240;
    static constexpr int kHeightRows = 250;

    explicit UserInfoDetailMainView(QWidget* parent = nullptr);

    void setIsSelfChangeInfo(bool value) { m_isSelfChangeInfo = value; }
    bool isSelfChangeInfo() const { return m_isSelfChangeInfo; }
    void setIsCloseFamily(bool value) { m_isCloseFamily = value; }
    bool isCloseFamily() const { return m_isCloseFamily; }
    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setDelegate(UserInfoDetailMainViewDelegate* delegate) { m_delegate = delegate; }

    // Builds the content; once.
    void initSubViewsNew();
    // The own profile's layout.
    bool isEditableLayout() const { return m_editable; }

    ImageView* getHeadImage() const { return m_headImage; }
    void changeTheHeadImage(const QPixmap& image);
    // Sizes a record box for 0, 1 or 2 records (70, 100, 152 points; any
    // other style collapses it) and shows the matching rows.
    void changeTheHistoryTestInfoViewStyle(quint64 style);
    void changeTheHistoryTestInfoViewStyleNew(quint64 style);
    // The boxes' heights as last set.
    int historyBoxHeight() const { return m_historyHeight; }
    int girthBoxHeight() const { return m_girthHeight; }

    void hiddenTheKeyboard();
    void keyboardWillShow(const Notification& notification);

    // Reports of the boxes.
    void moreHistory(QPushButton* sender) override;
    void nameTextFieldBeginEdit(QObject* sender) override;
    void nameTextFieldEndEdit(QObject* sender) override;
    void changeTheBasicInfoLable(QWidget* label) override;

    // Actions.
    void editTheHeadImageBtnClicked(QObject* sender);
    void addNewLinesDataBtn(QObject* sender);
    void myFamily();

    // The birthday sheet.
    void showTheDatePicker();
    void refreshTheDataRowPosition(int age);
    void dateConfirmBtnClicked(QObject* sender) override;
    void dateCancleBtnClicked(QObject* sender) override;
    // The height wheel.
    void showThePickerView(QObject* sender);
    void confirmBtnClicked(QObject* sender) override;
    void cancleBtnClicked(QObject* sender) override;

    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int rowHeightForComponent(PickerView* picker, int component) override;

    // Outlets and state the page reads and writes.
    UserBasicView* basicInfoView = nullptr;
    UserInfoDetailHistoryDataView* historyDataView = nullptr;
    UserInfoDetailHistoryDataView* testLinesDataView = nullptr;
    QString birthDay;
    QString userBirthDay;
    QLabel* ageLabel = nullptr;
    QLabel* otherLabel = nullptr;
    ScrollView* myScrollView = nullptr;
    ShowSelectPickerView* myShowPickerView = nullptr;
    ChangeUserAgePickerView* myDatePickerView = nullptr;
    QPushButton* addNewLinesButton = nullptr;
    float keyboardHeight = 0;
    float offsetY = 0;
    quint64 pickerType = 0;
    std::array<int, kHeightRows> other{};
    int pickerViewHeight = 203;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildEditable(QWidget* content);
    void buildReadOnly(QWidget* content);
    void buildHeadImage(QWidget* content);
    void relayout();
    void closeSheet(QWidget* sheet);
    void openSheet(QWidget* sheet, void (UserInfoDetailMainView::*cancel)(QObject*));
    QWidget* root() const;

    bool m_isSelfChangeInfo = false;
    bool m_isCloseFamily = false;
    bool m_built = false;
    bool m_editable = false;
    bool m_editingName = false;
    QString m_userID;
    DelegatePointer<UserInfoDetailMainViewDelegate> m_delegate;
    QWidget* m_topBand = nullptr;
    ImageView* m_headImage = nullptr;
    QPushButton* m_editBadge = nullptr;
    QWidget* m_basicCover = nullptr;
    int m_historyHeight = 152;
    int m_girthHeight = 152;
};
