/*
 * Declares the about page's content view and the delegate it tells when the new-version button is
 * tapped. The view keeps that delegate in a DelegatePointer and exposes its label and button as
 * public outlets.
 */
#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;

class AboutUsMainViewDelegate {
public:
    virtual ~AboutUsMainViewDelegate() = default;
    virtual void checkTheNewVersion(QObject* sender) = 0;
};

// "关于我们"'s content: the logo, the app's version and the new-version
// button.
class AboutUsMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kContentTag = 87;

    explicit AboutUsMainView(QWidget* parent = nullptr);

    void setDelegate(AboutUsMainViewDelegate* delegate) { m_delegate = delegate; }
    void newVersionBtnClicked(QObject* sender);

    // Outlets.
    QLabel* vertionLabel = nullptr;
    QPushButton* newVersionBtn = nullptr;

private:
    DelegatePointer<AboutUsMainViewDelegate> m_delegate;
};
