/*
 * Declares the guest entry form's view: its outlets, the row tap handlers, and the picker data
 * source and delegate methods behind one shared picker sheet, with selectType telling which row it
 * serves. Instances are made through MyBaseMainView::create, which the protected constructor and
 * the friend declaration allow. The owning controller then sets itself as the delegate. The
 * delegate receives the request to go on and the requests to show or hide the dimming background.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/DelegatePointer.h"
#include "platform/PickerView.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// Implemented by the controller that owns the form: gotoNext runs its checks and saving, and the
// other two add and remove the dimming view.
class VistorInfoMainViewDelegate {
public:
    virtual ~VistorInfoMainViewDelegate() = default;
    virtual void gotoNext(QObject* sender) = 0;
    virtual void showTheBlackBg(QObject* sender) = 0;
    virtual void hiddenTheBlackBg(QObject* sender) = 0;
};

// The guest's form: name, age, sex, height and an initial weight. The four
// choice rows share one sheet of wheels; selectType says which row it serves.
class VistorInfoMainView : public MyBaseMainView,
                           public PickerViewDataSource,
                           public PickerViewDelegate,
                           public ShowSelectPickerViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kContentTag = 87;
    static constexpr qint64 kFirstCaptionTag = 220;
    // The controller finds and removes dimming views by this tag among its own children.
    static constexpr qint64 kDimTag = 102;
    static constexpr int kRowHeight = 32;

    enum SelectType { kSex = 1, kStature = 2, kWeightInit = 3, kAge = 4 };

    void initWithFrame() override;

    VistorInfoMainViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VistorInfoMainViewDelegate* delegate) { m_delegate = delegate; }

    // The rows' taps.
    void birthdayBgViewTap(QObject* sender = nullptr);
    void sexBgViewTap(QObject* sender = nullptr);
    void statureBgViewTap(QObject* sender = nullptr);
    void wightInitBgViewTap(QObject* sender = nullptr);

    void showThePickerView(QObject* sender = nullptr);
    void confirmBtnClicked(QObject* sender) override;
    void cancleBtnClicked(QObject* sender) override;
    void hiddenTheKeybord(QObject* sender = nullptr);
    void nextBtnClicked();

    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int rowHeightForComponent(PickerView* picker, int component) override;

    // Outlets.
    QLineEdit* nameTextField = nullptr;
    QLabel* birthdayLabel = nullptr;
    QLabel* sexLabel = nullptr;
    QLabel* statureLabel = nullptr;
    QLabel* weightInitLabel = nullptr;
    QPushButton* nextBtn = nullptr;

    ShowSelectPickerView* myShowPickerView = nullptr;
    qint32 pickerViewHeight = 203;
    // 0 is none of the SelectType values, so no row is chosen until a tap sets one.
    qint32 selectType = 0;
    // Zero-filled by the braces until written; each wheel's size is fixed here at compile time.
    std::array<qint32, 151> statureData{};
    std::array<qint32, 200> leftWeight{};
    std::array<qint32, 10> middleWeight{};
    std::array<qint32, 95> ageDate{};

protected:
    friend class MyBaseMainView;
    // Private to outside callers so that views come from MyBaseMainView::create, as the controller
    // does.
    explicit VistorInfoMainView(QWidget* parent = nullptr);

private:
    void selectTheRows();
    void closeThePickerView();
    QWidget* content() const;

    DelegatePointer<VistorInfoMainViewDelegate> m_delegate;
};
