/*
 * Installs the console's C library into a script engine. install registers the shared C library
 * with a file opener that maps three reserved names to the process's standard streams, adds
 * printf, puts, putchar and exit as builtins, and declares them to the compiler. It then runs
 * script code that opens stdin, stdout and stderr through fopen, so scripts hold FILE handles for
 * them. printf takes its variadic arguments from the call's argument cells through
 * ConsoleArguments and writes straight to stdout. exit only records a status and stops the run,
 * for the caller to read afterwards.
 */
#include "console_library.h"

#include "script/c_library_registration.h"
#include "script/library/c_library_access.h"
#include "script/library/format_engine.h"
#include "script/script_engine.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tessary {
namespace {

// The standard streams are opened through the library's own file table under these names.
const char *const kStreamNames[] = {"<stdin>", "<stdout>", "<stderr>"};

// The three reserved names ignore `mode` and wrap the process's own stream; any other name is
// opened on disk with `mode`.
std::unique_ptr<ScriptFile> openConsoleFile(const std::string &name, const std::string &mode) {
    if (name == kStreamNames[0]) return std::make_unique<StdioScriptFile>(stdin, false);
    if (name == kStreamNames[1]) return std::make_unique<StdioScriptFile>(stdout, false);
    if (name == kStreamNames[2]) return std::make_unique<StdioScriptFile>(stderr, false);
    return openStdioScriptFile(name, mode);
}

// printf's variadic arguments, read from the builtin's argument cells after the format.
class ConsoleArguments : public FormatArguments {
public:
    // `next_` is the index of the next unread argument cell; printf passes 1 so that the format
    // pointer in cell 0 is skipped.
    ConsoleArguments(ScriptLibraryAccess &access, int first) : access_(access), next_(first) {}
    int32_t nextInt() override { return cell().i; }
    double nextDouble() override { return cell().d; }
    // The pointer keeps its bounds, so %s reads and %n writes are checked against the object it
    // points into.
    SafePointer nextPointer() override {
        Value v = cell();
        return {v.p.address, v.p.lower, v.p.upper};
    }
    std::string textAt(const SafePointer &p, size_t maxLength) override {
        return std::string(access_.text(p, maxLength));
    }
    // Copies the first `bytes` bytes of `count` in memory order. When the span does not fit inside
    // the pointer's bounds, `span` gives null and an out-of-bounds report is made instead of a
    // write.
    void storeCount(const SafePointer &p, int32_t count, int bytes) override {
        if (unsigned char *dst = access_.span(p, size_t(bytes)))
            std::memcpy(dst, &count, size_t(bytes));
        else
            access_.reportBeyond();
    }

private:
    Value cell() {
        BuiltinCall &call = access_.call();
        // When the format asks for more arguments than were passed, a default-constructed Value is
        // returned and `next_` still advances, so every later request also lies past the end.
        return next_ < call.argumentCount() ? call.argument(next_++) : (++next_, Value{});
    }
    ScriptLibraryAccess &access_;
    int next_;
};

class StdoutSink : public FormatSink {
public:
    void write(const char *text, size_t length) override { std::fwrite(text, 1, length, stdout); }
};

// Pairs of header file name and its contents, written by writeHeaders and removed by the
// destructor.
const char *const kHeaders[][2] = {
    {"stdio.h", "/* printf, puts, putchar, stdin, stdout, stderr and the file functions are built in. */\n"},
    {"stdlib.h", "/* exit, malloc, calloc, realloc, free, atoi, atol and atof are built in. */\n"},
    {"string.h", "/* The string and memory functions are built in. */\n"},
    {"math.h", "/* The math functions are built in. */\n"},
};

}  // namespace

ConsoleLibrary::~ConsoleLibrary() {
    // An empty directory name means writeHeaders never created one, so there is nothing to remove.
    if (headerDir_.empty()) return;
    // Each header file must be removed first, because rmdir only removes an empty directory.
    for (const auto &header : kHeaders) std::remove((headerDir_ + "/" + header[0]).c_str());
    rmdir(headerDir_.c_str());
}

bool ConsoleLibrary::writeHeaders() {
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array rather than
    // a literal.
    char pattern[] = "/tmp/tessary-script-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    // Stored before any file is written, so the destructor still cleans up when a later write
    // fails.
    headerDir_ = pattern;
    for (const auto &header : kHeaders) {
        std::ofstream file(headerDir_ + "/" + header[0]);
        file << header[1];
        // Checked after the write, so both a failed open and a failed write return false.
        if (!file) return false;
    }
    return true;
}

bool ConsoleLibrary::install() {
    if (!registerCLibrary(engine_, openConsoleFile)) return false;
    engine_.registerBuiltin("printf", [](BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        // The format is copied into its own string before the arguments are read and formatted.
        std::string format(access.text(call.pointerArgument(0)));
        ConsoleArguments args(access, 1);
        StdoutSink sink;
        call.returnInt(int32_t(formatText(format, args, sink)));
    });
    engine_.registerBuiltin("puts", [](BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        std::string_view text = access.text(call.pointerArgument(0));
        // Writes the text without its terminator, then the newline puts adds; it always returns 0.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        call.returnInt(0);
    });
    engine_.registerBuiltin("putchar", [](BuiltinCall &call) {
        // Only the low byte is written, so 0x141 prints 0x41; the result is fputc's, which is EOF
        // on failure.
        int c = std::fputc(call.intArgument(0) & 0xFF, stdout);
        call.returnInt(c);
    });
    // Captures this: the library must outlive every run that can call exit.
    engine_.registerBuiltin("exit", [this](BuiltinCall &call) {
        exitRequested_ = true;
        exitStatus_ = call.intArgument(0);
        call.stopRun();
    });
    // The prototypes let script code call the builtins with checked arguments; && stops at the
    // first failing declaration.
    bool ok = engine_.compile("int printf(const char *format, ...);") && engine_.compile("int puts(const char *s);") &&
              engine_.compile("int putchar(int c);") && engine_.compile("void exit(int status);");
    bool wasRunning = engine_.runFlag();
    // With the run flag set, the top-level statements compiled next run at once and open the
    // streams; the caller's flag is restored afterwards.
    engine_.setRunFlag(true);
    ok = ok && engine_.compile(
                   "FILE *stdin, *stdout, *stderr;"
                   "stdin = fopen(\"<stdin>\", \"r\");"
                   "stdout = fopen(\"<stdout>\", \"w\");"
                   "stderr = fopen(\"<stderr>\", \"w\");");
    engine_.setRunFlag(wasRunning);
    // Headers are written last and only when every step before succeeded.
    return ok && writeHeaders();
}

}  // namespace tessary
