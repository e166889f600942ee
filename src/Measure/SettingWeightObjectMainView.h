#pragma once

#include "platform/DelegatePointer.h"
#include "platform/PickerView.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

class SettingWeightObjectMainViewDelegate {
public:
    virtual ~SettingWeightObjectMainViewDelegate() = default;
    virtual void showThePickerView(QObject* sender) = 0;
    virtual void hiddenThePickerView(QObject* sender) = 0;
};

// The weight-goal form: the current weight, and the initial weight, target
// weight and completion time, each edited with one picker that slides up
// from the bottom. Its content is the layout "SettingWeightObjectMainView".
class SettingWeightObjectMainView : public QWidget, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kContentTag = 87;
    static constexpr qint64 kObjectRowTag = 21;
    static constexpr qint64 kInitialRowTag = 22;
    static constexpr qint64 kTimeRowTag = 23;
    static constexpr qint64 kPickerAreaTag = 86;
    static constexpr qint64 kPickerPanelTag = 88;
    // The panel's bottom offset when shown and when hidden.
    static constexpr int kPanelShown = 0;
    static constexpr int kPanelHidden = 203;
    static constexpr int kPanelHeight = 203;
    static constexpr qint64 kPanelSlideMs = 200;
    static constexpr int kRowHeight = 34;

    explicit SettingWeightObjectMainView(QWidget* parent = nullptr);
    void setDelegate(SettingWeightObjectMainViewDelegate* delegate) { m_delegate = delegate; }

    // Opens the picker for the row with that tag (21, 22 or 23).
    void showThePicker(qint64 rowTag);
    void canclePickerViewBtnClicked(QObject* sender);
    void confirmPickerViewBtnClicked(QObject* sender);
    void refreshThePickerViewRowPosition(float weight);
    void setWeightHigh(float weightHigh);
    void setWeightLow(float weightLow) { m_weightLow = weightLow; }

    int isWhoSelected() const { return m_isWhoSelected; }
    int numberOfComponents() const { return m_numberOfComponents; }
    // The panel's bottom offset now (0 up, 203 down).
    int panelBottom() const { return m_panelBottom; }

    // PickerViewDataSource and PickerViewDelegate.
    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int rowHeightForComponent(PickerView* picker, int component) override;

    // Outlets.
    PickerView* inWeightPickerV = nullptr;
    QWidget* bgView = nullptr;
    QLabel* tintLabel = nullptr;
    QLabel* pickerTitleLabel = nullptr;
    QLabel* currentWeightLabel = nullptr;
    QLabel* objectWeightLabel = nullptr;
    QLabel* initialWeightLabel = nullptr;
    QLabel* completeTimeLabel = nullptr;
    QPushButton* cancleBtn = nullptr;
    QPushButton* confirmBtn = nullptr;
    QWidget* pickerPanel = nullptr;
    QWidget* pickerArea = nullptr;

private:
    void slidePanel(int bottom);
    void closeThePicker();

    std::array<int, 200> leftWeight{};
    std::array<int, 10> middleWeight{};
    int m_isWhoSelected = 0;
    std::array<int, 200> completeTime{};
    int m_numberOfComponents = 3;
    float m_weightLow = 0;
    float m_weightHigh = 0;
    int m_panelBottom = kPanelHidden;
    DelegatePointer<SettingWeightObjectMainViewDelegate> m_delegate;
};
