#pragma once

#include "History/UserWeightHistoryCell.h"

// A measurement's row: its time with the weekday, weight, body-fat rate,
// muscle mass and basal rate, and the "生理期" badge. Made by its layout
// "UserWeightHistoryCellNew".
class UserWeightHistoryCellNew : public UserWeightHistoryCell {
    Q_OBJECT
public:
    explicit UserWeightHistoryCellNew(QWidget* parent = nullptr);

    QLabel* dateLabelNew = nullptr;
    QLabel* weightLabelNew = nullptr;
    QLabel* bodyFatRateLabelNew = nullptr;
    QLabel* muscleLabelNew = nullptr;
    QLabel* basicInOutLabelNew = nullptr;
    QLabel* physiologicalPeriodLabel = nullptr;

    // Styles the badge.
    void awakeFromNib() override;
    void setSelected(bool selected, bool animated) override;

    // The panel that holds the row's labels and slides in edit mode.
    QWidget* panel() const { return m_panel; }

protected:
    void layoutForSlide() override;

private:
    friend struct UserWeightHistoryCellNewLayout;
    QWidget* m_panel = nullptr;
};
