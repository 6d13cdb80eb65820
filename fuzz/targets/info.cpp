// The whole of `tessary-tool info` on one file, container or stand-alone game file, down to the
// JSON text it prints: every name must come out as UTF-8 and nothing may abort.

#include "fuzz_support.h"
#include "json_check.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "../tools/tessary-tool/info_report.h"

namespace {

// One scratch file per process, rewritten for every input: the tool reads files by path.
class ScratchFile {
public:
    ScratchFile() : path_((std::filesystem::temp_directory_path() / "tessary-fuzz-info-XXXXXX").string()) {
        int fd = mkstemp(path_.data());
        if (fd >= 0) close(fd);
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

const std::string &scratchPath() {
    static const ScratchFile file;
    return file.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    fuzz::resetReaderState();
    const std::string &path = scratchPath();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::ostringstream out, err;
    int status = tool::writeInfoReport(path, out, err);
    const std::string printed = out.str(), reason = err.str();
    // Exactly one of the two is written: the description, or the one line that says why not.
    if ((status == 0) == printed.empty() || (status != 0 && reason.find('\n') + 1 != reason.size())) __builtin_trap();
    // What it prints is JSON that any reader accepts, strict UTF-8 included.
    if (status == 0 && !fuzz::isStrictJson(printed)) __builtin_trap();
    return 0;
}
