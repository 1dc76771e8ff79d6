#include "BenchLoad.h"

#include <cstdint>

namespace bench {

TBusyLoad::TBusyLoad(int threads) {
    for (int i = 0; i < threads; ++i)
        FThreads.emplace_back([this, i] {
            // Arithmetic the compiler cannot drop, with the stop flag read between short bursts.
            volatile std::uint64_t sink = 0;
            std::uint64_t x = 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(i);
            while (!FStop.load(std::memory_order_relaxed)) {
                for (int k = 0; k < 4096; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
                sink = x;
            }
            (void)sink;
        });
}

TBusyLoad::~TBusyLoad() {
    FStop = true;
    for (std::thread& thread : FThreads) thread.join();
}

}  // namespace bench
