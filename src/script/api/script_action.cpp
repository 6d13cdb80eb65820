/*
 * Reads a script action from a data stream in one of two layouts, chosen by the format version. It
 * also provides text scans of a script's source for the sizes it uses, the actors it names and
 * whether it looks like a condition. Every count is checked with the stream's countFits before its
 * entries are read. The reading loops stop as soon as the stream reports a failure.
 */
#include "script/api/script_action.h"

#include "data/stream.h"

namespace tessary {

namespace {

// A 16-bit length and that many bytes.
std::string readShortText(GuardedReadStream &in) {
    // The length is read first and then checked against the remaining data at 1 byte per
    // character. If it does not fit, the result is an empty string.
    uint16_t length = readU16(in.rw());
    if (!in.countFits(length, 1, "Script text beyond the end of the data")) return {};
    std::string text(length, '\0');
    if (length) readBytes(in.rw(), text.data(), length);
    return text;
}

void readOldLayout(GuardedReadStream &in, ScriptAction &action) {
    // In the old layout the stored name gets "ex" put in front of it.
    action.functionName = "ex" + readShortText(in);
    uint16_t statements = readU16(in.rw());
    if (!in.countFits(statements, 2, "Script statements beyond the end of the data")) return;
    for (uint16_t i = 0; i < statements && !in.failed(); ++i) {
        std::string statement = readShortText(in);
        // Underscores become dots and each statement is closed with ";\n", so "a_x=1" becomes
        // "a.x=1;\n".
        for (char &c : statement)
            if (c == '_') c = '.';
        action.source += statement + ";\n";
    }
    uint16_t bound = readU16(in.rw());
    // Each of these entries is at least 6 bytes, a 2-byte length plus a 4-byte value. They are
    // read only to move past them.
    if (!in.countFits(bound, 6, "Script entries beyond the end of the data")) return;
    for (uint16_t i = 0; i < bound && !in.failed(); ++i) {
        readShortText(in);
        readU32(in.rw());
    }
    uint16_t names = readU16(in.rw());
    if (!in.countFits(names, 2, "Script entries beyond the end of the data")) return;
    for (uint16_t i = 0; i < names && !in.failed(); ++i) readShortText(in);
    readU32(in.rw());
}

}  // namespace

bool readScriptAction(GuardedReadStream &in, uint32_t formatVersion, ScriptAction &action) {
    // The action is reset first so that a failed or partial read leaves no fields from before.
    action = ScriptAction{};
    if (formatVersion < 2) {
        readOldLayout(in, action);
    } else {
        action.functionName = readStoredString(in.rw()).str();
        action.source = readStoredString(in.rw()).str();
        if (formatVersion >= 9) {
            uint32_t count = readU32(in.rw());
            if (!in.countFits(count, 1, "Referenced actors beyond the end of the data")) return false;
            for (uint32_t i = 0; i < count && !in.failed(); ++i)
                action.referencedActors.push_back(readStoredString(in.rw()).str());
        }
    }
    // A trailing byte is read in every layout and discarded; the result depends only on the
    // stream's failure state.
    readU8(in.rw());
    return !in.failed();
}

int syncFlagsOf(const std::string &source) {
    int flags = 0;
    // Plain substring search, so the flags are also set when these words appear inside a longer
    // identifier or in a comment.
    if (source.find("width") != std::string::npos || source.find("height") != std::string::npos) flags |= kNeedsSize;
    if (source.find("angle") != std::string::npos) flags |= kNeedsAngle;
    if (source.find("diretional_velocity") != std::string::npos) flags |= kNeedsDirectionalVelocity;
    return flags;
}

std::vector<std::string> referencedActorsOf(const std::string &source, const std::vector<std::string> &actorNames) {
    std::vector<std::string> names;
    // Each non-empty actor name found anywhere in the source is added, and so is each of the three
    // relation words. Nothing is deduplicated.
    for (const std::string &name : actorNames)
        if (!name.empty() && source.find(name) != std::string::npos) names.push_back(name);
    for (const char *word : {"collide", "creator", "parent"})
        if (source.find(word) != std::string::npos) names.push_back(word);
    return names;
}

bool looksLikeCondition(const std::string &source) {
    size_t semicolon = source.find(';');
    // Only text whose first semicolon is its last character qualifies. "x > 3;" is true, "x = 3;"
    // has no comparison, and "a<b; c;" fails the semicolon test.
    if (semicolon == std::string::npos || semicolon + 1 != source.size()) return false;
    return source.find('>') != std::string::npos || source.find('<') != std::string::npos ||
           source.find("==") != std::string::npos;
}

}  // namespace tessary
