/*
 * Declares the name editor's form view, created through MyBaseMainView, whose friendship lets it
 * call the protected constructor.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

class QLineEdit;

// The name editor's form: one field.
class ChangeUserNameMainView : public MyBaseMainView {
    Q_OBJECT
public:
    void initWithFrame() override;
    void bgClicked();

    QLineEdit* nameTextField = nullptr;

protected:
    friend class MyBaseMainView;
    explicit ChangeUserNameMainView(QWidget* parent = nullptr);
};
