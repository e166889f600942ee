/*
 * Keeps one process-wide runner, which setRunner replaces and to which run forwards each request.
 */
#include "PublicClasses/Screens/ProfilePageChain.h"

#include "platform/LogCategories.h"

namespace {

ProfilePageChain::Runner& installedRunner()
{
    static ProfilePageChain::Runner runner;
    return runner;
}

} // namespace

void ProfilePageChain::setRunner(Runner runner)
{
    installedRunner() = std::move(runner);
}

void ProfilePageChain::run(ViewController* opener, ProfileChainOptions options)
{
    // With no runner installed, the caller's finished is still called once with false, so the
    // caller is never left waiting.
    if (!installedRunner()) {
        qCWarning(lcUi) << "cannot open a profile page without the account screens";
        if (options.finished)
            options.finished(false);
        return;
    }
    installedRunner()(opener, std::move(options));
}
