/*
 * Adapts an SDL_RWops stream, opened by the same lookup the player uses for data files, to the
 * ScriptFile interface that scripts read and write through. The wrapper owns the stream and closes
 * it when destroyed.
 */
#include "script/api/data_file_opener.h"

#include <SDL/SDL.h>

#include <cstdint>

#include "data/data_file.h"

namespace tessary {

namespace {

class RWopsScriptFile final : public ScriptFile {
public:
    explicit RWopsScriptFile(SDL_RWops *rw) : rw_(rw) {}
    ~RWopsScriptFile() override { SDL_RWclose(rw_); }

protected:
    size_t readRaw(void *buffer, size_t length) override {
        // SDL reports errors as negative counts, which are turned into 0 bytes, the same as end of
        // file.
        int n = SDL_RWread(rw_, buffer, 1, int(length));
        return n > 0 ? size_t(n) : 0;
    }
    size_t writeRaw(const void *data, size_t length) override {
        int n = SDL_RWwrite(rw_, data, 1, int(length));
        return n > 0 ? size_t(n) : 0;
    }
    bool seekRaw(long offset, int origin) override {
        // SDL_RWseek takes an int offset here, so offsets outside the 32-bit range are refused
        // instead of being truncated.
        if (offset < INT32_MIN || offset > INT32_MAX) return false;
        return SDL_RWseek(rw_, int(offset), origin) >= 0;
    }
    long tellRaw() override { return SDL_RWtell(rw_); }

private:
    SDL_RWops *rw_;
};

}  // namespace

std::unique_ptr<ScriptFile> openScriptDataFile(const std::string &name, const std::string &mode) {
    SDL_RWops *rw = openDataFile(name.c_str(), mode.c_str());
    // A file that cannot be opened yields nullptr, not an empty wrapper.
    if (!rw) return nullptr;
    return std::make_unique<RWopsScriptFile>(rw);
}

}  // namespace tessary
