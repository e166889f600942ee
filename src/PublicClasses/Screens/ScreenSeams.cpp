/*
 * Stores each folder's installed screen maker in one function-local registry and hands out raw
 * pointers to them. Setters replace a maker; getters return it, or null. push hands a made screen
 * to the opener's navigation or deletes it.
 */
#include "PublicClasses/Screens/ScreenSeams.h"

#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"

namespace {
namespace screen_seams {

struct Installed {
    std::shared_ptr<AccountScreens> account;
    std::shared_ptr<HistoryScreens> history;
    std::shared_ptr<MeasureScreens> measure;
    std::shared_ptr<SocialScreens> social;
    std::shared_ptr<CoachScreens> coach;
};

Installed& installed()
{
    // Created on first call; every maker is null until its setter runs.
    static Installed makers;
    return makers;
}

} // namespace screen_seams
} // namespace

// Setting again replaces the maker; the old one is destroyed once no other shared_ptr holds it.
void ScreenSeams::setAccount(std::shared_ptr<AccountScreens> screens) { screen_seams::installed().account = std::move(screens); }
void ScreenSeams::setHistory(std::shared_ptr<HistoryScreens> screens) { screen_seams::installed().history = std::move(screens); }
void ScreenSeams::setMeasure(std::shared_ptr<MeasureScreens> screens) { screen_seams::installed().measure = std::move(screens); }
void ScreenSeams::setSocial(std::shared_ptr<SocialScreens> screens) { screen_seams::installed().social = std::move(screens); }

// Getters take no ownership; a returned pointer stays valid while that maker remains installed.
AccountScreens* ScreenSeams::account() { return screen_seams::installed().account.get(); }
HistoryScreens* ScreenSeams::history() { return screen_seams::installed().history.get(); }
MeasureScreens* ScreenSeams::measure() { return screen_seams::installed().measure.get(); }
SocialScreens* ScreenSeams::social() { return screen_seams::installed().social.get(); }
void ScreenSeams::setCoach(std::shared_ptr<CoachScreens> screens) { screen_seams::installed().coach = std::move(screens); }
CoachScreens* ScreenSeams::coach() { return screen_seams::installed().coach.get(); }

void ScreenSeams::push(ViewController* from, ViewController* screen, const char* what)
{
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!screen || !navigation) {
        qCWarning(lcUi) << "cannot open" << what << (screen ? "without a navigation" : "without its maker");
        // push owns the screen it is given: when the screen cannot be pushed, it is deleted here.
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}
