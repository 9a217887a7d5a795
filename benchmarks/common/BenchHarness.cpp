#include "BenchHarness.h"

#include "platform/Allocator.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <time.h>

extern char** environ;

namespace {

std::vector<TBenchCase>& Cases()
{
    static std::vector<TBenchCase> cases;
    return cases;
}

std::string FormatTime(double Seconds)
{
    char buf[32];
    if (Seconds >= 1) std::snprintf(buf, sizeof buf, "%.3f s", Seconds);
    else if (Seconds >= 1e-3) std::snprintf(buf, sizeof buf, "%.3f ms", Seconds * 1e3);
    else if (Seconds >= 1e-6) std::snprintf(buf, sizeof buf, "%.3f us", Seconds * 1e6);
    else std::snprintf(buf, sizeof buf, "%.1f ns", Seconds * 1e9);
    return buf;
}

std::string FormatBytes(std::int64_t Bytes)
{
    char buf[32];
    const double b = static_cast<double>(Bytes);
    if (std::abs(b) >= 1 << 20) std::snprintf(buf, sizeof buf, "%.2f MB", b / (1 << 20));
    else if (std::abs(b) >= 1 << 10) std::snprintf(buf, sizeof buf, "%.1f KB", b / (1 << 10));
    else std::snprintf(buf, sizeof buf, "%lld B", static_cast<long long>(Bytes));
    return buf;
}

void PrintRow(const std::string& Row, const std::string& Project, const std::string& Baseline, double Ratio,
              double Bar)
{
    char ratio[32], bar[48] = "";
    std::snprintf(ratio, sizeof ratio, "%.2fx", Ratio);
    if (Bar > 0) std::snprintf(bar, sizeof bar, "within %.3gx%s", Bar, Ratio <= Bar ? "" : "  (over)");
    std::printf("  %-62s %12s %12s %9s   %s\n", Row.c_str(), Project.c_str(), Baseline.c_str(), ratio, bar);
    std::fflush(stdout);
}

double Median(std::vector<double> V)
{
    if (V.empty()) return 0;
    std::sort(V.begin(), V.end());
    const size_t n = V.size();
    return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

} // namespace

// ---------------------------------------------------------------- timer

TBenchTimer::TBenchTimer(TBenchClock Clock) : FClock(Clock) {}

TBenchTimer::TClock::duration TBenchTimer::Now() const
{
    timespec ts{};
    clock_gettime(FClock == TBenchClock::Wall ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &ts);
    return TClock::duration(static_cast<TClock::rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec);
}

void TBenchTimer::Start()
{
    FTotal = {};
    FRunning = true;
    FStarted = Now();
}

void TBenchTimer::Pause()
{
    if (!FRunning) return;
    FTotal += Now() - FStarted;
    FRunning = false;
}

void TBenchTimer::Resume()
{
    if (FRunning) return;
    FRunning = true;
    FStarted = Now();
}

double TBenchTimer::Seconds() const
{
    auto t = FTotal;
    if (FRunning) t += Now() - FStarted;
    return std::chrono::duration<double>(t).count();
}

// ---------------------------------------------------------------- rows

double TBench::TimePerCall(const TBenchBody& Body, int Reps)
{
    TBenchTimer t(FClock);
    t.Start();
    for (int i = 0; i < Reps; ++i) Body(t);
    t.Pause();
    return t.Seconds() / Reps;
}

// A sample starts with one call that is not counted: the other side of the
// row has just run and left the caches full of its own data.
double TBench::Sample(const TBenchBody& Body, int Reps)
{
    TBenchTimer warm(FClock);
    warm.Start();
    Body(warm);
    return TimePerCall(Body, Reps);
}

void TBench::Compare(const std::string& Row, double Bar, const TBenchBody& Project, const TBenchBody& Baseline,
                     TBenchClock Clock)
{
    FClock = Clock;
    const std::string row = Clock == TBenchClock::Wall ? Row + " [wall]" : Row;
    if (FQuick) {
        const double p = TimePerCall(Project, 1), b = TimePerCall(Baseline, 1);
        PrintRow(row, FormatTime(p), FormatTime(b), b > 0 ? p / b : 0, Bar);
        return;
    }
    // One call of each warms caches and tells how many calls make a sample
    // long enough for the clock (a few milliseconds).
    const double p0 = TimePerCall(Project, 1), b0 = TimePerCall(Baseline, 1);
    constexpr double kSample = 0.004;
    const int pReps = std::clamp(static_cast<int>(kSample / std::max(p0, 1e-9)), 1, 1 << 20);
    const int bReps = std::clamp(static_cast<int>(kSample / std::max(b0, 1e-9)), 1, 1 << 20);
    std::vector<double> ps, bs;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Interleaved samples until the budget is spent, at least five each
    // (one when a single call already takes most of the budget).
    const size_t minimum = (p0 + b0) * 5 > FBudget * 4 ? 1 : 5;
    while (ps.size() < minimum || (elapsed() < FBudget && ps.size() < 1000)) {
        ps.push_back(Sample(Project, pReps));
        bs.push_back(Sample(Baseline, bReps));
    }
    // The wall clock also counts the time a thread waited for a processor,
    // which only ever adds: its least sample is the one least disturbed.
    const bool wall = Clock == TBenchClock::Wall;
    const double p = wall ? *std::min_element(ps.begin(), ps.end()) : Median(ps);
    const double b = wall ? *std::min_element(bs.begin(), bs.end()) : Median(bs);
    PrintRow(row, FormatTime(p), FormatTime(b), b > 0 ? p / b : 0, Bar);
}

void TBench::CompareMemory(const std::string& Row, double Bar, std::int64_t ProjectBytes, std::int64_t BaselineBytes)
{
    PrintRow(Row, FormatBytes(ProjectBytes), FormatBytes(BaselineBytes),
             BaselineBytes > 0 ? static_cast<double>(ProjectBytes) / static_cast<double>(BaselineBytes) : 0, Bar);
}

void TBench::Note(const std::string& Text)
{
    std::printf("    %s\n", Text.c_str());
    std::fflush(stdout);
}

int RegisterBench(const char* Name, void (*Run)(TBench&))
{
    Cases().push_back({Name, Run});
    return static_cast<int>(Cases().size());
}

std::int64_t HeapBytesInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<std::int64_t>(m.uordblks) + static_cast<std::int64_t>(m.hblkhd);
}

// ---------------------------------------------------------------- program

namespace {

// A case that cannot run is reported, and the others still run; the
// program then says so in its exit status.
bool RunCase(const TBenchCase& C, bool Quick, double Budget)
{
    std::printf("%s\n", C.Name);
    std::fflush(stdout);
    TBench b(Quick, Budget);
    try {
        C.Run(b);
    } catch (const std::exception& e) {
        std::printf("  case failed: %s\n", e.what());
        return false;
    }
    return true;
}

} // namespace

int RunBenchmarks(int argc, char** argv)
{
    // The heap as the programs set it up, so that a row times what a user
    // gets.
    ApplyAllocatorSettings();
    bool quick = false, list = false, fresh = false;
    double budget = 1.0;
    std::string filter, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") quick = true;
        else if (a == "--list") list = true;
        else if (a == "--fresh") fresh = true;
        else if (a == "--budget" && i + 1 < argc) budget = std::atof(argv[++i]);
        else if (a == "--filter" && i + 1 < argc) filter = argv[++i];
        else if (a == "--case" && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--quick [--fresh]] [--budget SECONDS] [--filter TEXT] [--case NAME] [--list]\n",
                         argv[0]);
            return 2;
        }
    }
    std::vector<TBenchCase> cases = Cases();
    std::sort(cases.begin(), cases.end(),
              [](const TBenchCase& A, const TBenchCase& B) { return std::strcmp(A.Name, B.Name) < 0; });
    if (list) {
        for (const TBenchCase& c : cases) std::printf("%s\n", c.Name);
        return 0;
    }
    if (!only.empty()) {
        // One case, in this process, under the header of the program that
        // started it.
        for (const TBenchCase& c : cases)
            if (only == c.Name) return RunCase(c, quick, budget) ? 0 : 1;
        std::fprintf(stderr, "no case named %s\n", only.c_str());
        return 2;
    }
    std::printf("  %-62s %12s %12s %9s\n", "row", "project", "baseline", "ratio");
    std::fflush(stdout);
    // Every case runs in a process of its own, started afresh: a case's
    // figures then do not depend on the cases before it, which leave the
    // heap scattered with what they freed (an object list built after them
    // lies all over it, and the same pass over it ran a third slower than
    // in a program that ran nothing else). The quick run's figures mean
    // nothing, and it stays in one process unless told otherwise: a
    // program started per case costs more than its cases.
    int failed = 0;
    const std::string budgetText = std::to_string(budget);
    for (const TBenchCase& c : cases) {
        if (!filter.empty() && std::string(c.Name).find(filter) == std::string::npos) continue;
        if (quick && !fresh) {
            failed += RunCase(c, quick, budget) ? 0 : 1;
            continue;
        }
        std::vector<const char*> args{argv[0], "--case", c.Name, "--budget", budgetText.c_str()};
        if (quick) args.push_back("--quick");
        args.push_back(nullptr);
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char* const*>(args.data()), environ) != 0 ||
            waitpid(child, &status, 0) != child) {
            std::printf("%s\n  case failed: could not be started\n", c.Name);
            ++failed;
            continue;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        if (WIFSIGNALED(status)) std::printf("  case failed: signal %d\n", WTERMSIG(status));
        std::fflush(stdout);
        ++failed;
    }
    return failed ? 1 : 0;
}
