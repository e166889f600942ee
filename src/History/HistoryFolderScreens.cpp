/*
 * Builds each history screen that code outside this folder asks for. Every factory creates the
 * concrete screen, copies the caller's arguments into it through setters and returns it typed only
 * as the shared base, so callers depend on the HistoryScreens seam alone. No parent is given to
 * the controllers here. Only the body-lines view is created under the parent the caller passes in.
 */
#include "History/HistoryFolderScreens.h"

#include "History/BodyTestLinesMainView.h"
#include "History/GirthEntry/BodyLinesInfoViewController.h"
#include "History/HistoryChartViewController.h"
#include "History/HistoryDataViewController.h"
#include "History/HistoryLinesChartViewController.h"
#include "History/UserTestHistoryViewController.h"

// The arguments are passed through unchanged. isLineTypeComing stays an int all the way into the
// screen.
ViewController* HistoryFolderScreens::makeUserTestHistoryViewController(const QString& userID, bool isSettingComing,
                                                                       int isLineTypeComing)
{
    auto* screen = new UserTestHistoryViewController;
    screen->setUserID(userID);
    screen->setIsSettingComing(isSettingComing);
    screen->setIsLineTypeComing(isLineTypeComing);
    return screen;
}

ViewController* HistoryFolderScreens::makeHistoryChartViewController(const IndexChartInput& input)
{
    auto* screen = new HistoryChartViewController;
    screen->setEndDate(input.endDate);
    screen->setMeasureId(input.measureId);
    screen->setUserID(input.userID);
    screen->setAssetSelectType(input.assetSelectType);
    return screen;
}

// The setters run before the caller shows the screen. HistoryLinesChartViewController's
// viewDidLoad selects the girth and fetches with the user ID at once, so both must already be set.
// Unlike the index chart, this screen takes no measure ID.
ViewController* HistoryFolderScreens::makeHistoryLinesChartViewController(const GirthChartInput& input)
{
    auto* screen = new HistoryLinesChartViewController;
    screen->setEndDate(input.endDate);
    screen->setUserID(input.userID);
    screen->setAssetSelectType(input.assetSelectType);
    return screen;
}

ViewController* HistoryFolderScreens::makeHistoryDataViewController(bool isSelf)
{
    auto* screen = new HistoryDataViewController;
    screen->setIsSelf(isSelf);
    return screen;
}

// This is the only factory that returns a plain view and not a controller. The view is created as
// a child of parent.
BodyTestLinesView* HistoryFolderScreens::makeBodyTestLinesMainView(QWidget* parent)
{
    return new BodyTestLinesMainView(parent);
}

ViewController* HistoryFolderScreens::makeBodyLinesInfoViewController(const QString& curSelfID, const QJsonValue& dataDict)
{
    auto* screen = new BodyLinesInfoViewController;
    screen->setCurSelfID(curSelfID);
    screen->setDataDict(dataDict);
    return screen;
}
