#include "shared/Workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Rendering a sheet's texts at a zoom new to them is arithmetic: on eight
// cores, eight threads take half the time four do. Passes over a board are
// bound by memory as much as by arithmetic, and past four threads neither
// gain nor lose. Past eight, a desktop program should leave the other cores
// to the rest of the machine.
constexpr std::size_t kMostParts = 8;
// How long a worker keeps looking for the next pass before it sleeps, and
// the asking thread for the workers to finish before it does: a sleeping
// thread takes tens of microseconds to wake, as long as a whole part of a
// pass, and the passes of one command come in quick succession.
constexpr auto kSpin = std::chrono::microseconds(1000);

// Calls Done until it is true or kSpin has passed; whether it came true.
template <typename TDone>
bool SpinUntil(const TDone& Done)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (Done()) return true;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

class TWorkers {
public:
    TWorkers()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        const std::size_t n = cores > 1 ? std::min<std::size_t>(cores, kMostParts) - 1 : 0;
        // A thread the system refuses only leaves more of each pass to the
        // threads there are.
        try {
            for (std::size_t i = 0; i < n; ++i) FThreads.emplace_back([this, i] { Loop(i + 1); });
        } catch (const std::system_error&) {
        }
    }
    ~TWorkers()
    {
        {
            std::lock_guard<std::mutex> l(FLock);
            FStop.store(true, std::memory_order_release);
        }
        FWake.notify_all();
        for (std::thread& t : FThreads) t.join();
    }
    std::size_t Parts() const { return FThreads.size() + 1; }

    void Run(std::size_t Parts, const std::function<void(std::size_t)>& Work)
    {
        std::unique_lock<std::mutex> busy(FBusy, std::try_to_lock);
        if (!busy.owns_lock() || Parts <= 1 || Parts > 64 || FThreads.empty()) {
            for (std::size_t p = 0; p < Parts; ++p) Work(p);
            return;
        }
        {
            std::lock_guard<std::mutex> l(FLock);
            FWork = &Work;
            FParts = Parts;
            FTaken.store(0, std::memory_order_relaxed);
            FError = nullptr;
            FDone.store(0, std::memory_order_relaxed);
            FGeneration.fetch_add(1, std::memory_order_release);
            // Workers still looking for work see the new pass themselves.
            if (FSleeping) FWake.notify_all();
        }
        const std::size_t mine = Share(Work, Parts, 0);
        // Every part done and no worker still looking for one: a worker
        // that came late must not take a part of the next pass from this
        // pass's work.
        auto finished = [this] {
            return FDone.load(std::memory_order_acquire) == FParts && FActive.load(std::memory_order_acquire) == 0;
        };
        std::unique_lock<std::mutex> l(FLock);
        FDone.fetch_add(mine, std::memory_order_relaxed);
        if (!finished()) {
            l.unlock();
            SpinUntil(finished);
            l.lock();
            FFinished.wait(l, finished);
        }
        FWork = nullptr;
        // A part that failed (out of memory) fails the call, once every
        // other part has finished with what the caller owns.
        if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
    }

private:
    // Thread Own (0 for the asking one) first does the parts of its own
    // share, a stretch of the parts in order: the same parts of each pass on
    // the same thread, so that what they read is still in that core's cache
    // from the pass before. Then it takes whatever part no other thread has
    // taken, from the last on, where the owner of that stretch gets to last:
    // a thread on a core that runs slower (a virtual one sharing its core)
    // leaves the end of its stretch to the others.
    std::size_t Share(const std::function<void(std::size_t)>& Work, std::size_t Parts, std::size_t Own)
    {
        std::size_t done = 0;
        auto take = [this](std::size_t P) {
            const std::uint64_t bit = std::uint64_t(1) << P;
            return !(FTaken.fetch_or(bit, std::memory_order_relaxed) & bit);
        };
        // A part that throws must not end the pass early: the other
        // threads are still at work on what the caller owns.
        auto run = [&](std::size_t P) {
            try {
                Work(P);
            } catch (...) {
                std::lock_guard<std::mutex> l(FLock);
                if (!FError) FError = std::current_exception();
            }
            ++done;
        };
        const std::size_t threads = FThreads.size() + 1;
        for (std::size_t p = Parts * Own / threads; p < Parts * (Own + 1) / threads; ++p)
            if (take(p)) run(p);
        const std::uint64_t all = Parts == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << Parts) - 1;
        for (std::size_t p = Parts; p-- > 0;) {
            if (FTaken.load(std::memory_order_relaxed) == all) break;
            if (take(p)) run(p);
        }
        return done;
    }

    void Loop(std::size_t Own)
    {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> l(FLock);
        for (;;) {
            auto next = [&] { return FStop.load(std::memory_order_acquire) || FGeneration.load(std::memory_order_acquire) != seen; };
            if (!next()) {
                l.unlock();
                SpinUntil(next);
                l.lock();
                ++FSleeping;
                FWake.wait(l, next);
                --FSleeping;
            }
            if (FStop) return;
            seen = FGeneration.load(std::memory_order_relaxed);
            if (!FWork) continue;   // woke after that pass ended
            const std::function<void(std::size_t)>& work = *FWork;
            const std::size_t parts = FParts;
            FActive.fetch_add(1, std::memory_order_relaxed);
            l.unlock();
            const std::size_t mine = Share(work, parts, Own);
            l.lock();
            FDone.fetch_add(mine, std::memory_order_release);
            FActive.fetch_sub(1, std::memory_order_release);
            if (FDone.load(std::memory_order_relaxed) == FParts && FActive.load(std::memory_order_relaxed) == 0)
                FFinished.notify_one();
        }
    }

    std::vector<std::thread> FThreads;
    std::mutex FBusy;                    // one pass at a time
    std::mutex FLock;                    // everything below
    std::condition_variable FWake, FFinished;
    const std::function<void(std::size_t)>* FWork = nullptr;
    std::size_t FParts = 0, FSleeping = 0;
    std::exception_ptr FError;           // the first part that threw
    // Changed under FLock; read without it while spinning.
    std::atomic<std::size_t> FDone{0}, FActive{0};
    std::atomic<std::uint64_t> FTaken{0};    // a bit for each part taken
    std::atomic<std::uint64_t> FGeneration{0};
    std::atomic<bool> FStop{false};
};

TWorkers& Workers()
{
    static TWorkers w;
    return w;
}

} // namespace

std::size_t WorkerParts() { return Workers().Parts(); }

void RunInParts(std::size_t Parts, const std::function<void(std::size_t)>& Work) { Workers().Run(Parts, Work); }
