/*
 * Converts the project JSON's global variables list into the build's variable records and back,
 * mapping each type between its stored number and its name. pack refuses a repeated name through
 * claimName and fills missing fields with 0, "integer" or an empty save group. unpack writes the
 * name and type, plus only those other fields that differ from those defaults.
 */
#include "project/variables_section.h"

#include "project/json_values.h"

namespace tessary {

const char *variableTypeName(uint8_t type) {
    switch (type) {
    case 0: return "integer";
    case 1: return "real";
    case 2: return "text";
    // An unknown type number is written as "integer", so packing it again gives 0.
    default: return "integer";
    }
}

// Any name other than "real" or "text", a misspelled one included, maps to 0 (integer).
uint8_t variableTypeNumber(const std::string &name) { return name == "real" ? 1 : name == "text" ? 2 : 0; }

bool VariablesSection::pack(PackContext &context) const {
    const Json list = context.game.value("variables", Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &v = list[i];
        GameVariableRecord record;
        record.name = rtText(v["name"]);
        if (!claimName(names, v["name"].get<std::string>(), jsonPath("/variables", i, "name"), context.error))
            return false;
        record.type = variableTypeNumber(field<std::string>(v, "type", "integer"));
        record.arraySize = field<int32_t>(v, "arraySize", 0);
        record.storedSize = field<int32_t>(v, "storedSize", 0);
        record.saveGroup = rtText(field<std::string>(v, "saveGroup", ""));
        context.build.game.variables.push_back(std::move(record));
    }
    return true;
}

bool VariablesSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const GameVariableRecord &v : context.contents.game.variables) {
        Json item = {{"name", text(v.name)}, {"type", variableTypeName(v.type)}};
        if (v.arraySize != 0) item["arraySize"] = v.arraySize;
        if (v.storedSize != 0) item["storedSize"] = v.storedSize;
        if (!v.saveGroup.empty()) item["saveGroup"] = text(v.saveGroup);
        list.push_back(item);
    }
    context.game["variables"] = list;
    return true;
}

}  // namespace tessary
