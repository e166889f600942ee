#pragma once

class QCoreApplication;

// For start-up benchmarks: with BODYSCALE_BENCH_FIRST_PAINT set, the moment
// the first screen has been painted is printed on standard output as
// "first-paint-us <microseconds since 1970>", once. Nothing otherwise.
namespace FirstPaintReport {

inline constexpr const char* kVariable = "BODYSCALE_BENCH_FIRST_PAINT";

void installIfAsked(QCoreApplication* application);

} // namespace FirstPaintReport
