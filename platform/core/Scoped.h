// platform/core/Scoped.h — what a scope installs or cleans up: process-wide hooks put back when it
// ends, and clean-up steps whose own failure is dropped.
#pragma once
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T>
class TScopedHook;

// A process-wide hook (the prompter, the busy cursor, the login dialog, ...): the value installed
// last by a TScopedHook that is still alive, else the empty value T{}. Installations nest; one
// ending out of order takes back only its own value, so a hook never points at a value whose
// scope is gone. Safe to read from any thread.
template <typename T>
class THook {
public:
    T Current() const {
        const std::lock_guard lock(FMutex);
        return FInstalled.empty() ? T{} : FInstalled.back().second;
    }
    // The installed value of a hook that must have one: std::logic_error saying what is missing.
    T Required(const char* missing) const {
        T installed = Current();
        if (!installed) throw std::logic_error(missing);
        return installed;
    }

private:
    friend class TScopedHook<T>;
    mutable std::mutex FMutex;
    std::vector<std::pair<const void*, T>> FInstalled;  // by the scope that installed each
};

// Installs a value in a hook for its own lifetime and takes it back when it ends.
template <typename T>
class TScopedHook {
public:
    TScopedHook(THook<T>& hook, T value) : FHook(hook) {
        const std::lock_guard lock(FHook.FMutex);
        FHook.FInstalled.emplace_back(this, std::move(value));
    }
    ~TScopedHook() {
        const std::lock_guard lock(FHook.FMutex);
        std::erase_if(FHook.FInstalled, [this](const auto& entry) { return entry.first == this; });
    }
    TScopedHook(const TScopedHook&) = delete;
    TScopedHook& operator=(const TScopedHook&) = delete;

private:
    THook<T>& FHook;
};

// Runs a clean-up step whose failure must not replace what is under way: a destructor, a forced
// end, the undoing after an error that is about to be reported. Its exception is dropped on purpose.
template <typename F>
void QuietCleanUp(F&& step) noexcept {
    try {
        std::forward<F>(step)();
    } catch (...) {
    }
}
