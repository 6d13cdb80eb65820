#pragma once
// The text of the script type `Actor` and of the event-actor variables that mirror its members.

#include <string>
#include <vector>

namespace tessary {

enum class MemberKind { Int, Long, Double, Text, Name, CloneName };

struct ActorMember {
    const char *name;
    MemberKind kind;
};

// The fixed members in record order; their index is their binding index.
const std::vector<ActorMember> &fixedActorMembers();
constexpr int kFixedActorMemberCount = 26;

// A member the game declares: 0 a `long`, 1 a `double`, 2 a string of MAX_SCRIPTTEXT chars.
struct DeclaredActorMember {
    std::string name;
    int type = 0;
};

// "typedef struct stActorVars { ... } Actor;" with one member per line, the declared ones last.
std::string actorTypeText(const std::vector<DeclaredActorMember> &declared);

// True when `name` can be a new member or game variable: an identifier that is not a keyword.
bool isPlainIdentifier(const std::string &name);

}  // namespace tessary
