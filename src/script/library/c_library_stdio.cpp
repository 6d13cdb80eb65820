// Files and formatted input and output. Scripts designate files by the 32-byte objects of the file
// table; formatting and scanning use the library's own engines over the builtin's argument cells.
#include "script/library/c_library.h"
#include "script/library/c_library_access.h"
#include "script/library/format_engine.h"
#include "script/library/scan_engine.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace tessary {

namespace {

// Variadic arguments from the builtin's cells, starting after the fixed ones.
class CellArguments : public FormatArguments, public ScanTargets {
public:
    // first is the cell index of the first variadic argument, 2 for every caller here, past the
    // buffer or stream and the format.
    CellArguments(ScriptLibraryAccess &access, int first) : access_(access), call_(access.call()), next_(first) {}

    // Each next call consumes one cell whatever its type, so conversions must match arguments in
    // order.
    int32_t nextInt() override { return cell().i; }
    double nextDouble() override { return cell().d; }
    SafePointer nextPointer() override {
        Value v = cell();
        return {v.p.address, v.p.lower, v.p.upper};
    }
    // A copy is returned, so the text cannot change if a later store in the same call writes over
    // its source.
    std::string textAt(const SafePointer &p, size_t maxLength) override {
        return std::string(access_.text(p, maxLength));
    }
    // The result of the store is not passed back; a refused count store has already been reported
    // by store.
    void storeCount(const SafePointer &p, int32_t count, int bytes) override {
        storeInteger(p, uint32_t(count), bytes);
    }

    bool storeInteger(const SafePointer &p, uint32_t value, int bytes) override {
        // bytes picks the width. With value 0x1234, bytes 1 stores 0x34 and bytes 2 stores 0x34,
        // 0x12.
        return store(p, &value, size_t(bytes));  // little-endian: the low bytes come first
    }
    bool storeFloating(const SafePointer &p, double value, bool asDouble) override {
        // asDouble selects an 8-byte double. Otherwise the value is narrowed to a 4-byte float, as
        // scanf's %lf and %f differ.
        float f = float(value);
        return asDouble ? store(p, &value, 8) : store(p, &f, 4);
    }
    bool storeText(const SafePointer &p, std::string_view text, bool terminate) override {
        // The terminator adds one byte to the checked span: "abc" with terminate needs 4 bytes,
        // and nothing is written if they do not fit.
        unsigned char *dst = access_.span(p, text.size() + (terminate ? 1 : 0));
        if (!dst) {
            access_.reportBeyond();
            return false;
        }
        std::memcpy(dst, text.data(), text.size());
        if (terminate) dst[text.size()] = 0;
        return true;
    }

private:
    // next_ advances even past the last cell, so reads stay in step with the format, and a missing
    // argument reads as a default-constructed Value.
    Value cell() { return next_ < call_.argumentCount() ? call_.argument(next_++) : (++next_, Value{}); }
    // Shared by every store: it checks the full n bytes first, and on refusal reports and writes
    // nothing.
    bool store(const SafePointer &p, const void *data, size_t n) {
        unsigned char *dst = access_.span(p, n);
        if (!dst) {
            access_.reportBeyond();
            return false;
        }
        std::memcpy(dst, data, n);
        return true;
    }

    ScriptLibraryAccess &access_;
    BuiltinCall &call_;
    int next_;
};

// Formatted text goes straight into the script file as it is produced; the count returned comes
// from formatText, not from the file's writes.
class FileSink : public FormatSink {
public:
    explicit FileSink(ScriptFile &file) : file_(file) {}
    void write(const char *text, size_t length) override { file_.write(text, length); }

private:
    ScriptFile &file_;
};

// Scanning's look-ahead goes through the file's single pushed-back character, so a character
// scanned but not consumed is seen by the next fgetc, fread or ftell.
class FileScanInput : public ScanInput {
public:
    explicit FileScanInput(ScriptFile &file) : file_(file) {}
    int get() override { return file_.getChar(); }
    void unget(int c) override { file_.ungetChar(c); }

private:
    ScriptFile &file_;
};

// The script's int is 32 bits, so larger counts saturate: 3000000000 becomes 2147483647.
int32_t clampCount(int64_t n) { return int32_t(std::min<int64_t>(n, INT32_MAX)); }

class StdioFunctions {
public:
    // state_ holds the file table that every stream function looks entries up in.
    explicit StdioFunctions(std::shared_ptr<CLibraryState> state) : state_(std::move(state)) {}

    // Every entry captures a copy of self, so this object and its state live as long as any
    // registered entry does.
    static void add(std::vector<CLibraryFunction> &out, const std::shared_ptr<StdioFunctions> &self) {
        using S = StdioFunctions;
        // bind turns a member function into a NativeEntry that calls it on the shared object.
        auto bind = [&self](void (S::*m)(BuiltinCall &)) -> NativeEntry {
            return [self, m](BuiltinCall &call) { ((*self).*m)(call); };
        };
        out.push_back({"ftell", "long ftell(FILE *fp);", bind(&S::ftellNative)});
        out.push_back({"feof", "int feof(FILE *stream);", bind(&S::feofNative)});
        out.push_back({"sprintf", "int sprintf(char *buf, const char * fmt, ...);", bind(&S::sprintfNative)});
        out.push_back({"fprintf", "int fprintf(FILE * fp,const char *fmt, ...);", bind(&S::fprintfNative)});
        out.push_back({"fgetc", "int fgetc(FILE * fp);", bind(&S::fgetcNative)});
        out.push_back({"fputc", "int fputc(int c, FILE * fp);", bind(&S::fputcNative)});
        out.push_back({"fputs", "int fputs(const char *s, FILE *fp);", bind(&S::fputsNative)});
        out.push_back({"fgets", "char * fgets(char *s, int n, FILE *fp);", bind(&S::fgetsNative)});
        out.push_back(
            {"fread", "size_t fread(void *buf, size_t elsize, size_t nelems, FILE * fp);", bind(&S::freadNative)});
        out.push_back({"fwrite", "size_t fwrite(const void *buf, size_t elsize, size_t nelems, FILE * fp);",
                       bind(&S::fwriteNative)});
        out.push_back(
            {"freopen", "FILE *freopen(const char *name, const char *mode, FILE *fp);", bind(&S::freopenNative)});
        out.push_back({"fopen", "FILE *fopen(const char *name, const char *mode);", bind(&S::fopenNative)});
        out.push_back({"fclose", "int fclose(FILE * fp);", bind(&S::fcloseNative)});
        out.push_back({"fscanf", "int fscanf(FILE *fp, const char *fmt, ...);", bind(&S::fscanfNative)});
        out.push_back({"sscanf", "int sscanf(const char *str,const char *fmt, ...);", bind(&S::sscanfNative)});
        out.push_back({"fseek", "int fseek(FILE *fp, long off, int origin);", bind(&S::fseekNative)});
        out.push_back({"rename", "int rename(const char *oldname, const char *newname);", bind(&S::renameNative)});
    }

private:
    FileTable &files() { return state_->files; }
    // A pointer that is not the exact address of an open file object gives entry -1; callers treat
    // a null file from fileOf as an unusable stream.
    int entryOf(BuiltinCall &call, int argument) { return files().entryAt(call.pointerArgument(argument).address); }
    ScriptFile *fileOf(BuiltinCall &call, int argument) { return files().file(entryOf(call, argument)); }
    // A negative entry returns null. Otherwise the returned pointer's bounds cover just that
    // entry's file object.
    void returnFile(BuiltinCall &call, int entry) {
        if (entry < 0) {
            call.returnPointer(0, 0, 0);
            return;
        }
        uint32_t object = files().objectAddress(entry);
        call.returnPointer(object, object, object + FileTable::kObjectSize);
    }

    void ftellNative(BuiltinCall &call) {
        ScriptFile *f = fileOf(call, 0);
        long position = f ? f->tell() : -1;
        // Errors and positions that do not fit the script's 32-bit long are both returned as -1.
        call.returnInt(position < 0 || position > INT32_MAX ? -1 : int32_t(position));
    }
    void feofNative(BuiltinCall &call) {
        ScriptFile *f = fileOf(call, 0);
        // atEnd becomes true only after a read came up short, as with C's feof.
        call.returnInt(f && f->atEnd() ? 1 : 0);
    }

    // The text is cut to the buffer's bounds, always terminated, and a cut is reported.
    void sprintfNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        SafePointer buffer = call.pointerArgument(0);
        SafePointer formatPointer = call.pointerArgument(1);
        std::string_view format = access.text(formatPointer);
        // room is the byte count writable from buffer.address on; one byte of it is kept for the
        // terminator.
        uint64_t room = access.room(buffer);
        // A format inside the buffer it is written to is read from a copy.
        std::string copy;
        // This is the interval overlap test. With buffer at 100 and room 50, a format at 120
        // overlaps and is copied before any output is written.
        if (formatPointer.address < uint64_t(buffer.address) + room &&
            buffer.address <= formatPointer.address + format.size()) {
            copy.assign(format);
            format = copy;
        }
        // With no room even the terminator cannot be written, so nothing is stored and 0 is
        // returned.
        if (room == 0) {
            access.reportBeyond();
            call.returnInt(0);
            return;
        }
        unsigned char *dst = access.memory().raw(buffer.address);
        BufferSink sink(dst, size_t(room - 1));
        CellArguments args(access, 2);
        int64_t n = formatText(format, args, sink);
        // The terminator goes right after the stored text, which is at most room - 1 bytes, so it
        // always fits.
        dst[sink.stored()] = 0;
        if (sink.overflowed()) {
            access.reportBeyond();
            // On a cut the count returned is the bytes stored, not the full length: a 5-byte
            // buffer given "%d" with 123456 holds "1234" and returns 4.
            n = int64_t(sink.stored());
        }
        call.returnInt(clampCount(n));
    }

    void fprintfNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        ScriptFile *f = fileOf(call, 0);
        if (!f) {
            call.returnInt(-1);
            return;
        }
        std::string format(access.text(call.pointerArgument(1)));
        FileSink sink(*f);
        CellArguments args(access, 2);
        // The format is copied into a std::string before formatting, so the view into script
        // memory is not used while output is written.
        call.returnInt(clampCount(formatText(format, args, sink)));
    }

    void fgetcNative(BuiltinCall &call) {
        ScriptFile *f = fileOf(call, 0);
        call.returnInt(f ? f->getChar() : -1);
    }
    void fputcNative(BuiltinCall &call) {
        ScriptFile *f = fileOf(call, 1);
        // c is reduced to one byte before writing: fputc(321, f) writes and returns 65.
        unsigned char c = (unsigned char)call.intArgument(0);
        call.returnInt(f && f->write(&c, 1) == 1 ? c : -1);
    }
    void fputsNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        ScriptFile *f = fileOf(call, 1);
        std::string_view s = access.text(call.pointerArgument(0));
        // A partial write counts as failure, as does a missing file.
        call.returnInt(f && f->write(s.data(), s.size()) == s.size() ? 0 : -1);
    }

    // The whole buffer of n bytes must lie in bounds before anything is read into it.
    void fgetsNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        SafePointer buffer = call.pointerArgument(0);
        int32_t n = call.intArgument(1);
        ScriptFile *f = fileOf(call, 2);
        if (n <= 0 || !f) {
            call.returnPointer(0, 0, 0);
            return;
        }
        // All n bytes are checked up front, even if the line turns out shorter, so an undersized
        // buffer is refused before any read.
        unsigned char *dst = access.span(buffer, uint32_t(n));
        if (!dst) {
            access.reportBeyond();
            call.returnPointer(0, 0, 0);
            return;
        }
        int32_t count = 0;
        // At most n - 1 characters are read, leaving room for the terminator. A newline is stored
        // and ends the line.
        while (count < n - 1) {
            int c = f->getChar();
            if (c < 0) break;
            dst[count++] = (unsigned char)c;
            if (c == '\n') break;
        }
        // Reading nothing with n > 1 means end of file or an error, and null is returned. With n
        // == 1 the buffer gets an empty string and is returned.
        if (count == 0 && n > 1) {
            call.returnPointer(0, 0, 0);
            return;
        }
        dst[count] = 0;
        call.returnPointer(buffer.address, buffer.lower, buffer.upper);
    }

    void freadNative(BuiltinCall &call) { transfer(call, true); }
    void fwriteNative(BuiltinCall &call) { transfer(call, false); }
    void transfer(BuiltinCall &call, bool reading) {
        ScriptLibraryAccess access(call);
        uint32_t elementSize = uint32_t(call.intArgument(1));
        // The byte total is computed in 64 bits so the element count times the size cannot wrap
        // before the bounds check.
        uint64_t total = uint64_t(elementSize) * uint32_t(call.intArgument(2));
        ScriptFile *f = fileOf(call, 3);
        // A zero total also covers an elementSize of 0, so the division below never divides by
        // zero.
        if (!f || total == 0) {
            call.returnInt(0);
            return;
        }
        unsigned char *data = access.span(call.pointerArgument(0), total);
        if (!data) {
            access.reportBeyond();
            call.returnInt(0);
            return;
        }
        size_t done = reading ? f->read(data, size_t(total)) : f->write(data, size_t(total));
        // Only whole elements are counted: 10 bytes done with elementSize 4 returns 2.
        call.returnInt(int32_t(done / elementSize));
    }

    void fopenNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        std::string name(access.text(call.pointerArgument(0)));
        std::string mode(access.text(call.pointerArgument(1)));
        returnFile(call, files().open(name, mode));
    }
    void freopenNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        int entry = entryOf(call, 2);
        std::string name(access.text(call.pointerArgument(0)));
        std::string mode(access.text(call.pointerArgument(1)));
        // reopen releases the current file first, so a failed freopen leaves the entry closed and
        // returns null.
        returnFile(call, entry >= 0 && files().reopen(entry, name, mode) ? entry : -1);
    }
    // An unknown or already closed stream gives -1.
    void fcloseNative(BuiltinCall &call) { call.returnInt(files().close(entryOf(call, 0)) ? 0 : -1); }

    void fscanfNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        ScriptFile *f = fileOf(call, 0);
        if (!f) {
            call.returnInt(-1);
            return;
        }
        std::string format(access.text(call.pointerArgument(1)));
        FileScanInput input(*f);
        CellArguments targets(access, 2);
        // The scan engine's result goes back unchanged, including any -1 it returns.
        call.returnInt(scanText(format, input, targets));
    }
    void sscanfNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        // The input text is copied, so stores made by the scan into the same memory do not change
        // what is being scanned.
        std::string text(access.text(call.pointerArgument(0)));
        std::string format(access.text(call.pointerArgument(1)));
        StringScanInput input(text);
        CellArguments targets(access, 2);
        call.returnInt(scanText(format, input, targets));
    }

    void fseekNative(BuiltinCall &call) {
        ScriptFile *f = fileOf(call, 0);
        // The origin passes through unchanged; ScriptFile::seek refuses any origin other than the
        // three standard ones.
        call.returnInt(f && f->seek(call.intArgument(1), call.intArgument(2)) ? 0 : -1);
    }
    void renameNative(BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        std::string from(access.text(call.pointerArgument(0)));
        std::string to(access.text(call.pointerArgument(1)));
        // Empty names are refused before the host is asked. The rename acts on the host file
        // system directly, without the table's opener.
        call.returnInt(!from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1);
    }

    std::shared_ptr<CLibraryState> state_;
};

}  // namespace

// One StdioFunctions object is made per call and shared by every entry it registers.
void addFileFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<CLibraryState> &state) {
    StdioFunctions::add(out, std::make_shared<StdioFunctions>(state));
}

}  // namespace tessary
