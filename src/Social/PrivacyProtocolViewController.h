#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <QString>

class PrivacyProtocolMainView;
class QLabel;

// "服务协议" (privacyType not 0) or "隐私政策" (0, the default): one of the
// two texts that come with the app, whole, in a scroll view. The opener sets
// the type before the screen is shown.
class PrivacyProtocolViewController : public ViewController, public MyCustomNavBarDelegate {
    Q_OBJECT
public:
    static constexpr int kSideInset = 5;
    static constexpr int kTopInset = 10;
    static constexpr qreal kFontSize = 14;

    explicit PrivacyProtocolViewController(QWidget* parent = nullptr);

    int privacyType() const { return m_privacyType; }
    void setPrivacyType(int privacyType) { m_privacyType = privacyType; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr(QObject* recognizer);

    // The texts as they come with the app.
    static QString serviceAgreementText();
    static QString privacyPolicyText();
    // The height a text takes in the app's font of 14 at that width.
    static float textHeight(const QString& text, int width);

    PrivacyProtocolMainView* getMainView() const { return mainView; }
    QLabel* contentLabel() const { return m_contentLabel; }

private:
    PrivacyProtocolMainView* mainView = nullptr;
    QLabel* m_contentLabel = nullptr;
    int m_privacyType = 0;
};
