// Preprocessing and tokenising a generated 20 000-line script with the engine's preprocessor and
// lexer, against gcc -E on the same text (a whole gcc run, and a gcc run less its start-up cost).
// Times are CPU times (ours: this thread; gcc: the child processes), so the figures hold on a
// machine shared with other work.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ratio_report.h"
#include "script/compile/lexer.h"
#include "script/preprocess/preprocessor.h"

namespace {

constexpr int kLines = 20000;

// One block of a typical game script: constants, a function-like macro, a conditional, literals,
// comments and a function body that uses them.
std::string block(int n) {
    const std::string id = std::to_string(n);
    std::string b;
    b += "/* block " + id + ": actor update */\n";
    b += "#define LIMIT_" + id + " (" + id + " * 4 + 1)\n";
    // Each argument appears parenthesised and more than once, so expansion exercises argument
    // substitution.
    b += "#define CLAMP_" + id + "(v, lo, hi) ((v) < (lo) ? (lo) : (v) > (hi) ? (hi) : (v))\n";
    b += "int counter_" + id + " = LIMIT_" + id + ";\n";
    b += "double speed_" + id + " = 1.5e2 * " + id + ";\n";
    // SCALE is defined at the top, so the first branch is taken for ids divisible by 3, block 0
    // included, and the #else branch for the rest.
    b += "#if " + id + " % 3 == 0 && defined(SCALE)\n";
    b += "char *name_" + id + " = \"actor \" \"" + id + "\";\n";
    b += "#else\n";
    b += "char *name_" + id + " = \"other\\tactor\";\n";
    b += "#endif\n";
    b += "void update_" + id + "(int dx, int dy)\n";
    b += "{\n";
    b += "    int x = CLAMP_" + id + "(dx + counter_" + id + ", 0, 640); // keep it on screen\n";
    // KEY_0 to KEY_39 are defined once at the top, so n % 40 always names a defined macro.
    b += "    int y = MAX(dy, KEY_" + std::to_string(n % 40) + ") * SCALE;\n";
    b += "    if (x > LIMIT_" + id + " && y != 0x1F) { counter_" + id + " += 'a'; }\n";
    b += "    speed_" + id + " = speed_" + id + " * 0.5f + x - y;\n";
    b += "}\n";
    b += "\n";
    return b;
}

const std::string &scriptText() {
    static const std::string text = [] {
        std::string t;
        t += "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n#define SCALE 2\n";
        for (int k = 0; k < 40; ++k) t += "#define KEY_" + std::to_string(k) + " " + std::to_string(97 + k) + "\n";
        // Two lines of MAX and SCALE plus 40 KEY lines make 42. Each block adds 18, so 1109 blocks
        // are appended, giving 20004 lines.
        int lines = 42;
        for (int n = 0; lines < kLines; ++n) {
            t += block(n);
            lines += 18;
        }
        return t;
    }();
    return text;
}

const std::string &scriptFile() {
    // Written once, on first call; the process id in the name keeps parallel runs from sharing a
    // file.
    static const std::string path = [] {
        const auto p =
            std::filesystem::temp_directory_path() / ("tessary_bench_script_" + std::to_string(::getpid()) + ".c");
        std::ofstream(p, std::ios::binary) << scriptText();
        return p.string();
    }();
    return path;
}

// A one-line file, so gcc on it costs little beyond its start-up.
const std::string &emptyFile() {
    static const std::string path = [] {
        const auto p =
            std::filesystem::temp_directory_path() / ("tessary_bench_empty_" + std::to_string(::getpid()) + ".c");
        std::ofstream(p, std::ios::binary) << "\n";
        return p.string();
    }();
    return path;
}

double threadCpuSeconds() {
    timespec ts{};
    // CPU time of this thread only, so time spent waiting for a processor is left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double childrenCpuSeconds() {
    rusage usage{};
    // Covers only children that have ended and been waited for. std::system waits, so after it
    // returns the shell's and gcc's time is included.
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval &tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void tessaryPreprocessAndTokenise(benchmark::State &state) {
    long tokens = 0;
    for (auto _ : state) {
        // Timing starts before the sink, preprocessor and lexer are built, so their construction
        // counts towards each iteration.
        const double start = threadCpuSeconds();
        tessary::StringErrorSink sink;
        tessary::ScriptDiagnostics diagnostics(&sink);
        tessary::ScriptPreprocessor preprocessor(diagnostics);
        tessary::ScriptLexer lexer(preprocessor, diagnostics);
        preprocessor.pushUnit(scriptText());
        // Reset each iteration, so the counter reports one pass's token count, not a running
        // total.
        tokens = 0;
        while (lexer.next() != tessary::TokEnd) ++tokens;
        state.SetIterationTime(threadCpuSeconds() - start);
        // Any diagnostic text means the script did not preprocess cleanly, so the result is marked
        // as an error.
        if (!sink.text().empty()) state.SkipWithError(sink.text().c_str());
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}

void runGcc(benchmark::State &state, const std::string &file) {
    const std::string command = "gcc -E -P -x c " + file + " -o /dev/null";
    for (auto _ : state) {
        const double start = childrenCpuSeconds();
        // A non-zero status means gcc did not run or failed; the loop stops, since no further time
        // would be meaningful.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("gcc -E failed");
            break;
        }
        // The difference of two cumulative totals is the CPU time of this one gcc run.
        state.SetIterationTime(childrenCpuSeconds() - start);
    }
}

void gccPreprocess(benchmark::State &state) { runGcc(state, scriptFile()); }
void gccPreprocessEmpty(benchmark::State &state) { runGcc(state, emptyFile()); }

BENCHMARK(tessaryPreprocessAndTokenise)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(gccPreprocess)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(gccPreprocessEmpty)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// The reporter names runs "name/min_time:.../manual_time"; look them up by the name alone.
const double *timeOf(const std::map<std::string, double> &times, const std::string &name) {
    for (const auto &[key, nanos] : times) {
        // The prefix test includes the slash, so "gccPreprocess" does not match
        // "gccPreprocessEmpty/...". The first match in key order is returned.
        if (key == name || key.rfind(name + "/", 0) == 0) return &nanos;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    tessary::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The temporary files are deleted once all runs are done.
    std::filesystem::remove(scriptFile());
    std::filesystem::remove(emptyFile());

    const double *ours = timeOf(reporter.nanosPerIteration, "tessaryPreprocessAndTokenise");
    const double *gcc = timeOf(reporter.nanosPerIteration, "gccPreprocess");
    const double *empty = timeOf(reporter.nanosPerIteration, "gccPreprocessEmpty");
    // If gcc on the script takes no longer than on the empty file, the work-only difference would
    // be zero or negative, so both figures are n/a.
    if (ours == nullptr || gcc == nullptr || empty == nullptr || *gcc <= *empty) {
        std::printf("script_preprocess: n/a (tessaryPreprocessAndTokenise over gccPreprocess)\n");
        std::printf(
            "script_preprocess_work: n/a (tessaryPreprocessAndTokenise over gccPreprocess minus gccPreprocessEmpty)\n");
        return 0;
    }
    // For example, ours 20 ms, gcc 30 ms and empty 10 ms give 0.667 here and 20 / (30 - 10) =
    // 1.000 below.
    std::printf("script_preprocess: %.3f (tessaryPreprocessAndTokenise over gccPreprocess)\n", *ours / *gcc);
    std::printf(
        "script_preprocess_work: %.3f (tessaryPreprocessAndTokenise over gccPreprocess minus gccPreprocessEmpty)\n",
        *ours / (*gcc - *empty));
    return 0;
}
