#pragma once

#include "PublicClasses/Bluetooth/SimulatedScale.h"

#include <QString>
#include <QStringList>

// What the simulated scale of a local run weighs, from the environment, so
// that a person can try a good result, a refused weight and an abnormal one:
//   BODYSCALE_SIM_WEIGHT      kilograms, for example 30 (refused for an adult)
//   BODYSCALE_SIM_IMPEDANCES  ten ohm values, comma-separated, for example
//                             0,0,0,0,0,0,0,0,0,0 (off the electrodes: abnormal)
// A value that does not read leaves the scale's own and is reported.
namespace LocalScaleSettings {

inline constexpr const char* kWeightVariable = "BODYSCALE_SIM_WEIGHT";
inline constexpr const char* kImpedancesVariable = "BODYSCALE_SIM_IMPEDANCES";
// Above this no bathroom scale weighs; impedances above theirs are no contact.
inline constexpr double kMaxWeight = 500.0;
inline constexpr double kMaxImpedance = 100000.0;

// The scale's configuration with the two texts applied (a null text keeps
// the default); what did not read is added to problems.
SimulatedScaleConfig configFrom(const QString& weight, const QString& impedances, QStringList* problems);
// The same from the environment; problems go to the log as warnings.
SimulatedScaleConfig configFromEnvironment();

} // namespace LocalScaleSettings
