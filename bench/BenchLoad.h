// bench/BenchLoad.h — busy threads that keep the machine loaded while the figures are measured, as
// other work on a shared machine would.
#pragma once
#include <atomic>
#include <thread>
#include <vector>

namespace bench {

class TBusyLoad {
public:
    // Starts the threads, pinned to no core of their own (they run where the process may).
    explicit TBusyLoad(int threads);
    ~TBusyLoad();  // stops and joins them
    TBusyLoad(const TBusyLoad&) = delete;
    TBusyLoad& operator=(const TBusyLoad&) = delete;

private:
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FThreads;
};

}  // namespace bench
