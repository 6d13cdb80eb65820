/*
 * Moves script actions between game.json's "scripts" list and the build's stored script records.
 * pack reads each item's source from its file or its inline text. It takes the referenced actors
 * from "actors" or derives them from the source and the project's actor names, then encodes a
 * record plus an origin that the script check uses later. unpack keeps only records that
 * describedScript can decode and encode again byte for byte. It writes each source to a file under
 * scripts/ and adds "actors" only when the stored list differs from the derived one, so that an
 * omitted list gives the same record when packed again.
 */
#include "project/scripts_section.h"

#include <algorithm>

#include "project/global_code_section.h"
#include "project/json_values.h"
#include "script/api/script_action.h"

namespace tessary {

namespace {

// Actor names in index order, each once: "ship.0" and "ship.3" are both "ship".
std::vector<std::string> distinctActorNames(const std::vector<std::string> &keys) {
    // First-seen order; a key without '.' is taken whole. Example: {"ship.0", "rock", "ship.3"}
    // gives {"ship", "rock"}.
    std::vector<std::string> names;
    for (const std::string &key : keys) {
        std::string name = key.substr(0, key.find('.'));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The actors of a project in the order packing puts them in the actor index: those described
// field by field, then those kept as records.
std::vector<std::string> projectActorNames(const Json &game) {
    std::vector<std::string> keys;
    for (const Json &actor : game.value("actors", Json::array()))
        keys.push_back(utf8ToLatin1(actor["name"].get<std::string>()));
    for (const Json &actor : game.value("records", Json::object()).value("actors", Json::array()))
        keys.push_back(utf8ToLatin1(actor["name"].get<std::string>()));
    return distinctActorNames(keys);
}

std::vector<std::string> containerActorNames(const GameContents &contents) {
    std::vector<std::string> keys;
    for (const StoredRecord &actor : contents.actors) keys.push_back(actor.name.str());
    return distinctActorNames(keys);
}

// A script file ends with a line break that is not part of the script: a condition such as
// "x > 20;" is only taken as one when its ';' is the text's last character.
std::string sourceOfFile(const std::vector<uint8_t> &bytes) {
    std::string text(bytes.begin(), bytes.end());
    // Only one trailing '\n' is removed; unpack adds exactly one when writing the file.
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

// "scripts/NAME.c", unless a global code item already has that file.
std::string scriptFileFor(ProjectFiles &files, const std::string &name) {
    std::string base = "scripts/" + fileNameFor(name);
    // When scripts/NAME.c already exists, "-action.c" is preferred; the final name comes from
    // files.claim under "scripts" with ".c".
    std::string preferred = files.has(base + ".c") ? base + "-action.c" : base + ".c";
    return files.claim(preferred, "scripts", ".c");
}

}  // namespace

std::optional<ScriptRecordContent> describedScript(const StoredRecord &record, const GameContents &contents) {
    uint32_t version = contents.game.formatVersion;
    StoredStringState saved = storedStringState();
    // Reading and encoding both use the container's names; the previous state is restored before
    // returning on every path.
    storedStringState() = contents.containerNames;
    RWopsPtr rw(SDL_RWFromConstMem(record.bytes.data(), int(record.bytes.size())));
    std::optional<ScriptRecordContent> out;
    // An empty record or a stream that cannot be opened gives nullopt.
    if (rw && !record.bytes.empty()) {
        GuardedReadStream in(rw.get());
        ScriptAction action;
        // The read must use up every byte, and encoding the content again must give exactly the
        // record's bytes; any difference gives nullopt.
        if (readScriptAction(in, version, action) && in.remaining() == 0) {
            ScriptRecordContent content{action.functionName, action.source, action.referencedActors};
            if (scriptRecordBytes(content, version, contents.containerNames) == record.bytes) out = content;
        }
    }
    storedStringState() = saved;
    return out;
}

bool ScriptsSection::pack(PackContext &context) const {
    const Json list = context.game.value("scripts", Json::array());
    std::set<std::string> names;
    std::vector<std::string> actorNames = projectActorNames(context.game);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &item = list[i];
        std::string where = jsonPath("/scripts", i);
        // claimName fails the pack on a name already used in this list.
        if (!claimName(names, item["name"].get<std::string>(), where + "/name", context.error)) return false;
        ScriptRecordContent content;
        content.functionName = utf8ToLatin1(field<std::string>(item, "function", ""));
        // Inline text is placed at its JSON path; a file is placed by its name, with the line
        // number supplied later by the script check.
        ScriptOrigin origin{"", where + "/text"};
        if (item.contains("file")) {
            origin = {item["file"].get<std::string>(), ""};
            std::vector<uint8_t> bytes;
            if (!context.folder.read(origin.file, where + "/file", bytes, context.error)) return false;
            content.source = sourceOfFile(bytes);
        } else {
            content.source = utf8ToLatin1(item["text"].get<std::string>());
        }
        if (item.contains("actors")) {
            for (const Json &name : item["actors"])
                content.referencedActors.push_back(utf8ToLatin1(name.get<std::string>()));
        } else {
            // Derived from the source when "actors" is absent; unpack writes "actors" only when
            // the stored list differs from this derivation.
            content.referencedActors = referencedActorsOf(content.source, actorNames);
        }
        std::vector<uint8_t> bytes =
            scriptRecordBytes(content, context.build.game.formatVersion, context.build.containerNames());
        // scripts and scriptOrigins grow together, so index i of one belongs to index i of the
        // other.
        context.build.game.scripts.push_back({rtText(item["name"]), std::move(bytes)});
        context.build.scriptOrigins.push_back(std::move(origin));
    }
    return true;
}

bool ScriptsSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    std::vector<std::string> actorNames = containerActorNames(context.contents);
    // Below format version 9 no "actors" list is ever written.
    bool storesActors = context.contents.game.formatVersion >= 9;
    for (const StoredRecord &record : context.contents.scripts) {
        std::optional<ScriptRecordContent> script = describedScript(record, context.contents);
        // Records that do not round-trip exactly are left out of "scripts".
        if (!script) continue;
        std::string name = text(record.name);
        Json item = {{"name", name}};
        if (!script->functionName.empty()) item["function"] = latin1ToUtf8(script->functionName);
        std::string file = scriptFileFor(context.files, name);
        // This trailing "\n" is the one sourceOfFile removes when packing.
        context.files.put(file, script->source + "\n");
        item["file"] = file;
        if (storesActors && script->referencedActors != referencedActorsOf(script->source, actorNames)) {
            Json actors = Json::array();
            for (const std::string &actor : script->referencedActors) actors.push_back(latin1ToUtf8(actor));
            item["actors"] = actors;
        }
        list.push_back(item);
    }
    // With no described scripts, no "scripts" key is written.
    if (!list.empty()) context.game["scripts"] = list;
    return true;
}

}  // namespace tessary
