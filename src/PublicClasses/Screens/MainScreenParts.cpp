/*
 * Holds one main screen's pages and feature entries, and makes each of them lazily through the
 * shared maker. The maker is handed the host and this object, so the parts it makes can reach one
 * another. Entries are made on first access; pages are made when the main screen calls the make
 * functions. Each part lives in its own unique_ptr, and later calls return the same object. of()
 * and current() find this object among the host's children, which is why the constructor parents
 * it to the host.
 */
#include "PublicClasses/Screens/MainScreenParts.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/State/AppScreens.h"

namespace {
namespace main_screen_parts {

// A feature's entries, made by the maker on first use.
template <typename Entries>
Entries* madeOnce(std::unique_ptr<Entries>& entries, MainScreenPages* maker,
                  std::unique_ptr<Entries> (MainScreenPages::*make)(MainScreenHost*, MainScreenParts&),
                  MainScreenHost* host, MainScreenParts& parts)
{
    // Nothing is made without a maker. A maker that returns null leaves the slot empty, so the
    // next call tries again.
    if (!entries && maker)
        entries = (maker->*make)(host, parts);
    return entries.get();
}

} // namespace main_screen_parts
} // namespace

MainScreenParts::MainScreenParts(MainScreenHost* host, std::shared_ptr<MainScreenPages> maker)
    : QObject(host)
    , m_host(host)
    , m_maker(std::move(maker))
{
    setObjectName(QStringLiteral("mainScreenParts"));
}

MainScreenParts::~MainScreenParts() = default;

MainScreenParts* MainScreenParts::of(const QObject* mainScreen)
{
    // Returns the first direct child of this type and does not search grandchildren; a null screen
    // gives null.
    return mainScreen ? mainScreen->findChild<MainScreenParts*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

MainScreenParts* MainScreenParts::current()
{
    return of(AppScreens::mainScreen());
}

MainScreenMeasureEntries* MainScreenParts::measure()
{
    return main_screen_parts::madeOnce(m_measure, m_maker.get(), &MainScreenPages::makeMeasureEntries, m_host, *this);
}

MainScreenAccountEntries* MainScreenParts::account()
{
    return main_screen_parts::madeOnce(m_account, m_maker.get(), &MainScreenPages::makeAccountEntries, m_host, *this);
}

MainScreenCoachEntries* MainScreenParts::coach()
{
    return main_screen_parts::madeOnce(m_coach, m_maker.get(), &MainScreenPages::makeCoachEntries, m_host, *this);
}

MainScreenSocialEntries* MainScreenParts::social()
{
    return main_screen_parts::madeOnce(m_social, m_maker.get(), &MainScreenPages::makeSocialEntries, m_host, *this);
}

MainScreenPage* MainScreenParts::makeHomePage()
{
    if (!m_home && m_maker)
        m_home = m_maker->makeHomePage(m_host, *this);
    return m_home.get();
}

MainScreenPage* MainScreenParts::makeAssessmentPage(QWidget* container)
{
    if (!m_assessment && m_maker)
        m_assessment = m_maker->makeAssessmentPage(m_host, container, *this);
    return m_assessment.get();
}

MainScreenPage* MainScreenParts::makePlanPage(QWidget* container)
{
    if (!m_plan && m_maker)
        m_plan = m_maker->makePlanPage(m_host, container, *this);
    return m_plan.get();
}

QList<MainScreenPart*> MainScreenParts::made() const
{
    QList<MainScreenPart*> parts;
    // The order is fixed: home, assessment, plan, then measure, account, coach, social. Unmade
    // slots are skipped, so three made parts give a list of three.
    for (MainScreenPart* part : std::initializer_list<MainScreenPart*>{
             m_home.get(), m_assessment.get(), m_plan.get(), m_measure.get(), m_account.get(), m_coach.get(), m_social.get()}) {
        if (part)
            parts.append(part);
    }
    return parts;
}
