// The main screen's entries into the index history chart: the health
// assessment's twelve tiles, the home view's four result tiles and its
// weight.
#include "Measure/MeasureMainScreenEntries.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

namespace {
namespace chart_entries {

// The chart of item `index` (1..12) for the person on the home pager, ending
// on the day of that person's latest stored measurement (midnight GMT).
void openTheIndexChart(ViewController* screen, int index)
{
    const QString person = Session::instance()->currentID();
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

void MeasureMainScreenEntries::openTheIndexChart(int index)
{
    chart_entries::openTheIndexChart(m_host, index);
}
