/*
 * Turns two optional texts into a simulated scale configuration: a weight in kilograms, and
 * exactly ten comma-separated impedances in ohms. configFrom checks each text on its own, so a bad
 * weight does not stop good impedances from applying. Whatever fails leaves the configuration's
 * default in place and adds one message to problems. configFromEnvironment reads the two
 * variables, treats unset and empty alike as absent, and logs each problem.
 */
#include "App/LocalScaleSettings.h"

#include "platform/LogCategories.h"

#include <cmath>

namespace LocalScaleSettings {

namespace {
// The trimmed text must read as a finite number from 0 to max inclusive. Text like "12abc", "-1"
// or a value above max gives nullopt. Zero passes here, so a caller that needs a positive value
// checks for it itself.
std::optional<double> readValue(const QString& text, double max)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > max)
        return std::nullopt;
    return value;
}
} // namespace

SimulatedScaleConfig configFrom(const QString& weight, const QString& impedances, QStringList* problems)
{
    SimulatedScaleConfig config;
    if (!weight.isNull()) {
        const std::optional<double> kilograms = readValue(weight, kMaxWeight);
        // Zero reads but is refused here: a weight must be above 0 and at most kMaxWeight.
        if (kilograms && *kilograms > 0)
            config.weight = float(*kilograms);
        else if (problems)
            problems->append(QStringLiteral("%1=\"%2\" is not a weight in kilograms (above 0, at most %3)")
                                 .arg(QLatin1String(kWeightVariable), weight)
                                 .arg(kMaxWeight));
    }
    if (!impedances.isNull()) {
        const QStringList parts = impedances.split(QLatin1Char(','));
        std::array<float, 10> values{};
        // Exactly ten parts are needed. "1,2" fails before any value is read. Nine values with a
        // trailing comma also split into ten parts, but the empty last part then fails readValue.
        bool good = parts.size() == int(values.size());
        for (int i = 0; good && i < parts.size(); ++i) {
            const std::optional<double> ohms = readValue(parts.at(i), kMaxImpedance);
            good = ohms.has_value();
            if (good)
                values.at(std::size_t(i)) = float(*ohms);
        }
        // The ten values apply together or not at all, so one bad part keeps every default
        // impedance.
        if (good)
            config.impedances = values;
        else if (problems)
            problems->append(QStringLiteral("%1=\"%2\" is not ten comma-separated impedances in ohms (0 to %3)")
                                 .arg(QLatin1String(kImpedancesVariable), impedances)
                                 .arg(kMaxImpedance));
    }
    return config;
}

SimulatedScaleConfig configFromEnvironment()
{
    const auto variable = [](const char* name) {
        // An empty variable gives a null QString, so configFrom keeps the default instead of
        // reporting an empty text as a problem.
        return qEnvironmentVariableIsEmpty(name) ? QString() : qEnvironmentVariable(name);
    };
    QStringList problems;
    const SimulatedScaleConfig config
        = configFrom(variable(kWeightVariable), variable(kImpedancesVariable), &problems);
    for (const QString& problem : problems)
        qCWarning(lcApp).noquote() << problem << "- the simulated scale keeps its own value";
    return config;
}

} // namespace LocalScaleSettings
