/*
 * Gives scripts C-style file streams: ScriptFile adds a one-character push-back and an end-of-file
 * flag over raw read, write, seek and tell operations, which StdioScriptFile maps onto C stdio.
 * FileTable keeps a fixed array of open files that scripts name by the address of each entry's
 * object in script memory. The first three entries wrap the process's standard streams without
 * owning them, and open fills the first free entry from kFirstUserEntry on through the configured
 * opener. Each operation that reads past or moves the position settles the push-back first, so
 * tell, seek and write agree with what the script has consumed.
 */
#include "script/library/file_table.h"

namespace tessary {

int ScriptFile::getChar() {
    // A pushed-back character is served before the stream is read, and it does not change atEnd.
    if (pushedBack_ >= 0) {
        int c = pushedBack_;
        pushedBack_ = -1;
        return c;
    }
    unsigned char c;
    // Any failed or short read sets the end flag and returns -1.
    if (readRaw(&c, 1) != 1) {
        atEnd_ = true;
        return -1;
    }
    return c;
}

void ScriptFile::ungetChar(int c) {
    // -1 (end of file) is ignored. Only one character is held, so a second unget replaces the
    // first.
    if (c < 0) return;
    pushedBack_ = c & 0xFF;
    atEnd_ = false;
}

size_t ScriptFile::read(void *buffer, size_t length) {
    // A zero length returns before the push-back is consumed.
    if (length == 0) return 0;
    auto *out = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    if (pushedBack_ >= 0) {
        out[done++] = (unsigned char)pushedBack_;
        pushedBack_ = -1;
    }
    done += readRaw(out + done, length - done);
    // A short read, including one served only from the push-back, sets the end flag.
    if (done < length) atEnd_ = true;
    return done;
}

size_t ScriptFile::write(const void *data, size_t length) {
    if (pushedBack_ >= 0) {
        // Writing after a look-ahead continues where the script believes the position is.
        seekRaw(-1, SEEK_CUR);
        pushedBack_ = -1;
    }
    return length == 0 ? 0 : writeRaw(data, length);
}

bool ScriptFile::seek(long offset, int origin) {
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return false;
    // The raw stream is one byte ahead of the script's position, so a relative seek is reduced by
    // one: seek(0, SEEK_CUR) steps the stream back to the script's position.
    if (origin == SEEK_CUR && pushedBack_ >= 0) --offset;
    pushedBack_ = -1;
    if (!seekRaw(offset, origin)) return false;
    // The end flag is cleared only when the raw seek succeeds.
    atEnd_ = false;
    return true;
}

long ScriptFile::tell() {
    long position = tellRaw();
    // Positions of 0 and error results come back unchanged; otherwise the pushed-back byte is
    // counted as unread.
    return position > 0 && pushedBack_ >= 0 ? position - 1 : position;
}

StdioScriptFile::~StdioScriptFile() {
    // Owned files are closed; the standard streams are only flushed, since the process still uses
    // them.
    if (owned_)
        std::fclose(file_);
    else
        std::fflush(file_);
}

size_t StdioScriptFile::readRaw(void *buffer, size_t length) { return std::fread(buffer, 1, length, file_); }

size_t StdioScriptFile::writeRaw(const void *data, size_t length) { return std::fwrite(data, 1, length, file_); }

bool StdioScriptFile::seekRaw(long offset, int origin) { return std::fseek(file_, offset, origin) == 0; }

long StdioScriptFile::tellRaw() { return std::ftell(file_); }

// The file is owned by the returned object, which closes it when destroyed; a failed fopen gives
// null.
std::unique_ptr<ScriptFile> openStdioScriptFile(const std::string &name, const std::string &mode) {
    std::FILE *f = std::fopen(name.c_str(), mode.c_str());
    if (!f) return nullptr;
    return std::make_unique<StdioScriptFile>(f, true);
}

// objects is the script address of the first entry's file object. Entries 0 to 2 are filled with
// stdin, stdout and stderr, not owned.
FileTable::FileTable(ScriptFileOpener opener, uint32_t objects) : opener_(std::move(opener)), objects_(objects) {
    files_[0] = std::make_unique<StdioScriptFile>(stdin, false);
    files_[1] = std::make_unique<StdioScriptFile>(stdout, false);
    files_[2] = std::make_unique<StdioScriptFile>(stderr, false);
}

// Only the C mode letters are passed on: a script's mode text reaches the host's fopen.
static bool validMode(const std::string &mode) {
    // "r", "w+b" and "at" pass; "x", "rw" and an empty mode are refused.
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    for (size_t i = 1; i < mode.size(); ++i)
        if (mode[i] != '+' && mode[i] != 'b' && mode[i] != 't') return false;
    return true;
}

int FileTable::open(const std::string &name, const std::string &mode) {
    int entry = kFirstUserEntry;
    while (entry < kEntries && files_[entry]) ++entry;
    if (entry >= kEntries || !opener_ || name.empty() || !validMode(mode)) return -1;
    std::unique_ptr<ScriptFile> f = opener_(name, mode);
    if (!f) return -1;
    files_[entry] = std::move(f);
    return entry;
}

bool FileTable::reopen(int entry, const std::string &name, const std::string &mode) {
    if (entry < 0 || entry >= kEntries) return false;
    // The old file is released before name and mode are checked, so an invalid reopen still leaves
    // the entry closed.
    files_[entry].reset();
    if (!opener_ || name.empty() || !validMode(mode)) return false;
    files_[entry] = opener_(name, mode);
    return files_[entry] != nullptr;
}

bool FileTable::close(int entry) {
    if (!file(entry)) return false;
    files_[entry].reset();
    return true;
}

int FileTable::entryAt(uint32_t address) const {
    // Only the exact start of an entry's object is accepted: with 32-byte objects, objects + 64
    // gives entry 2, while objects + 65 gives -1.
    if (address < objects_ || address - objects_ >= uint32_t(kEntries) * kObjectSize ||
        (address - objects_) % kObjectSize != 0)
        return -1;
    int entry = int((address - objects_) / kObjectSize);
    // An address of a closed entry gives -1, the same as an address outside the table.
    return files_[entry] ? entry : -1;
}

}  // namespace tessary
