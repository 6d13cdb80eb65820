/*
 * Serializes a game file description in one of two layouts chosen by format version. The indexed
 * layout writes the header, name indexes for event sets, paths, scripts and actors with zero
 * placeholder positions, then the version-dependent tables and settings, then appends every
 * record's bytes and patches each placeholder with where they landed. The sequential layout writes
 * counts and record bytes inline in a fixed order, with no positions.
 */
#include "authoring/game_file_writer.h"

#include <cstring>

#include "authoring/stored_string_writer.h"
#include "data/stream.h"

namespace tessary {

namespace {

namespace gf = game_format;

// One Writer serves a single layout call; both layouts append to the same stream and take its
// bytes.
class Writer {
public:
    explicit Writer(const GameFileDescription &game)
        : game_(game), v_(game.formatVersion), state_(gameStoredStringState(v_, game.archiveFormatIndex)) {}

    std::vector<uint8_t> indexed();
    std::vector<uint8_t> sequential();

private:
    SDL_RWops *rw() { return out_.rw(); }
    size_t here() const { return out_.bytes().size(); }
    void u8(uint8_t v) { writeU8(out_.rw(), v); }
    void u16(uint16_t v) { writeU16(out_.rw(), v); }
    void u32(uint32_t v) { writeU32(out_.rw(), v); }
    void i32(int32_t v) { writeU32(out_.rw(), uint32_t(v)); }
    void name(const RtString &text) { writeNameFor(out_.rw(), text, state_); }
    void stored(const RtString &text) { writeStoredStringFor(out_.rw(), text, state_); }
    void raw(const std::vector<uint8_t> &bytes) {
        if (!bytes.empty()) SDL_RWwrite(out_.rw(), bytes.data(), 1, int(bytes.size()));
    }

    void index(const std::vector<GameFileRecord> &records);
    void actorVariables();
    void regions();
    void globalCode();
    void variables();
    void timers();
    void settings();
    void commonSettings();
    void grid();

    const GameFileDescription &game_;
    uint32_t v_;
    StoredStringState state_;
    MemoryWriteStream out_;
    // Where each index position was written, and the record it must point at.
    std::vector<std::pair<size_t, const GameFileRecord *>> fixups_;
};

void Writer::index(const std::vector<GameFileRecord> &records) {
    u32(uint32_t(records.size()));
    for (const GameFileRecord &record : records) {
        name(record.name);
        // Remembers the placeholder's offset so indexed() can patch it; the record pointer stays
        // valid because game_ is only read.
        fixups_.emplace_back(here(), &record);
        u32(0);
    }
}

void Writer::actorVariables() {
    u16(uint16_t(game_.actorVariables.size()));
    for (const ActorVariableDeclaration &declaration : game_.actorVariables) {
        // Written as a counted byte string including its terminating zero: "hp" gives length 3 and
        // the bytes h, p, 0.
        const char *text = declaration.name.c_str();
        uint16_t length = uint16_t(declaration.name.length() + 1);
        u16(length);
        SDL_RWwrite(rw(), text, 1, length);  // with its terminating zero
        u8(declaration.type);
    }
}

void Writer::regions() {
    u32(uint32_t(game_.regions.size()));
    for (const RegionRecord &region : game_.regions) {
        i32(region.x);
        i32(region.y);
        i32(region.width);
        i32(region.height);
        u8(region.current ? 1 : 0);
        u32(uint32_t(region.memberKeys.size()));
        for (const RtString &key : region.memberKeys) name(key);
    }
}

void Writer::globalCode() {
    u16(uint16_t(game_.globalCode.size()));
    for (const GlobalCodeItem &item : game_.globalCode) {
        name(item.name);
        name(item.text);
    }
}

void Writer::variables() {
    u16(uint16_t(game_.variables.size()));
    for (const GameVariableRecord &variable : game_.variables) {
        stored(variable.name);
        // Sequential versions below kSequentialVariableType store eight zero bytes in place of the
        // type and the rest.
        if (v_ <= gf::kLastSequential && v_ < gf::kSequentialVariableType) {
            for (int i = 0; i < 8; ++i) u8(0);
            continue;
        }
        u8(variable.type);
        if (v_ >= gf::kFullVariables) {
            i32(variable.arraySize);
            i32(variable.storedSize);
            stored(variable.saveGroup);
        }
    }
}

void Writer::timers() {
    u16(uint16_t(game_.timers.size()));
    for (const TimerRecord &timer : game_.timers) {
        stored(timer.name);
        // Older versions keep only the first interval, cut to 16 bits.
        if (v_ >= gf::kFullTimers) {
            i32(timer.firstInterval);
            i32(timer.secondInterval);
            i32(timer.repeatCount);
            u32(timer.type);
        } else {
            u16(uint16_t(timer.firstInterval));
        }
    }
}

void Writer::commonSettings() {
    const GameSettings &s = game_.settings;
    u16(uint16_t(s.width));
    u16(uint16_t(s.height));
    u8(s.fullscreen ? 1 : 0);
    u16(uint16_t(s.frameRate));
    u16(uint16_t(s.audioFrequency));
    u8(s.stereo ? 1 : 0);
    u16(uint16_t(s.mixingChannels));
    u8(s.showMouse ? 1 : 0);
}

void Writer::grid() {
    const GameSettings &s = game_.settings;
    u8(s.gridFlags[0] ? 1 : 0);
    u8(s.gridFlags[1] ? 1 : 0);
    u16(uint16_t(s.gridWidth));
    u16(uint16_t(s.gridHeight));
}

void Writer::settings() {
    const GameSettings &s = game_.settings;
    commonSettings();
    // Each later field is written only from the format version that has it, always in this order.
    if (v_ >= gf::kSuspendFlag) u8(s.suspendWhenInactive ? 1 : 0);
    if (v_ >= gf::kKeyRemaps) {
        u16(uint16_t(s.keyRemaps.size()));
        for (const auto &[from, to] : s.keyRemaps) {
            u16(from);
            u16(to);
        }
    }
    grid();
    if (v_ >= gf::kColours) {
        u32(s.gridColors[0]);
        u32(s.gridColors[1]);
        u32(s.backgroundColor);
    }
    if (v_ >= gf::kViewMargin) i32(s.viewMargin);
    if (v_ >= gf::kReservedByte) u8(s.reserved);
    stored(s.description);
    stored(s.title);
}

std::vector<uint8_t> Writer::indexed() {
    u32(v_);
    u32(game_.writerVersion);
    index(game_.eventSets);
    index(game_.paths);
    index(game_.scripts);
    index(game_.actors);
    if (v_ >= gf::kActorVariables) actorVariables();
    regions();
    // Global code comes before the variables from kEarlyGlobalCode up to kLateGlobalCode, after
    // them from kLateGlobalCode on, and not at all in earlier versions.
    bool earlyCode = v_ >= gf::kEarlyGlobalCode && v_ < gf::kLateGlobalCode;
    if (earlyCode) globalCode();
    variables();
    if (v_ >= gf::kLateGlobalCode) globalCode();
    timers();
    if (v_ >= gf::kNextDepth) i32(game_.nextDepth);
    settings();

    // Record bytes follow the settings in index order: event sets, paths, scripts, actors.
    // Positions are collected first and patched into the taken bytes afterwards.
    std::vector<std::pair<size_t, uint32_t>> positions;
    for (const auto &[slot, record] : fixups_) {
        // A record without bytes gets position 0 rather than the current offset.
        uint32_t position = record->bytes.empty() ? 0 : uint32_t(here());
        raw(record->bytes);
        positions.emplace_back(slot, position);
    }
    std::vector<uint8_t> bytes = out_.take();
    for (const auto &[slot, position] : positions)
        for (int i = 0; i < 4; ++i) bytes[slot + size_t(i)] = uint8_t(position >> (8 * i));
    return bytes;
}

std::vector<uint8_t> Writer::sequential() {
    u32(v_);
    // Each table is a 16-bit count followed by its records' bytes, without names.
    auto records = [&](const std::vector<GameFileRecord> &list) {
        u16(uint16_t(list.size()));
        for (const GameFileRecord &record : list) raw(record.bytes);
    };
    records(game_.paths);
    records(game_.scripts);
    variables();
    records(game_.eventSets);
    u8(0);
    u16(uint16_t(game_.timers.size()));
    // Timers always take the short form here: name and a 16-bit first interval.
    for (const TimerRecord &timer : game_.timers) {
        stored(timer.name);
        u16(uint16_t(timer.firstInterval));
    }
    records(game_.actors);
    commonSettings();
    grid();
    // Description and title exist only from kSequentialTexts on; earlier files go from the grid
    // straight to the final zero.
    if (v_ >= gf::kSequentialTexts) {
        stored(game_.settings.description);
        stored(game_.settings.title);
    }
    u8(0);
    return out_.take();
}

}  // namespace

std::vector<uint8_t> writeGameFile(const GameFileDescription &game) {
    Writer writer(game);
    // Versions up to kLastSequential take the sequential layout, later ones the indexed.
    return game.formatVersion <= gf::kLastSequential ? writer.sequential() : writer.indexed();
}

}  // namespace tessary
