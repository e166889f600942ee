#pragma once

// What the benchmark programs share: a stored result to write, and the run
// of the benchmarks once each program has set up its application.

#include "PublicClasses/Records/UserBodyTestInfoModel.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace bench_support {

// One weighing's result of the user, as the home tab stores it.
inline UserBodyTestInfoModel resultOf(const QString& id, double weight)
{
    UserBodyTestInfoModel result;
    result.setUser_id(id);
    result.setUser_weight(QString::number(weight, 'f', 2));
    result.setUser_bodyfatrate(QStringLiteral("27.43"));
    result.setUser_musclemass(QStringLiteral("41.2"));
    result.setUser_basalmetabolismrate(QStringLiteral("1325.6"));
    result.setUser_physicalage(QStringLiteral("34"));
    result.setUser_bodytype(QStringLiteral("5"));
    result.setUser_testTime(QStringLiteral("2016-06-15T08:30:00"));
    return result;
}

// Runs the benchmarks the command line names; 1 for an unknown argument.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
