/*
 * Parses the indexed layout of a game file from an SDL stream through a GuardedReadStream.
 * readGameFileContents reads the format and writer versions, publishes the format version to the
 * shared stored-string state that readName and readStoredString use, and refuses sequential or
 * newer formats. readIndexedGameFile then reads the sections in a fixed order, each present or
 * shaped by a version boundary from game_format. Each section reader clears its output, reads a
 * count, passes countFits a minimum byte size per record before looping, and returns false at the
 * first failed read. Single records of the sequential layout are read here too.
 */
#include "data/game_file_sections.h"

#include <cstring>

#include "data/stream.h"

namespace tessary {

namespace {

namespace gf = game_format;

// The fewest bytes a name, stored string or record can take: counts are checked against these.
uint64_t minNameBytes() { return storedStringState().lengthPrefixed ? 2 : 1; }
// Stored strings are taken to need 2 bytes whatever the stored-string state, while the name
// minimum follows lengthPrefixed.
constexpr uint64_t kMinStoredStringBytes = 2;

// Reads one little-endian field through the guard; a short read is seen by the caller's check.
int32_t readI32(GuardedReadStream &in) { return int32_t(readU32(in.rw())); }

}  // namespace

// Must run before any name or stored string of the file is read, since those reads depend on this
// state: version 15 turns on length prefixes and 16 turns on scrambling.
void publishGameFormatVersion(uint32_t version) {
    StoredStringState &state = storedStringState();
    state.gameFormatVersion = int(version);
    state.lengthPrefixed = version >= gf::kLengthPrefixedNames;
    state.scrambled = version >= gf::kScrambledNames;
}

bool readIndexSection(GuardedReadStream &in, uint32_t baseOffset, std::vector<GameFileIndexEntry> &entries) {
    entries.clear();
    // Each entry needs at least a name plus its 4-byte position.
    uint32_t count = readU32(in.rw());
    if (in.failed() || !in.countFits(count, minNameBytes() + 4, "Game file index count larger than the file"))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        GameFileIndexEntry entry;
        entry.name = readName(in.rw());
        uint32_t stored = readU32(in.rw());
        if (in.failed()) return false;
        // A stored 0 stays 0, meaning no record; other positions get baseOffset added in 64 bits,
        // so base 100 and stored 40 give 140, which must lie before the stream's size.
        if (stored != 0) {
            uint64_t absolute = uint64_t(baseOffset) + stored;
            if (absolute >= uint64_t(in.size())) {
                in.fail("Game file index position outside the file");
                return false;
            }
            entry.position = uint32_t(absolute);
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool readActorVariableSection(GuardedReadStream &in, std::vector<ActorVariableDeclaration> &declarations) {
    declarations.clear();
    uint16_t count = readU16(in.rw());
    // Each declaration needs at least its 2-byte length and 1-byte type.
    if (in.failed() || !in.countFits(count, 3, "Actor variable count larger than the file")) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t length = readU16(in.rw());
        if (in.failed() || !in.countFits(length, 1, "Actor variable name larger than the file")) return false;
        std::vector<char> bytes(length);
        readBytes(in.rw(), bytes.data(), length);
        ActorVariableDeclaration declaration;
        // The stored length counts the terminating zero; the name ends at the first zero.
        const char *end = length ? static_cast<const char *>(std::memchr(bytes.data(), 0, length)) : nullptr;
        int32_t nameLength = end ? int32_t(end - bytes.data()) : int32_t(length);
        declaration.name = RtString::fromBytes(bytes.data(), nameLength);
        declaration.type = readU8(in.rw());
        if (in.failed()) return false;
        declarations.push_back(std::move(declaration));
    }
    return true;
}

bool readRegionSection(GuardedReadStream &in, std::vector<RegionRecord> &regions) {
    regions.clear();
    uint32_t count = readU32(in.rw());
    // 21 bytes: four 4-byte coordinates, the current byte and the 4-byte member count.
    if (in.failed() || !in.countFits(count, 21, "Region count larger than the file")) return false;
    for (uint32_t i = 0; i < count; ++i) {
        RegionRecord region;
        region.x = readI32(in);
        region.y = readI32(in);
        region.width = readI32(in);
        region.height = readI32(in);
        region.current = readU8(in.rw()) != 0;
        uint32_t keys = readU32(in.rw());
        if (in.failed() || !in.countFits(keys, minNameBytes(), "Region member count larger than the file"))
            return false;
        // The loop stops at the first failed read, so a cut-off file does not keep adding names.
        for (uint32_t k = 0; k < keys && !in.failed(); ++k) region.memberKeys.push_back(readName(in.rw()));
        if (in.failed()) return false;
        regions.push_back(std::move(region));
    }
    return true;
}

bool readGlobalCodeSection(GuardedReadStream &in, std::vector<GlobalCodeItem> &items) {
    items.clear();
    uint16_t count = readU16(in.rw());
    // Each item is two names, its name and its text.
    if (in.failed() || !in.countFits(count, 2 * minNameBytes(), "Global code count larger than the file")) return false;
    for (uint16_t i = 0; i < count; ++i) {
        GlobalCodeItem item;
        item.name = readName(in.rw());
        item.text = readName(in.rw());
        if (in.failed()) return false;
        items.push_back(std::move(item));
    }
    return true;
}

bool readGameVariableSection(GuardedReadStream &in, uint32_t version, std::vector<GameVariableRecord> &variables) {
    variables.clear();
    bool full = version >= gf::kFullVariables;
    uint16_t count = readU16(in.rw());
    // A full record is two stored strings, the type byte and two 4-byte sizes (13 bytes at least);
    // an older one is a name and the type (3 bytes).
    uint64_t minBytes = full ? 2 * kMinStoredStringBytes + 9 : kMinStoredStringBytes + 1;
    if (in.failed() || !in.countFits(count, minBytes, "Game variable count larger than the file")) return false;
    for (uint16_t i = 0; i < count; ++i) {
        GameVariableRecord variable;
        variable.name = readStoredString(in.rw());
        variable.type = readU8(in.rw());
        if (full) {
            variable.arraySize = readI32(in);
            variable.storedSize = readI32(in);
            variable.saveGroup = readStoredString(in.rw());
        }
        if (in.failed()) return false;
        variables.push_back(std::move(variable));
    }
    return true;
}

bool readTimerSection(GuardedReadStream &in, uint32_t version, std::vector<TimerRecord> &timers) {
    timers.clear();
    bool full = version >= gf::kFullTimers;
    uint16_t count = readU16(in.rw());
    // A full record adds three 4-byte intervals and a 4-byte type (16); an older one a 16-bit
    // interval (2).
    uint64_t minBytes = kMinStoredStringBytes + (full ? 16 : 2);
    if (in.failed() || !in.countFits(count, minBytes, "Timer count larger than the file")) return false;
    for (uint16_t i = 0; i < count; ++i) {
        TimerRecord timer;
        if (full) {
            timer.name = readStoredString(in.rw());
            timer.firstInterval = readI32(in);
            timer.secondInterval = readI32(in);
            timer.repeatCount = readI32(in);
            // The type takes 4 bytes in the file; only the low byte is kept.
            timer.type = uint8_t(readU32(in.rw()));
        } else if (!readSequentialTimer(in, timer)) {
            return false;
        }
        if (in.failed()) return false;
        timers.push_back(std::move(timer));
    }
    return true;
}

namespace {

// The fields both layouts begin with, up to show mouse.
void readCommonSettings(SDL_RWops *rw, GameSettings &s) {
    s.width = readU16(rw);
    s.height = readU16(rw);
    s.fullscreen = readU8(rw) != 0;
    s.frameRate = readU16(rw);
    s.audioFrequency = readU16(rw);
    s.stereo = readU8(rw) != 0;
    s.mixingChannels = readU16(rw);
    s.showMouse = readU8(rw) != 0;
}

void readGrid(SDL_RWops *rw, GameSettings &s) {
    s.gridFlags[0] = readU8(rw) != 0;
    s.gridFlags[1] = readU8(rw) != 0;
    s.gridWidth = readU16(rw);
    s.gridHeight = readU16(rw);
}

}  // namespace

bool readSettingsSection(GuardedReadStream &in, uint32_t version, GameSettings &s) {
    SDL_RWops *rw = in.rw();
    readCommonSettings(rw, s);
    if (version >= gf::kSuspendFlag) s.suspendWhenInactive = readU8(rw) != 0;
    s.keyRemaps.clear();
    if (version >= gf::kKeyRemaps) {
        uint16_t count = readU16(rw);
        // Each remap is two 16-bit key codes, 4 bytes.
        if (in.failed() || !in.countFits(count, 4, "Key remap count larger than the file")) return false;
        for (uint16_t i = 0; i < count && !in.failed(); ++i) {
            uint16_t from = readU16(rw);
            uint16_t to = readU16(rw);
            s.keyRemaps.emplace_back(from, to);
        }
    }
    readGrid(rw, s);
    // Reset to 0 so that versions before 25 do not keep colours from an earlier read.
    s.gridColors[0] = s.gridColors[1] = 0;
    s.backgroundColor = 0;
    if (version >= gf::kColours) {
        s.gridColors[0] = readU32(rw);
        s.gridColors[1] = readU32(rw);
        s.backgroundColor = readU32(rw);
    }
    // These reads follow the stream's field order; versions without a field store nothing for it
    // and get 0.
    s.viewMargin = version >= gf::kViewMargin ? int32_t(readU32(rw)) : 0;
    s.reserved = version >= gf::kReservedByte ? readU8(rw) : 0;
    s.description = readStoredString(rw);
    s.title = readStoredString(rw);
    return !in.failed();
}

bool readSequentialVariable(GuardedReadStream &in, uint32_t version, GameVariableRecord &variable) {
    variable = GameVariableRecord{};
    variable.name = readStoredString(in.rw());
    if (version >= gf::kSequentialVariableType) {
        variable.type = readU8(in.rw());
    } else {
        // Versions below 2 hold 8 bytes where the type byte would be; they are skipped and the
        // type stays 0 from the reset above.
        uint8_t unused[8];
        readBytes(in.rw(), unused, sizeof unused);
    }
    return !in.failed();
}

bool readSequentialTimer(GuardedReadStream &in, TimerRecord &timer) {
    RtString name = readStoredString(in.rw());
    uint16_t interval = readU16(in.rw());
    timer = shortTimerRecord(std::move(name), interval);
    return !in.failed();
}

bool readSequentialSettings(GuardedReadStream &in, uint32_t version, GameSettings &s) {
    SDL_RWops *rw = in.rw();
    readCommonSettings(rw, s);
    readGrid(rw, s);
    s.description = RtString();
    s.title = RtString();
    if (version >= gf::kSequentialTexts) {
        s.description = readStoredString(rw);
        s.title = readStoredString(rw);
    }
    // One byte follows the texts in this layout; it is read and dropped.
    readU8(rw);
    s.keyRemaps.clear();
    // This layout has none of the indexed layout's later settings, so each gets a fixed value
    // here.
    s.suspendWhenInactive = true;
    s.gridColors[0] = s.gridColors[1] = 0;
    s.backgroundColor = 0;
    s.viewMargin = 0;
    s.reserved = 0;
    return !in.failed();
}

bool readIndexedGameFile(GuardedReadStream &in, uint32_t baseOffset, GameFileContents &c) {
    uint32_t v = c.formatVersion;
    // The four indexes come in this order; the first failing section ends the read.
    if (!readIndexSection(in, baseOffset, c.eventSets) || !readIndexSection(in, baseOffset, c.paths) ||
        !readIndexSection(in, baseOffset, c.scripts) || !readIndexSection(in, baseOffset, c.actors))
        return false;
    if (v >= gf::kActorVariables && !readActorVariableSection(in, c.actorVariables)) return false;
    if (!readRegionSection(in, c.regions)) return false;
    // Global code comes before the variables for versions 13 to 21, after them from 22; below 13
    // there is none.
    bool earlyCode = v >= gf::kEarlyGlobalCode && v < gf::kLateGlobalCode;
    if (earlyCode && !readGlobalCodeSection(in, c.globalCode)) return false;
    if (!readGameVariableSection(in, v, c.variables)) return false;
    if (v >= gf::kLateGlobalCode && !readGlobalCodeSection(in, c.globalCode)) return false;
    if (!readTimerSection(in, v, c.timers)) return false;
    // Below version 21 there is no stored value and nextDepth keeps what it held.
    if (v >= gf::kNextDepth) c.nextDepth = int32_t(readU32(in.rw()));
    return readSettingsSection(in, v, c.settings) && !in.failed();
}

bool readGameFileContents(SDL_RWops *stream, uint32_t baseOffset, GameFileContents &contents) {
    GuardedReadStream in(stream);
    contents.formatVersion = readU32(in.rw());
    // Published before any check, so the shared state takes this version even when the file is
    // then refused.
    publishGameFormatVersion(contents.formatVersion);
    if (in.failed()) return false;
    // Versions 0 to 8 use the sequential layout and anything above 29 is unknown; only 9 to 29 go
    // on.
    if (contents.formatVersion <= gf::kLastSequential || contents.formatVersion > gf::kNewest) {
        SDL_SetError("Game file format %u has no indexed layout", contents.formatVersion);
        return false;
    }
    contents.writerVersion = readU32(in.rw());
    if (in.failed()) return false;
    // The writer version is compared as one number, so any value above 0x01020700 is refused.
    if (contents.writerVersion > gf::kNewestWriter) {
        SDL_SetError("Game file written by a newer tool");
        return false;
    }
    return readIndexedGameFile(in, baseOffset, contents);
}

bool timerIsUsable(const TimerRecord &timer) {
    // A type 1 timer with first interval 500 and second 800 is dropped; so is a repeat count of 0
    // or -1.
    if (timer.firstInterval <= 0) return false;
    if (timer.type == 1 && timer.secondInterval > timer.firstInterval) return false;
    return timer.repeatCount == kTimerRepeatForever || timer.repeatCount > 0;
}

TimerRecord shortTimerRecord(RtString name, uint16_t interval) {
    TimerRecord timer;
    timer.name = std::move(name);
    timer.firstInterval = interval;
    timer.secondInterval = 0;
    timer.repeatCount = kTimerRepeatForever;
    // The short form keeps only one interval, read as a type 2 timer that repeats for ever.
    timer.type = 2;
    return timer;
}

}  // namespace tessary
