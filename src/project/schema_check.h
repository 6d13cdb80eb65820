#pragma once
// Checks game.json against the project schema (docs/project.schema.json, built into the program).

#include <nlohmann/json.hpp>

#include <string>

#include "project/project_error.h"

namespace tessary {

// The schema's text as built in.
const char *projectSchemaText();

// True when the document is valid; otherwise the error names the JSON path and what was expected.
[[nodiscard]] bool checkAgainstSchema(const nlohmann::json &document, ProjectError &error);

}  // namespace tessary
