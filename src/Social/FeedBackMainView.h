#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/TextView.h"

class QLabel;
class QLineEdit;

// "意见反馈"'s form: the opinion (at most 200 UTF-16 units, with its counter
// and grey placeholder) and the contact field. On screens lower than 500
// points the form moves up while the contact field is edited, so the
// keyboard leaves it in sight.
class FeedBackMainView : public MyBaseMainView, public TextViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 200;
    static constexpr int kFormTop = 20;
    static constexpr int kFormTopLifted = -20;
    static constexpr qint64 kLiftMs = 200;
    static constexpr int kLiftBelowScreenHeight = 500;

    void initWithFrame() override;

    void bgClicked(QObject* sender);
    bool textFieldShouldReturn(QLineEdit* textField);
    void textFieldDidBeginEditing(QLineEdit* textField);
    void textFieldDidEndEditing(QLineEdit* textField);
    void textViewDidBeginEditing(TextView* textView) override;
    void textViewDidEndEditing(TextView* textView) override;
    bool textView(TextView* textView, TextRange shouldChangeTextInRange, const QString& replacementText) override;
    void textViewDidChange(TextView* textView) override;

    // The form container's top (20, or -20 while lifted).
    int formTopConstant() const { return m_formTop; }

    // Outlets.
    QLabel* textViewHintLabel = nullptr;
    TextView* contentTextView = nullptr;
    QLineEdit* telTextField = nullptr;
    QLabel* cntHintLabel = nullptr;
    QWidget* formView = nullptr;

protected:
    friend class MyBaseMainView;
    explicit FeedBackMainView(QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCount(int length);
    void moveFormTo(int top);

    int m_formTop = kFormTop;
};
