/*
 * Declares the second registration form view and the delegate it reports to. The view stores the
 * entered values in public string members and then calls completeTheRegister, while showTheBlackBg
 * and hiddenTheBlackBg bracket each sheet it opens. Widgets are reached by the tag constants, and
 * the picker data source answers according to pickerViewType.
 */
#pragma once

#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/DelegatePointer.h"
#include "platform/PickerView.h"

#include <array>

class QLineEdit;

// Each callback is invoked with a null sender.
class NextRegisterMainViewDelegate {
public:
    virtual ~NextRegisterMainViewDelegate() = default;
    virtual void completeTheRegister(QObject* sender) = 0;
    virtual void showTheBlackBg(QObject* sender) = 0;
    virtual void hiddenTheBlackBg(QObject* sender) = 0;
};

// Registration step 2: name, birthday, sex and height, with optional QQ and
// WeChat. Sex and height come from the list sheet, the birthday from the
// birthday sheet.
class NextRegisterMainView : public MyBaseMainView,
                             public PickerViewDataSource,
                             public PickerViewDelegate,
                             public ShowSelectPickerViewDelegate,
                             public ChangeUserAgePickerViewDelegate {
    Q_OBJECT
public:
    // The content view's tag after initWithFrame retags it.
    static constexpr qint64 kContentTag = 87;
    // The field tags must stay consecutive: initWithFrame, resignFields and the field lookups loop
    // from kNameTag to kWeixinTag.
    static constexpr qint64 kNameTag = 10;
    static constexpr qint64 kBirthdayTag = 11;
    static constexpr qint64 kSexTag = 12;
    static constexpr qint64 kStatureTag = 13;
    static constexpr qint64 kQQTag = 14;
    static constexpr qint64 kWeixinTag = 15;
    // Tags of the tap covers over the three rows whose values come from sheets.
    static constexpr qint64 kBirthdayRowTag = 330;
    static constexpr qint64 kSexRowTag = 331;
    static constexpr qint64 kStatureRowTag = 332;
    // Row 120 of statureData is 50 + 120 = 170 cm.
    static constexpr int kStatureRowOf170 = 120;

    void initWithFrame() override;
    void setDelegate(NextRegisterMainViewDelegate* delegate) { m_delegate = delegate; }

    void viewTap(qint64 rowTag);
    void showThePickerView(QObject* sender);
    void showTheDatePicker();
    void confirmBtnClicked(QObject* sender) override;
    void cancleBtnClicked(QObject* sender) override;
    void dateConfirmBtnClicked(QObject* sender) override;
    void dateCancleBtnClicked(QObject* sender) override;
    void hideTheKeyboard(QObject* sender = nullptr);
    void completeBtnClicked();

    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int rowHeightForComponent(PickerView* picker, int component) override;

    // The form's top in its screen while the QQ or WeChat field is edited.
    int formOffset() const { return m_offset; }

    ShowSelectPickerView* myShowPickerView = nullptr;
    ChangeUserAgePickerView* myDatePickerView = nullptr;
    QLineEdit* nameTextField = nullptr;
    QLineEdit* birthDayTextField = nullptr;
    QLineEdit* sexTextField = nullptr;
    QLineEdit* statureField = nullptr;
    QPushButton* completeBtn = nullptr;
    // 0 means height, 1 birthday and 2 sex. It is set by viewTap and read by the picker data
    // source and the confirm handler.
    quint64 pickerViewType = 0;
    // Only indices 0 to 150 are filled, with 50 to 200 cm.
    std::array<qint32, 201> statureData{};
    // The constructor replaces this with BottomSheet::kHeight.
    qint32 pickerViewHeight = 203;

    // Filled by completeBtnClicked just before completeTheRegister. sexStr is "1", "2" or empty.
    QString nameStr, birthStr, sexStr, statureStr, qqStr, weixinStr;

protected:
    friend class MyBaseMainView;
    // Construction is left to MyBaseMainView, which is a friend for this purpose.
    explicit NextRegisterMainView(QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field(qint64 tag) const;
    void resignFields();
    void setOffset(int offset);
    void closeSheet(QWidget* sheet);

    DelegatePointer<NextRegisterMainViewDelegate> m_delegate;
    // The target vertical shift of the form: 0, -70 or -120.
    int m_offset = 0;
};
