// The log takes lines from any thread (saves write theirs from a worker).
#include "core/Log.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace brv {
namespace {

TEST(LogTest, LinesFromManyThreadsAllArriveWhole) {
    Log::SetStderrEnabled(false);
    // Being constexpr, lines can be used in the lambda without a capture.
    constexpr int threads = 8, lines = 4000;
    {
        MemoryLogSink sink;
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t)
            writers.emplace_back([t] {
                const std::string text = "line from writer " + std::to_string(t);
                for (int i = 0; i < lines; ++i) Log::Info(text);
            });
        // The sink is read only after the last writer has ended.
        for (std::thread& writer : writers) writer.join();
        // 8 writers with 4000 lines make 32000. The counts for each writer below also catch a line
        // lost while another one came twice.
        ASSERT_EQ(sink.Lines().size(), size_t(threads * lines));
        for (int t = 0; t < threads; ++t) EXPECT_EQ(sink.Count("line from writer " + std::to_string(t)), lines);
    }
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace brv
