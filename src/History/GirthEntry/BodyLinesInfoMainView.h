#pragma once

#include "PublicClasses/Widgets/ShowSelectPickerView.h"
#include "platform/DelegatePointer.h"
#include "platform/PickerView.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;

class BodyLinesInfoMainViewDelegate {
public:
    virtual ~BodyLinesInfoMainViewDelegate() = default;
    virtual void showTheBlackBg(QObject* sender) = 0;
    virtual void hiddenTheBlackBg(QObject* sender) = 0;
};

// The six girth rows of the entry screen (rows 290 + i, value labels
// 280 + i) and the two-wheel panel that sets one of them: whole centimetres
// and one decimal.
class BodyLinesInfoMainView : public QWidget,
                              public ShowSelectPickerViewDelegate,
                              public PickerViewDataSource,
                              public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kRowTagBase = 290;
    static constexpr qint64 kLabelTagBase = 280;
    static constexpr qint64 kDimTag = 102;
    static constexpr int kItemCount = 6;

    // Of each girth: the whole-centimetre wheel's first value and row count,
    // and the value a row without one opens on.
    struct Item {
        int minimum;
        int rows;
        int preset;
    };
    static const Item kItems[kItemCount];

    explicit BodyLinesInfoMainView(QWidget* parent = nullptr);

    void setDelegate(BodyLinesInfoMainViewDelegate* delegate) { m_delegate = delegate; }

    void showThePickerView(int row);
    void confirmBtnClicked(QObject* sender) override;
    void cancleBtnClicked(QObject* sender) override;
    // "0.0cm" reads "无数据" in grey; anything else shows in the main colour.
    static void checkTheLable(QLabel* label);

    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    int rowHeightForComponent(PickerView* picker, int component) override;

    // The value label of item i (0 to 5), in the order of `titleArr`.
    QLabel* lineLabel(int index) const;
    QWidget* root() const { return m_root; }

    ShowSelectPickerView* myShowPickerView = nullptr;
    int pickerViewHeight = 203;
    std::array<int, 1000> dataArr{};
    std::array<int, 10> xiaoshuArr{};
    QLabel* selectLabel = nullptr;
    QStringList titleArr;
    int rowNumber = 0;
    int lineType = 0;

    QLabel* waistLineLabel = nullptr;
    QLabel* hipLineLabel = nullptr;
    QLabel* chestLineLabel = nullptr;
    QLabel* armLineLabel = nullptr;
    QLabel* thighLineLabel = nullptr;
    QLabel* calfLineLabel = nullptr;

private:
    void closeThePanel();

    QWidget* m_root = nullptr;
    DelegatePointer<BodyLinesInfoMainViewDelegate> m_delegate;
};
