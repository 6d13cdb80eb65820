/*
 * Writes a script action record in one of two layouts, chosen by format version. Below version 2,
 * the function name and each ';'-terminated statement are written as texts with 16-bit lengths,
 * followed by fixed zero fields. From version 2, the name and the whole source are stored strings,
 * and from version 9 the referenced actor names follow them. Every record ends with a zero byte.
 */
#include "authoring/script_record_writer.h"

#include "authoring/stored_string_writer.h"
#include "data/stream.h"

namespace tessary {

namespace {

void writeShortText(SDL_RWops *out, const std::string &text) {
    // A 16-bit byte count and then the bytes, with no terminator.
    writeU16(out, uint16_t(text.size()));
    SDL_RWwrite(out, text.data(), 1, int(text.size()));
}

// The oldest layout keeps statements without their ';' and with '.' spelled '_'.
std::vector<std::string> statementsOf(const std::string &source) {
    std::vector<std::string> statements;
    std::string current;
    // Example: "a.b;\nc;d" gives "a_b" and "c". Newlines vanish, and text after the last ';' forms
    // no statement.
    for (char c : source) {
        if (c == ';') {
            statements.push_back(current);
            current.clear();
        } else if (c != '\n') {
            current += c == '.' ? '_' : c;
        }
    }
    return statements;
}

}  // namespace

void writeScriptRecord(SDL_RWops *out, const ScriptRecordContent &content, uint32_t formatVersion) {
    // Uses the game file's own stored-string state, with the archive format index left at its
    // default.
    writeScriptRecord(out, content, formatVersion, gameStoredStringState(formatVersion));
}

std::vector<uint8_t> scriptRecordBytes(const ScriptRecordContent &content, uint32_t formatVersion,
                                       const StoredStringState &names) {
    MemoryWriteStream out;
    writeScriptRecord(out.rw(), content, formatVersion, names);
    return out.take();
}

void writeScriptRecord(SDL_RWops *out, const ScriptRecordContent &content, uint32_t formatVersion,
                       const StoredStringState &names) {
    if (formatVersion < 2) {
        writeShortText(out, content.functionName);
        std::vector<std::string> statements = statementsOf(content.source);
        writeU16(out, uint16_t(statements.size()));
        for (const std::string &s : statements) writeShortText(out, s);
        // Two 16-bit zeros and a 32-bit zero fill the fields that follow the statement list in the
        // oldest layout.
        writeU16(out, 0);
        writeU16(out, 0);
        writeU32(out, 0);
    } else {
        writeStoredStringFor(out, RtString(content.functionName), names);
        writeStoredStringFor(out, RtString(content.source), names);
        if (formatVersion >= 9) {
            // Here the actor count is 32 bits wide, unlike the 16-bit counts of the oldest layout.
            writeU32(out, uint32_t(content.referencedActors.size()));
            for (const std::string &name : content.referencedActors) writeStoredStringFor(out, RtString(name), names);
        }
    }
    writeU8(out, 0);
}

}  // namespace tessary
