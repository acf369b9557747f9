// rawquery of the field generator's search on the shipped dictionary, three ways:
//   Plugin/...  through DevicePlugin: queued, run on its worker, rows kept in a
//               cursor, answered through a Callback, waited for on this thread;
//   Direct/...  the same statement stepped in-process on one SQLCipher connection;
//   Shell/...   the sqlcipher shell on the same file, rows printed to /dev/null. A
//               session with K statements minus one with none gives the time of one
//               statement, without the shell's start-up; the key goes in on its stdin.
// Besides the wall time each reports cpu_ms, the processor time of the thread or process
// that ran the statement: on a busy machine it is the steadier figure to compare.
#include "plugin/cursor.h"
#include "plugin/device_plugin.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <dict_key.h>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <mutex>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>
#include <time.h>

namespace {

using namespace lexidice::plugin;

const char* const kStatements[] = {
    "SELECT word from WORDS where (word like '%%%%%' and (length(word) <=5)) order by random()",
    "SELECT word from WORDS where (word like '%A_B' and (length(word) <=5)) order by random()",
    "SELECT word from WORDS where (word like '%%%%%%%%' and (length(word) <=8)) order by "
    "random()",
};
const char* const kLabels[] = {"any5", "A_B5", "any8"};

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

benchmark::Counter perIteration(double seconds) {
    return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
}

std::string keyLiteral() {
    return fmt::format("x'{:02x}'", fmt::join(lexidice::dictKey(), ""));
}

class Waiter : public Callback {
public:
    void onLoadDB(const std::string&, DbHandle db) override { finish(std::move(db), {}); }
    void onCantOpenDB(const std::string&, const std::string& error) override { fail(error); }
    void onLoadCursor(const std::string&, CursorHandle cur) override { finish({}, std::move(cur)); }
    void onError(const std::string& error) override { fail(error); }
    void onCloseDB(const std::string&) override { finish({}, {}); }
    void onInit(const std::string&) override { finish({}, {}); }
    void onSQLExec(const std::string&) override { finish({}, {}); }

    void wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return answered_; });
        answered_ = false;
        if (!error_.empty()) {
            throw std::runtime_error(error_);
        }
    }
    DbHandle db;
    CursorHandle cursor;
    double workerCpu = 0.0; // the answering thread's processor time when it answered

private:
    void finish(DbHandle d, CursorHandle c) {
        const double cpu = threadCpuSeconds();
        {
            std::lock_guard lock(mutex_);
            workerCpu = cpu;
            db = std::move(d);
            cursor = std::move(c);
            answered_ = true;
        }
        done_.notify_one();
    }
    void fail(const std::string& error) {
        {
            std::lock_guard lock(mutex_);
            error_ = error;
            answered_ = true;
        }
        done_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    bool answered_ = false;
    std::string error_;
};

void pluginRawquery(benchmark::State& state, const char* sql) {
    DevicePlugin plugin;
    auto waiter = std::make_shared<Waiter>();
    const auto key = lexidice::dictKey();
    plugin.opendb(LEXIDICE_DICT_FILE, {key.begin(), key.end()}, waiter);
    waiter->wait();
    const DbHandle db = waiter->db;
    const double cpuBefore = waiter->workerCpu;
    int rows = 0;
    for (auto _ : state) {
        plugin.rawquery(db, sql, {}, waiter);
        waiter->wait();
        rows = waiter->cursor->getCount();
        plugin.cursorclose(waiter->cursor);
    }
    state.counters["rows"] = rows;
    state.counters["cpu_ms"] = perIteration(waiter->workerCpu - cpuBefore);
    plugin.closedb(db, waiter);
    waiter->wait();
}

void directRawquery(benchmark::State& state, const char* sql) {
    sqlite3* db = nullptr;
    // The plugin's own open flags, so that only the plugin's work differs.
    sqlite3_open_v2(LEXIDICE_DICT_FILE, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string literal = keyLiteral();
    sqlite3_key(db, literal.data(), static_cast<int>(literal.size()));
    int rows = 0;
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::vector<std::string> words;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            words.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        rows = static_cast<int>(words.size());
        benchmark::DoNotOptimize(words);
    }
    state.counters["rows"] = rows;
    state.counters["cpu_ms"] = perIteration(threadCpuSeconds() - cpuBefore);
    sqlite3_close(db);
}

double shellSeconds(const char* sql, int repeats) {
    const std::string command =
        fmt::format("'{}' -batch '{}' > /dev/null", SQLCIPHER_SHELL, LEXIDICE_DICT_FILE);
    const auto start = std::chrono::steady_clock::now();
    FILE* shell = popen(command.c_str(), "w");
    if (shell == nullptr) {
        throw std::runtime_error("cannot start the sqlcipher shell");
    }
    // The first statement reads every page into the cache, as the plugin's connection
    // has them after its first query.
    std::string script = fmt::format("PRAGMA key = \"{}\";\n{};\n", keyLiteral(), sql);
    for (int i = 0; i < repeats; ++i) {
        script += fmt::format("{};\n", sql);
    }
    std::fputs(script.c_str(), shell);
    if (pclose(shell) != 0) {
        throw std::runtime_error("the sqlcipher shell failed");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void shellRawquery(benchmark::State& state, const char* sql) {
    constexpr int kRepeats = 20;
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpuStart = childrenCpuSeconds();
        const double with = shellSeconds(sql, kRepeats);
        const double cpuMiddle = childrenCpuSeconds();
        const double without = shellSeconds(sql, 0);
        cpu += ((cpuMiddle - cpuStart) - (childrenCpuSeconds() - cpuMiddle)) / kRepeats;
        state.SetIterationTime((with - without) / kRepeats);
    }
    state.counters["cpu_ms"] = perIteration(cpu);
}

// The build machine is shared: the least of several repetitions is the steadiest figure.
double least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void registerAll() {
    for (std::size_t i = 0; i < std::size(kStatements); ++i) {
        const char* sql = kStatements[i];
        // The calling thread only waits for the answer, so its CPU time says nothing.
        benchmark::RegisterBenchmark(fmt::format("Plugin/{}", kLabels[i]).c_str(), pluginRawquery,
                                     sql)
            ->UseRealTime()
            ->ComputeStatistics("min", least)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(fmt::format("Direct/{}", kLabels[i]).c_str(), directRawquery,
                                     sql)
            ->ComputeStatistics("min", least)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(fmt::format("Shell/{}", kLabels[i]).c_str(), shellRawquery,
                                     sql)
            ->UseManualTime()
            ->Iterations(10)
            ->ComputeStatistics("min", least)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
