#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "历史数据": the trend of the twelve body indexes by week, month, quarter
// and year, of the account itself or of the viewed user. So far the screen
// and what its openers hand over.
class HistoryDataViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit HistoryDataViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // Yes: the logged-in account; no: the user on the home pager.
    void setIsSelf(bool value) { m_isSelf = value; }
    bool isSelf() const { return m_isSelf; }

private:
    bool m_isSelf = false;
};
