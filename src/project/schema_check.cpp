#include "project/schema_check.h"

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include <memory>

namespace tessary {

namespace {

const valijson::Schema &projectSchema() {
    static const std::unique_ptr<valijson::Schema> schema = [] {
        auto parsed = std::make_unique<valijson::Schema>();
        nlohmann::json document = nlohmann::json::parse(projectSchemaText());
        valijson::adapters::NlohmannJsonAdapter adapter(document);
        valijson::SchemaParser().populateSchema(adapter, *parsed);
        return parsed;
    }();
    return *schema;
}

// valijson names the place as "<root>", "[settings]", "[0]"; messages use a JSON pointer.
std::string pointerOf(const std::vector<std::string> &context) {
    std::string pointer;
    for (const std::string &part : context) {
        if (part == "<root>") continue;
        std::string inner = part.size() >= 2 && part.front() == '[' && part.back() == ']' ? part.substr(1, part.size() - 2) : part;
        if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') inner = inner.substr(1, inner.size() - 2);
        pointer += "/" + inner;
    }
    return pointer.empty() ? "/" : pointer;
}

}  // namespace

bool checkAgainstSchema(const nlohmann::json &document, ProjectError &error) {
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter target(document);
    if (validator.validate(projectSchema(), target, &results)) return true;
    // The deepest place is the most precise; among equals the first found.
    valijson::ValidationResults::Error chosen, next;
    bool first = true;
    while (results.popError(next)) {
        if (first || next.context.size() > chosen.context.size()) chosen = next;
        first = false;
    }
    return error.set("game.json", pointerOf(chosen.context), chosen.description);
}

}  // namespace tessary
