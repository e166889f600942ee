// The main screen's entries into the index history chart: the health
// assessment's twelve tiles, the home view's four result tiles and its
// weight; and the home view's sub-menu fading out.
#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

namespace {
namespace chart_entries {

// The assessment tiles carry the tags 800 to 811 in the item order.
constexpr qint64 kFirstTileTag = 800;
constexpr qint64 kSubMenuFadeMs = 300;

// The chart of item `index` (1..12) for the person on the home pager, ending
// on the day of that person's latest stored measurement (midnight GMT).
void openTheIndexChart(AllControlViewController* screen, int index)
{
    const QString person = AppDelegate::getInstance()->currentID();
    IndexChartInput input;
    if (const auto latest = CoreDataManager::manager()->queryUserTestDataModel(person)) {
        const QString day = latest->user_testTime().section(QLatin1Char('T'), 0, 0);
        input.endDate = Unity::stringDateToDate(day);
        input.measureId = latest->user_testid();
    }
    input.userID = person;
    input.assetSelectType = index;
    HistoryScreens* history = ScreenSeams::history();
    ScreenSeams::push(screen, history ? history->makeHistoryChartViewController(input) : nullptr,
                      "HistoryChartViewController");
}

} // namespace chart_entries
} // namespace

void AllControlViewController::itemsViewsClicked(QWidget* sender)
{
    chart_entries::openTheIndexChart(this, int(ViewTags::tag(sender) - chart_entries::kFirstTileTag + 1));
}

void AllControlViewController::firstViewTap(QObject*)
{
    chart_entries::openTheIndexChart(this, 3);
}

void AllControlViewController::secondViewTap(QObject*)
{
    chart_entries::openTheIndexChart(this, 9);
}

void AllControlViewController::thirdViewTap(QObject*)
{
    chart_entries::openTheIndexChart(this, 11);
}

void AllControlViewController::fourViewTap(QObject*)
{
    chart_entries::openTheIndexChart(this, 12);
}

void AllControlViewController::gotoTheHistoryWeight(QObject*)
{
    chart_entries::openTheIndexChart(this, 1);
}

void AllControlViewController::gotoTheAddNewWaistLinesDataNewHidden(QObject*)
{
    QWidget* menu = homePage ? homePage->subSelectedView() : nullptr;
    if (!menu || menu->isHidden())
        return;
    ViewStyle::setAlpha(menu, 1);
    QPointer<QWidget> fading(menu);
    ViewStyle::animateAlpha(menu, 0, chart_entries::kSubMenuFadeMs, [fading] {
        if (fading)
            fading->hide();
    });
}
