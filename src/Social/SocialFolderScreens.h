#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"

// The reminder, message, help, feedback and about screens and the service
// texts other folders open, the share sheet, the print preview and the trend
// page's sharing, and the push client id's upload.
class SocialFolderScreens : public SocialScreens {
public:
    ViewController* makeWeightRememberViewController() override;
    ViewController* makeAboutUsViewController() override;
    ViewController* makeNotificationCenterViewController() override;
    ViewController* makeHelpViewController() override;
    ViewController* makeFeedBackViewController() override;
    ViewController* makePrivacyProtocolViewController(int privacyType) override;
    void bindClientIDToUser() override;
    QWidget* makePrintAndShareMainView(QWidget* parent, PrintAndShareMainViewDelegate* delegate) override;
    ViewController* makePrintViewController(const QImage& printImage) override;
    void presentTrendPrintAndShareView(const TrendShareInput& input) override;
};
