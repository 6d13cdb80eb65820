#pragma once
// The files a script opens with the C library: host file objects behind a fixed table of 20 entries,
// each with a 32-byte object in script memory that the script's FILE pointer designates.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace tessary {

// One open file. The base keeps the pushed-back character and the end-of-file indicator, so every
// kind of file (disk, embedded in the game) behaves alike.
class ScriptFile {
public:
    virtual ~ScriptFile() = default;

    int getChar();
    void ungetChar(int c);
    size_t read(void *buffer, size_t length);
    size_t write(const void *data, size_t length);
    bool seek(long offset, int origin);
    long tell();
    bool atEnd() const { return atEnd_; }

protected:
    virtual size_t readRaw(void *buffer, size_t length) = 0;
    virtual size_t writeRaw(const void *data, size_t length) = 0;
    virtual bool seekRaw(long offset, int origin) = 0;
    virtual long tellRaw() = 0;

private:
    int pushedBack_ = -1;
    bool atEnd_ = false;
};

// A C stdio stream; owned streams are closed with the object.
class StdioScriptFile : public ScriptFile {
public:
    StdioScriptFile(std::FILE *file, bool owned) : file_(file), owned_(owned) {}
    ~StdioScriptFile() override;

protected:
    size_t readRaw(void *buffer, size_t length) override;
    size_t writeRaw(const void *data, size_t length) override;
    bool seekRaw(long offset, int origin) override;
    long tellRaw() override;

private:
    std::FILE *file_;
    bool owned_;
};

// Opens a file by name and C mode string; null when it cannot be opened.
using ScriptFileOpener = std::function<std::unique_ptr<ScriptFile>(const std::string &name, const std::string &mode)>;

// The plain disk opener: the name as given, through C stdio.
std::unique_ptr<ScriptFile> openStdioScriptFile(const std::string &name, const std::string &mode);

class FileTable {
public:
    static constexpr int kEntries = 20;
    static constexpr int kFirstUserEntry = 3;
    static constexpr uint32_t kObjectSize = 32;

    // `objects` is the script address of kEntries consecutive 32-byte objects.
    FileTable(ScriptFileOpener opener, uint32_t objects);

    // Opens into the first free entry from 3 on; -1 (table unchanged) on failure or when full.
    int open(const std::string &name, const std::string &mode);
    // Reopens an entry under a new name: the old file is closed either way; false on failure.
    bool reopen(int entry, const std::string &name, const std::string &mode);
    bool close(int entry);

    // The entry a script FILE pointer designates, or -1.
    int entryAt(uint32_t address) const;
    ScriptFile *file(int entry) const { return entry >= 0 && entry < kEntries ? files_[entry].get() : nullptr; }
    uint32_t objectAddress(int entry) const { return objects_ + uint32_t(entry) * kObjectSize; }

private:
    ScriptFileOpener opener_;
    uint32_t objects_;
    std::unique_ptr<ScriptFile> files_[kEntries];
};

}  // namespace tessary
