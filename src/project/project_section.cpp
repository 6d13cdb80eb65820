/*
 * Helpers the sections share to build JSON paths for messages and to refuse duplicate names.
 */
#include "project/project_section.h"

namespace tessary {

std::string jsonPath(const std::string &array, size_t index, const std::string &field) {
    std::string path = array + "/" + std::to_string(index);
    return field.empty() ? path : path + "/" + field;
}

bool claimName(std::set<std::string> &names, const std::string &name, const std::string &where, ProjectError &error) {
    // insert reports whether the name was new; a duplicate leaves the set unchanged and returns
    // false through error.set.
    if (names.insert(name).second) return true;
    return error.set("game.json", where, "a name not used before, but \"" + name + "\" is a duplicate");
}

}  // namespace tessary
