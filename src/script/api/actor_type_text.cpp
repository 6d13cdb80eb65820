/*
 * Builds the script source text of the `Actor` struct and checks names a game may add to it. The
 * fixed members come from one static table, each turned into a tab-indented declaration by its
 * kind. Declared members are appended after them, so the fixed members keep their positions.
 */
#include "script/api/actor_type_text.h"

#include <cctype>

#include "script/compile/keywords.h"

namespace tessary {

// Built once on first call and shared by reference afterwards. The header ties each entry's index
// to its binding index, so reordering or inserting entries shifts every binding. This list holds
// 26 entries, matching kFixedActorMemberCount.
const std::vector<ActorMember> &fixedActorMembers() {
    static const std::vector<ActorMember> members = {
        {"x", MemberKind::Double},
        {"y", MemberKind::Double},
        {"xprevious", MemberKind::Double},
        {"yprevious", MemberKind::Double},
        {"xscreen", MemberKind::Double},
        {"yscreen", MemberKind::Double},
        {"r", MemberKind::Double},
        {"g", MemberKind::Double},
        {"b", MemberKind::Double},
        {"transp", MemberKind::Double},
        {"pathxpos", MemberKind::Double},
        {"pathypos", MemberKind::Double},
        {"animpos", MemberKind::Double},
        {"animindex", MemberKind::Int},
        {"nframes", MemberKind::Int},
        {"angle", MemberKind::Double},
        {"xvelocity", MemberKind::Double},
        {"yvelocity", MemberKind::Double},
        {"diretional_velocity", MemberKind::Double},
        {"width", MemberKind::Int},
        {"height", MemberKind::Int},
        {"textNumber", MemberKind::Double},
        {"text", MemberKind::Text},
        {"name", MemberKind::Name},
        {"clonename", MemberKind::CloneName},
        {"cloneindex", MemberKind::Long},
    };
    return members;
}

namespace {

// The three text kinds become char arrays whose sizes are the macros MAX_SCRIPTTEXT, ACTOR_NAME
// and CLONE_NAME, left for the script compiler to resolve.
std::string memberLine(const ActorMember &m) {
    switch (m.kind) {
    case MemberKind::Int: return std::string("\tint\t") + m.name + ";\n";
    case MemberKind::Long: return std::string("\tlong\t") + m.name + ";\n";
    case MemberKind::Double: return std::string("\tdouble\t") + m.name + ";\n";
    case MemberKind::Text: return std::string("\tchar\t") + m.name + "[MAX_SCRIPTTEXT];\n";
    case MemberKind::Name: return std::string("\tchar\t") + m.name + "[ACTOR_NAME];\n";
    case MemberKind::CloneName: return std::string("\tchar\t") + m.name + "[CLONE_NAME];\n";
    }
    // Reached only for a value outside the enum, which then adds no line.
    return {};
}

}  // namespace

std::string actorTypeText(const std::vector<DeclaredActorMember> &declared) {
    std::string text = "typedef struct stActorVars\n{\n";
    for (const ActorMember &m : fixedActorMembers()) text += memberLine(m);
    for (const DeclaredActorMember &d : declared) {
        // Only 0 and 1 are tested, so any other type value, not just 2, becomes a MAX_SCRIPTTEXT
        // string.
        if (d.type == 0)
            text += "\tlong " + d.name + ";\n";
        else if (d.type == 1)
            text += "\tdouble " + d.name + ";\n";
        else
            text += "\tchar " + d.name + "[MAX_SCRIPTTEXT];\n";
    }
    return text + "} Actor;\n";
}

bool isPlainIdentifier(const std::string &name) {
    // Accepts 1 to 255 characters. For example, "_hp2" passes the character checks and "2hp" fails
    // on its first character.
    if (name.empty() || name.size() > 255) return false;
    // Casting to unsigned char keeps the <cctype> calls defined for bytes above 127.
    if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    // A name that is spelled like an identifier still fails if findKeyword classes it as anything
    // but TokIdentifier.
    return findKeyword(name) == TokIdentifier;
}

}  // namespace tessary
