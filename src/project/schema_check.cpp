/*
 * Validates a parsed game.json against the built-in project schema with valijson and turns the
 * deepest reported failure into one ProjectError with a JSON pointer and a readable message. The
 * schema text is parsed once into a static JSON document, and a valijson Schema is built once from
 * that same document, so the error messages describe the schema that did the validating. On
 * failure, valijson's error context becomes pointer segments. schemaAt finds the schema node for
 * that place by walking properties, items and "#/definitions/" references. messageFor then
 * rewrites the message from that node for unknown properties and value constraints.
 */
#include "project/schema_check.h"

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include <memory>

namespace tessary {

namespace {

// Parsed on first use and kept for the process; resolve and schemaAt return pointers into it,
// which stay valid because the document is const and never replaced.
const nlohmann::json &schemaDocument() {
    static const nlohmann::json document = nlohmann::json::parse(projectSchemaText());
    return document;
}

// Built once, on the first check, from the same parsed document that schemaAt walks.
const valijson::Schema &projectSchema() {
    static const std::unique_ptr<valijson::Schema> schema = [] {
        auto parsed = std::make_unique<valijson::Schema>();
        valijson::adapters::NlohmannJsonAdapter adapter(schemaDocument());
        valijson::SchemaParser().populateSchema(adapter, *parsed);
        return parsed;
    }();
    return *schema;
}

// valijson names the place as "<root>", "[settings]", "[0]"; messages use a JSON pointer.
std::vector<std::string> segmentsOf(const std::vector<std::string> &context) {
    // Example: {"<root>", "[settings]", "[grid]"} gives {"settings", "grid"}; a bracketed name in
    // double quotes also loses the quotes, and a part without brackets is kept as it is.
    std::vector<std::string> segments;
    for (const std::string &part : context) {
        if (part == "<root>") continue;
        std::string inner =
            part.size() >= 2 && part.front() == '[' && part.back() == ']' ? part.substr(1, part.size() - 2) : part;
        if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') inner = inner.substr(1, inner.size() - 2);
        segments.push_back(inner);
    }
    return segments;
}

// Example: {} gives "/" for the whole document, and {"settings", "width"} gives "/settings/width".
std::string pointerOf(const std::vector<std::string> &segments) {
    std::string pointer;
    for (const std::string &segment : segments) pointer += "/" + segment;
    return pointer.empty() ? "/" : pointer;
}

// Follows at most 8 chained "$ref"s. It returns nullptr for a reference outside "#/definitions/"
// or one naming a missing definition, and returns a node that is not an object or has no "$ref"
// unchanged.
const nlohmann::json *resolve(const nlohmann::json *node) {
    for (int depth = 0; node && node->is_object() && node->contains("$ref") && depth < 8; ++depth) {
        std::string ref = (*node)["$ref"].get<std::string>();
        const std::string prefix = "#/definitions/";
        if (ref.rfind(prefix, 0) != 0) return nullptr;
        const nlohmann::json &definitions = schemaDocument()["definitions"];
        auto found = definitions.find(ref.substr(prefix.size()));
        node = found == definitions.end() ? nullptr : &*found;
    }
    return node;
}

// The schema that describes the value at `segments`, following properties, items and references.
const nlohmann::json *schemaAt(const std::vector<std::string> &segments) {
    // For each segment, references are resolved first, then the named property is taken, or else
    // the "items" schema; an array index such as "0" always falls to items. Example:
    // /actors/0/name goes properties.actors, then items, then the referenced definition, then
    // properties.name.
    const nlohmann::json *node = &schemaDocument();
    for (const std::string &segment : segments) {
        node = resolve(node);
        if (!node) return nullptr;
        if (node->contains("properties") && (*node)["properties"].contains(segment))
            node = &(*node)["properties"][segment];
        else if (node->contains("items"))
            node = &(*node)["items"];
        else
            return nullptr;
    }
    return resolve(node);
}

std::string joined(const nlohmann::json &values) {
    std::string out;
    // Each value is dumped as JSON, so strings keep their quotes: ["a","b"] becomes "a", "b" with
    // the quotes.
    for (const auto &value : values) out += (out.empty() ? "" : ", ") + value.dump();
    return out;
}

// What a schema node accepts, in words.
std::string expectation(const nlohmann::json &node) {
    // enum, then const, then oneOf are checked before "type". Example:
    // {"type":"integer","minimum":1,"maximum":4} gives "an integer from 1 to 4"; a maximum without
    // a minimum adds nothing.
    std::string what;
    if (node.contains("enum")) {
        what = "one of " + joined(node["enum"]);
    } else if (node.contains("const")) {
        what = node["const"].dump();
    } else if (node.contains("oneOf")) {
        for (const auto &choice : node["oneOf"]) {
            const nlohmann::json *resolved = resolve(&choice);
            // An alternative with "required" is named by its required properties, as in a property
            // "sprite"; any other alternative is described recursively, and an unresolvable
            // reference adds an empty alternative.
            std::string alternative = resolved && resolved->contains("required")
                                          ? "a property " + joined((*resolved)["required"])
                                      : resolved ? expectation(*resolved)
                                                 : "";
            what += (what.empty() ? "" : " or ") + alternative;
        }
    } else {
        std::string type = node.value("type", "");
        if (type == "integer") {
            what = "an integer";
            if (node.contains("minimum") && node.contains("maximum"))
                what += " from " + node["minimum"].dump() + " to " + node["maximum"].dump();
            else if (node.contains("minimum"))
                what += " of at least " + node["minimum"].dump();
        } else if (type == "string") {
            what = node.contains("pattern")     ? "a string matching " + node["pattern"].get<std::string>()
                   : node.contains("minLength") ? "a non-empty string"
                                                : "a string";
        } else if (type == "boolean") {
            what = "true or false";
        } else if (type == "array") {
            what = "an array";
            if (node.contains("minItems") && node.contains("maxItems") && node["minItems"] == node["maxItems"])
                what += " of " + node["minItems"].dump() + " items";
        } else if (type == "object") {
            what = "an object";
        } else {
            what = "a valid value";
        }
    }
    // Appended after whatever was chosen; through the recursion, each oneOf alternative can carry
    // its own description too.
    if (node.contains("description")) what += " (" + node["description"].get<std::string>() + ")";
    return what;
}

// valijson's own words for the constraints whose message is better said as what is expected.
bool isValueConstraint(const std::string &description) {
    // Substring matches, so any valijson description that contains one of these words counts as a
    // value constraint.
    for (const char *word : {"'type' constraint", "greater than", "less than", "'pattern'", "'enum'", "enum", "const",
                             "oneOf", "one of", "child schema"})
        if (description.find(word) != std::string::npos) return true;
    return false;
}

// With no schema node at the place, valijson's own description is kept. For an unknown property,
// the names the object allows are listed from its schema node, and trailing dots are cut from the
// reported name.
std::string messageFor(const std::vector<std::string> &segments, const std::string &description) {
    const nlohmann::json *node = schemaAt(segments);
    if (!node) return description;
    const std::string unknown = "'properties' or 'additionalProperties' constraints: ";
    if (size_t at = description.find(unknown); at != std::string::npos && node->contains("properties")) {
        std::string names;
        for (const auto &[name, ignored] : (*node)["properties"].items()) names += (names.empty() ? "" : ", ") + name;
        std::string property = description.substr(at + unknown.size());
        while (!property.empty() && property.back() == '.') property.pop_back();
        return "no property " + property + " here; expected one of: " + names;
    }
    if (isValueConstraint(description)) return "expected " + expectation(*node);
    return description;
}

}  // namespace

bool checkAgainstSchema(const nlohmann::json &document, ProjectError &error) {
    // Kept for the process: the validator compiles the schema's patterns once and caches them.
    static valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter target(document);
    // On a valid document the results stay unused and the check ends here.
    if (validator.validate(projectSchema(), target, &results)) return true;
    // The deepest place is the most precise; among equals the first found.
    valijson::ValidationResults::Error chosen, next;
    bool first = true;
    while (results.popError(next)) {
        // The flag makes the first error the starting choice. A later error replaces it only when
        // its context is strictly longer, so the earliest of equal depth stays.
        if (first || next.context.size() > chosen.context.size()) chosen = next;
        first = false;
    }
    std::vector<std::string> segments = segmentsOf(chosen.context);
    // Errors are always placed in game.json, at the pointer of the chosen place.
    return error.set("game.json", pointerOf(segments), messageFor(segments, chosen.description));
}

}  // namespace tessary
