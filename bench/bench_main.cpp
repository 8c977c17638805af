// The benchmarks' main: every result also says what share of the 1/60 s frame it takes
// ("of_frame"), on the console and in the --benchmark_out file (always JSON).
#include <benchmark/benchmark.h>

#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

template <class Base>
class WithFrameShare : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        std::vector<benchmark::BenchmarkReporter::Run> shared = runs;
        for (auto& run : shared) {
            if (run.error_occurred || run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            run.counters["of_frame"] = benchmark::Counter(seconds * 60.0);
        }
        Base::ReportRuns(shared);
    }
};

}  // namespace

int main(int argc, char** argv) {
    bool toFile = false;
    for (int i = 1; i < argc; ++i) toFile = toFile || std::strncmp(argv[i], "--benchmark_out=", 16) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colours only on a terminal, so a saved console log stays plain text.
    WithFrameShare<benchmark::ConsoleReporter> display(::isatty(1) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                                   : benchmark::ConsoleReporter::OO_Tabular);
    WithFrameShare<benchmark::JSONReporter> file;
    benchmark::RunSpecifiedBenchmarks(&display, toFile ? &file : nullptr);
    benchmark::Shutdown();
    return 0;
}
