/*
 * Declares this folder's implementation of the HistoryScreens seam. Each override hands back a
 * newly built history screen whose inputs are already set, so other folders never include the
 * concrete history classes.
 */
#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"

// The history screens other folders open.
class HistoryFolderScreens : public HistoryScreens {
public:
    ViewController* makeUserTestHistoryViewController(const QString& userID, bool isSettingComing,
                                                      int isLineTypeComing) override;
    ViewController* makeHistoryChartViewController(const IndexChartInput& input) override;
    ViewController* makeHistoryLinesChartViewController(const GirthChartInput& input) override;
    ViewController* makeHistoryDataViewController(bool isSelf) override;
    BodyTestLinesView* makeBodyTestLinesMainView(QWidget* parent) override;
    ViewController* makeBodyLinesInfoViewController(const QString& curSelfID, const QJsonValue& dataDict) override;
};
