#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

class QLineEdit;
class QPushButton;

// One line of text with a clear button.
class ModifyRemarkMainView : public MyBaseMainView {
    Q_OBJECT
public:
    void initWithFrame() override;

    // Outlets.
    QLineEdit* nameTextField = nullptr;
    QPushButton* deleteBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit ModifyRemarkMainView(QWidget* parent = nullptr);
};
