/*
 * Moves the game's actor variable declarations between game.json's actorVariables list and the
 * built game, keeping list order in both directions.
 */
#include "project/actor_variables_section.h"

#include "project/json_values.h"
#include "project/variables_section.h"

namespace tessary {

bool ActorVariablesSection::pack(PackContext &context) const {
    const Json list = context.game.value("actorVariables", Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &v = list[i];
        // Each name goes through claimName against the names already seen; a refused name ends
        // packing at that entry's name path.
        if (!claimName(names, v["name"].get<std::string>(), jsonPath("/actorVariables", i, "name"), context.error))
            return false;
        context.build.game.actorVariables.push_back(
            {rtText(v["name"]), variableTypeNumber(field<std::string>(v, "type", "integer"))});
    }
    return true;
}

bool ActorVariablesSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const ActorVariableDeclaration &v : context.contents.game.actorVariables)
        list.push_back({{"name", text(v.name)}, {"type", variableTypeName(v.type)}});
    context.game["actorVariables"] = list;
    return true;
}

}  // namespace tessary
