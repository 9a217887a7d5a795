#pragma once
// A small side-by-side benchmark harness. Every row times the project's
// path and a plain baseline on the same data in the same run, interleaved
// so that drift of the machine touches both alike, and prints both times
// and their ratio. Memory rows compare the bytes two structures hold.
// Nothing ever fails on a figure: the bar a row should stay within is
// printed beside it for the reader.
//
// A case is a function that builds its data once and then reports one or
// more rows:
//
//     TM_BENCH(BoardClicks)
//     {
//         const TDenseBoard board = MakeDenseBoard();
//         B.Compare("10,000 clicks", 0, [&](TBenchTimer&) { ... }, [&](TBenchTimer&) { ... });
//     }
//
// The program runs every case in a process of its own, so that what one
// case leaves in the heap does not weigh on the next; --case NAME runs one
// case in the program itself (for a profiler). The quick run stays in one
// process unless given --fresh.
//
// Quick() is set for the smoke run that keeps the program from rotting: a
// case then shrinks its work to what shows that the code runs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a row is timed by. ThreadCpu, the default, is the processor time of
// the calling thread: on a machine shared with other work, the wall clock of
// a long call also counts the time the thread waited for a processor, and
// more of it the longer the call, which would bend every ratio against the
// slower side. A row whose code hands work to other threads (the undo
// snapshot's comparison, say) must use Wall, or the thread clock misses that
// work; its figure is the least sample over the rounds, and its row is
// marked "[wall]".
enum class TBenchClock { ThreadCpu, Wall };

// Handed to a timed body: work between Pause and Resume is not counted
// (resetting state between calls, say).
class TBenchTimer {
public:
    explicit TBenchTimer(TBenchClock Clock = TBenchClock::ThreadCpu);
    void Pause();
    void Resume();
    double Seconds() const;

private:
    friend class TBench;
    void Start();
    struct TClock {
        using duration = std::chrono::nanoseconds;
        using rep = duration::rep;
    };
    TClock::duration Now() const;
    TBenchClock FClock;
    TClock::duration FStarted{};
    TClock::duration FTotal{};
    bool FRunning = false;
};

// One call does one unit of the row's work.
using TBenchBody = std::function<void(TBenchTimer&)>;

class TBench {
public:
    TBench(bool Quick, double BudgetSeconds) : FQuick(Quick), FBudget(BudgetSeconds) {}

    bool Quick() const { return FQuick; }
    // Scales a loop count down for the smoke run.
    int Count(int Full, int QuickCount = 1) const { return FQuick ? QuickCount : Full; }

    // Times Project and Baseline and prints the row. Bar is the ratio the
    // row should stay within (0: none named).
    void Compare(const std::string& Row, double Bar, const TBenchBody& Project, const TBenchBody& Baseline,
                 TBenchClock Clock = TBenchClock::ThreadCpu);
    // A memory row: the bytes each structure holds.
    void CompareMemory(const std::string& Row, double Bar, std::int64_t ProjectBytes, std::int64_t BaselineBytes);
    // A line of context under the rows (sizes of the data, say).
    void Note(const std::string& Text);

private:
    double TimePerCall(const TBenchBody& Body, int Reps);
    double Sample(const TBenchBody& Body, int Reps);
    bool FQuick;
    double FBudget;
    TBenchClock FClock = TBenchClock::ThreadCpu;
};

struct TBenchCase {
    const char* Name;
    void (*Run)(TBench& B);
};
int RegisterBench(const char* Name, void (*Run)(TBench&));

#define TM_BENCH(Name)                                                              \
    static void TmBench_##Name(TBench& B);                                          \
    [[maybe_unused]] static const int TmBenchReg_##Name = RegisterBench(#Name, &TmBench_##Name); \
    static void TmBench_##Name([[maybe_unused]] TBench& B)

// Bytes the heap holds right now (what malloc handed out and not yet got
// back, large blocks included).
std::int64_t HeapBytesInUse();

// Keeps the optimiser from dropping a result.
template <typename T>
inline void KeepResult(const T& Value)
{
    asm volatile("" : : "g"(&Value) : "memory");
}

// The program: runs every case (or those whose name contains --filter),
// --quick for the smoke run, --budget SECONDS per row, --list.
int RunBenchmarks(int argc, char** argv);
