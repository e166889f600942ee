#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"
#include "platform/PickerView.h"

#include <QString>

#include <array>

class QLabel;
class QPushButton;

class WeightRememberMainViewDelegate {
public:
    virtual ~WeightRememberMainViewDelegate() = default;
    // A panel opens.
    virtual void showTheBlackBg() = 0;
    // A panel closes.
    virtual void hiddenTheBlackBg() = 0;
};

// The reminder screen's content: the time row with its two-wheel picker
// panel, and the repeat row with its panel of seven weekday buttons. Only a
// panel's confirm takes what was turned or toggled in it.
class WeightRememberMainView : public MyBaseMainView, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kContentTag = 87;
    static constexpr qint64 kTimeRowTag = 21;
    static constexpr qint64 kRepeatRowTag = 22;
    static constexpr qint64 kTimePanelTag = 88;
    static constexpr qint64 kWeekPanelTag = 89;
    static constexpr qint64 kWeekStripTag = 72;
    static constexpr qint64 kMondayTag = 60;
    static constexpr int kTimePanelHeight = 203;
    static constexpr int kWeekPanelHeight = 150;
    static constexpr int kWeekBtnHeight = 34;
    // A time H:M sits at hour row 240 + H and minute row 600 + M.
    static constexpr int kHourRowBase = 240;
    static constexpr int kMinuteRowBase = 600;

    explicit WeightRememberMainView(QWidget* parent = nullptr);

    void initWithFrame() override;

    // The tapped row (21 or 22) opens its panel.
    void showThePicker(QWidget* row);
    void canclePickerViewBtnClicked(QObject* sender);
    void confirmPickerViewBtnClicked(QObject* sender);
    void weekBtnClicked(QPushButton* sender);
    void refreshTheWeekBtns(int index, QPushButton* btn);
    void cancleRepeatBtnClicked(QObject* sender);
    void confirmRepeatBtnClicked(QObject* sender);
    void hideAllTheInPutView(QObject* sender);

    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    int rowHeightForComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;

    void setDelegate(WeightRememberMainViewDelegate* delegate) { m_delegate = delegate; }
    QString repeatStr() const { return m_repeatStr; }
    void setRepeatStr(const QString& value) { m_repeatStr = value; }
    QString timeStr() const { return m_timeStr; }
    void setTimeStr(const QString& value) { m_timeStr = value; }

    // The panels' bottom offsets: the time panel's is 0 open and positive
    // below the edge; the weekday panel's 0 open and minus its height closed.
    int timePanelOffset() const { return m_timeOffset; }
    int weekPanelOffset() const { return m_weekOffset; }

    PickerView* inWeightPickerV = nullptr;
    QWidget* bgView = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* weekLabel = nullptr;
    QWidget* timePanel = nullptr;
    QWidget* weekPanel = nullptr;

private:
    void layOutThePanels();
    void moveTimePanel(int offset, bool animated);
    void moveWeekPanel(int offset, bool animated);
    void selectTheTime(const QString& timeText);
    void closeTheBg();

    std::array<int, 500> leftValue{};
    std::array<int, 1300> rightValue{};
    float constrainHeight = 0;
    std::array<int, 7> weekSelected{};
    DelegatePointer<WeightRememberMainViewDelegate> m_delegate;
    QString m_repeatStr;
    QString m_timeStr;
    int m_timeOffset = kTimePanelHeight;
    int m_weekOffset = -kWeekPanelHeight;
};
