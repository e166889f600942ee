#pragma once

#include <QLineEdit>

// A text field with no edit menu: no copy, cut, paste or select, by menu or by key.
class MyUITextField : public QLineEdit {
    Q_OBJECT
public:
    explicit MyUITextField(QWidget* parent = nullptr);

    bool canPerformAction(const QString& action) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
