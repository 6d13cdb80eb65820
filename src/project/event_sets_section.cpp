/*
 * Moves event sets between the game.json "eventSets" list and the stored records. On pack, each
 * set needs a unique name. A set with "file" takes its bytes verbatim from the project folder.
 * Otherwise its actions are parsed from JSON, checked against the timers in /timers, and written
 * with the game's format version and archive format index. On unpack, describeSet reads a record,
 * writes it again and accepts it only if the bytes are identical. Any other non-empty record is
 * saved as a .bin file under kFolder and referenced by "file".
 */
#include "project/event_sets_section.h"

#include "actors/action_fields.h"
#include "actors/action_record_reader.h"
#include "authoring/event_set_writer.h"
#include "project/action_json.h"
#include "project/global_code_section.h"
#include "project/json_values.h"

namespace tessary {

namespace {

// Used both as the path prefix and as the claim folder for raw set files.
constexpr const char *kFolder = "records/eventSets";

// A name an action gives must be a timer the project declares.
bool timersDeclared(const Json &game, const Json &action, const std::string &where, ProjectError &error) {
    // The declared timer names are rebuilt on each call. When /timers is absent, every timer
    // reference fails.
    std::set<std::string> timers;
    for (const Json &timer : game.value("timers", Json::array())) timers.insert(timer["name"].get<std::string>());
    // Only fields marked as timer references, present, and holding a string are checked. Such a
    // field fails when its string is not a declared timer name.
    auto check = [&](const Json &object, std::span<const ActionFieldSpec> fields, const std::string &at) {
        for (const ActionFieldSpec &f : fields) {
            if (f.refers != FieldReference::timer) continue;
            auto found = object.find(f.name);
            if (found != object.end() && found->is_string() && !timers.contains(found->get<std::string>()))
                return error.set("game.json", at + "/" + f.name, "the name of a timer in /timers");
        }
        return true;
    };
    ActionRecord parsed;
    ProjectError ignored;
    // packSet parses the same action before calling here and stops on a parse error. A failure
    // here is therefore left unreported, and the throwaway error object keeps this second parse
    // from overwriting the real error.
    if (!actionFromJson(action, where, parsed, ignored)) return true;  // reported by the caller
    // Event header fields are checked under "on", then parameter fields on the action itself; &&
    // stops at the first error.
    return check(action["on"], eventHeaderFields(parsed.eventKind()), where + "/on") &&
           check(action, actionParameterFields(parsed.kind()), where);
}

bool packSet(PackContext &context, const Json &set, const std::string &at, GameFileRecord &out) {
    // A "file" makes the set opaque: its bytes are read as they are and no other key is consulted.
    if (set.contains("file"))
        return context.folder.read(set["file"].get<std::string>(), at + "/file", out.bytes, context.error);
    EventSetDescription description;
    // out.name was set by the caller from the JSON name before this call.
    description.name = out.name;
    description.skipWhenOutOfView = field<uint8_t>(set, "skipWhenOutOfView", 0);
    // The record size defaults to kActionRecordSize, and describeSet omits it when it equals that
    // value, so the two stay in step.
    description.recordSize = field<uint16_t>(set, "recordSize", uint16_t(kActionRecordSize));
    description.archiveFormatIndex = context.build.game.archiveFormatIndex;
    const Json actions = set.value("actions", Json::array());
    for (size_t i = 0; i < actions.size(); ++i) {
        std::string where = jsonPath(at + "/actions", i);
        ActionRecord action;
        if (!actionFromJson(actions[i], where, action, context.error)) return false;
        if (!timersDeclared(context.game, actions[i], where, context.error)) return false;
        description.actions.push_back(action);
    }
    // A writer failure is reported at the set's own path.
    if (!writeEventSetRecord(description, context.build.game.formatVersion, out.bytes))
        return context.error.set("game.json", at, "actions the format's block method can pack");
    return true;
}

// The set read field by field, or nothing when the writers would not give back the same bytes.
bool describeSet(const StoredRecord &record, const UnpackContext &context, Json &out) {
    uint32_t version = context.contents.game.formatVersion;
    // The game's names and format version are installed only for the read. The previous state is
    // restored before any early return, because the read result is first kept in a bool.
    StoredStringState saved = storedStringState();
    storedStringState() = context.contents.containerNames;
    storedStringState().gameFormatVersion = int(version);
    RWopsPtr rw(SDL_RWFromConstMem(record.bytes.data(), int(record.bytes.size())));
    GuardedReadStream in(rw.get());
    StoredEventSet stored;
    // An empty record is never described, so it takes the raw path below.
    bool read = !record.bytes.empty() && readStoredEventSet(in, version, stored) && in.remaining() == 0;
    storedStringState() = saved;
    // The name must match because pack takes the record name from the JSON name.
    if (!read || stored.name != record.name) return false;

    EventSetDescription again{stored.name, stored.skipWhenOutOfView, stored.actions, stored.recordSize,
                              context.contents.containerNames.archiveFormatIndex};
    std::vector<uint8_t> rewritten;
    // The rewrite uses the container's archive format index, just as pack uses the build's. Any
    // difference in bytes falls back to the raw file.
    if (!writeEventSetRecord(again, version, rewritten) || rewritten != record.bytes) return false;

    out = {{"name", text(record.name)}};
    // Default values are omitted so that pack's field defaults restore them.
    if (stored.skipWhenOutOfView) out["skipWhenOutOfView"] = stored.skipWhenOutOfView;
    if (stored.recordSize != kActionRecordSize) out["recordSize"] = stored.recordSize;
    Json actions = Json::array();
    for (const ActionRecord &action : stored.actions) actions.push_back(actionToJson(action));
    out["actions"] = actions;
    return true;
}

}  // namespace

bool EventSetsSection::pack(PackContext &context) const {
    const Json sets = context.game.value("eventSets", Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < sets.size(); ++i) {
        std::string at = jsonPath("/eventSets", i);
        // A duplicate name in the list is rejected at that set's name path.
        if (!claimName(names, sets[i]["name"].get<std::string>(), at + "/name", context.error)) return false;
        // The name is filled in before packSet because packSet copies it into the description.
        GameFileRecord record{rtText(sets[i]["name"]), {}};
        if (!packSet(context, sets[i], at, record)) return false;
        context.build.game.eventSets.push_back(std::move(record));
    }
    return true;
}

bool EventSetsSection::unpack(UnpackContext &context) const {
    Json sets = Json::array();
    for (const StoredRecord &record : context.contents.eventSets) {
        Json item;
        if (describeSet(record, context, item)) {
            sets.push_back(item);
            continue;
        }
        item = {{"name", text(record.name)}};
        // A record with no bytes is kept as its name alone.
        if (!record.bytes.empty()) {
            std::string file = context.files.claim(std::string(kFolder) + "/" + fileNameFor(text(record.name)) + ".bin",
                                                   kFolder, ".bin");
            context.files.put(file, record.bytes);
            item["file"] = file;
        }
        sets.push_back(item);
    }
    // "eventSets" is set only when there is at least one set.
    if (!sets.empty()) context.game["eventSets"] = sets;
    return true;
}

}  // namespace tessary
