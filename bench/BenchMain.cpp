#include <benchmark/benchmark.h>
// The one entry point of kelo_bench; benchmark files only register benchmarks.
BENCHMARK_MAIN();
