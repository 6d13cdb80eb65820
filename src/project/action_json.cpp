/*
 * Converts a fixed-size action record to a game.json object and back, driven by field specs for
 * the event header, the common fields and the kind's parameters. Writing emits each non-empty
 * field, then rebuilds a record from that JSON with actionFromJson and stores each run of
 * differing bytes as a raw patch. Reading rejects unknown kinds, events and keys, range-checks
 * each named field through store, and applies raw patches last.
 */
#include "project/action_json.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "actors/action_fields.h"
#include "project/json_values.h"

namespace tessary {

namespace {

struct Limits {
    int64_t low;
    int64_t high;
};

// Text and f64 get {0, 0} because store handles them before reaching the integer path; frame lists
// use the u16 bounds for each frame.
Limits limitsOf(ActionFieldType type) {
    switch (type) {
    case ActionFieldType::u8: return {0, 255};
    case ActionFieldType::u16:
    case ActionFieldType::frameList: return {0, 65535};
    case ActionFieldType::i32: return {INT32_MIN, INT32_MAX};
    case ActionFieldType::u32: return {0, UINT32_MAX};
    default: return {0, 0};
    }
}

// A field counts as empty when its stored bits are all zero, and actionToJson then leaves it out.
bool isEmpty(const ActionRecord &a, const ActionFieldSpec &f) {
    switch (f.type) {
    case ActionFieldType::text:  // empty text: its first byte is the terminator
    case ActionFieldType::u8: return a.u8(f.offset) == 0;
    case ActionFieldType::u16: return a.u16(f.offset) == 0;
    case ActionFieldType::i32:
    case ActionFieldType::u32: return a.u32(f.offset) == 0;
    // All eight bytes must be zero, so a negative zero is not empty and is written.
    case ActionFieldType::f64: return a.u32(f.offset) == 0 && a.u32(uint16_t(f.offset + 4)) == 0;
    case ActionFieldType::frameList: return a.waitFrameCount() == 0;
    }
    return true;
}

// A frame list becomes an array of its first waitFrameCount frames.
Json valueOf(const ActionRecord &a, const ActionFieldSpec &f) {
    switch (f.type) {
    case ActionFieldType::text: return text(a.text(TextField{f.offset, f.width}));
    case ActionFieldType::u8: return a.u8(f.offset);
    case ActionFieldType::u16: return a.u16(f.offset);
    case ActionFieldType::i32: return a.i32(f.offset);
    case ActionFieldType::u32: return a.u32(f.offset);
    case ActionFieldType::f64: return a.f64(f.offset);
    case ActionFieldType::frameList: {
        Json frames = Json::array();
        for (uint8_t i = 0; i < a.waitFrameCount(); ++i) frames.push_back(a.waitFrame(i));
        return frames;
    }
    }
    return nullptr;
}

// Only integer JSON numbers within limits pass: 3.0 stored as a float fails, and for u8, 300 fails
// while 255 passes. An unsigned number cannot be below any low bound, so only the high bound is
// checked.
bool inRange(const Json &value, Limits limits) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t(limits.high);
    int64_t v = value.get<int64_t>();
    return v >= limits.low && v <= limits.high;
}

// Returns false with `error` set at `where`, naming what was expected.
bool store(const Json &value, const ActionFieldSpec &f, const std::string &where, ActionRecord &a,
           ProjectError &error) {
    switch (f.type) {
    case ActionFieldType::text: {
        if (!value.is_string()) return error.set("game.json", where, "a text");
        RtString stored = rtText(value);
        // The width includes the terminator: a field of width 33 takes at most 32 bytes.
        if (stored.length() >= int32_t(f.width))
            return error.set("game.json", where, "a text of at most " + std::to_string(f.width - 1) + " bytes");
        a.setText(TextField{f.offset, f.width}, stored);
        return true;
    }
    case ActionFieldType::f64:
        if (!value.is_number()) return error.set("game.json", where, "a number");
        a.setF64(f.offset, value.get<double>());
        return true;
    case ActionFieldType::frameList: {
        if (!value.is_array() || value.size() > f.width)
            return error.set("game.json", where, "a list of at most " + std::to_string(f.width) + " frame numbers");
        // The frame count is the byte two before the first frame; frame i goes at offset + 2i.
        a.setU8(uint16_t(f.offset - 2), uint8_t(value.size()));
        for (size_t i = 0; i < value.size(); ++i) {
            if (!inRange(value[i], limitsOf(f.type))) return error.set("game.json", where, "frame numbers 0 to 65535");
            a.setU16(uint16_t(f.offset + 2 * i), value[i].get<uint16_t>());
        }
        return true;
    }
    default: break;
    }
    // Integer types are range-checked once against limitsOf, then written at their own width.
    Limits limits = limitsOf(f.type);
    if (!inRange(value, limits))
        return error.set("game.json", where,
                         "a whole number from " + std::to_string(limits.low) + " to " + std::to_string(limits.high));
    switch (f.type) {
    case ActionFieldType::u8: a.setU8(f.offset, value.get<uint8_t>()); break;
    case ActionFieldType::u16: a.setU16(f.offset, value.get<uint16_t>()); break;
    case ActionFieldType::i32: a.setI32(f.offset, value.get<int32_t>()); break;
    // u32 values arrive within 0..UINT32_MAX, so reading them as int64 keeps 4000000000 intact
    // before the cast.
    default: a.setU32(f.offset, uint32_t(value.get<int64_t>())); break;
    }
    return true;
}

// Writes the named fields of `object` (the keys not in `skip`) into the record.
bool storeFields(const Json &object, std::span<const ActionFieldSpec> fields, const std::string &where, ActionRecord &a,
                 ProjectError &error) {
    for (const ActionFieldSpec &f : fields) {
        auto found = object.find(f.name);
        // Absent keys leave the field untouched; the first failing field stops the walk, with
        // where/name as its path.
        if (found != object.end() && !store(*found, f, where + "/" + f.name, a, error)) return false;
    }
    return true;
}

bool knows(std::span<const ActionFieldSpec> fields, const std::string &key) {
    for (const ActionFieldSpec &f : fields)
        if (key == f.name) return true;
    return false;
}

}  // namespace

// Event and action kind numbers without a name are written as numbers, which actionFromJson
// accepts.
Json actionToJson(const ActionRecord &action) {
    Json on = Json::object();
    const char *eventName = eventKindName(action.eventNumber());
    on["event"] = eventName ? Json(eventName) : Json(action.eventNumber());
    for (const ActionFieldSpec &f : eventHeaderFields(action.eventKind()))
        if (!isEmpty(action, f)) on[f.name] = valueOf(action, f);
    Json out = {{"on", on}};
    const char *kindName = actionKindName(action.kindNumber());
    out["action"] = kindName ? Json(kindName) : Json(action.kindNumber());
    for (auto part : {commonActionFields(action.kind()), actionParameterFields(action.kind())})
        for (const ActionFieldSpec &f : part) {
            // JSON has no infinities or NaN: such numbers travel as raw bytes.
            bool finite = f.type != ActionFieldType::f64 || std::isfinite(action.f64(f.offset));
            if (finite && !isEmpty(action, f)) out[f.name] = valueOf(action, f);
        }

    // Whatever the named fields do not give back goes as patches.
    ActionRecord rebuilt;
    ProjectError ignored;
    // When the named fields do not read back, every byte is compared against a default record
    // instead.
    if (!actionFromJson(out, "", rebuilt, ignored)) rebuilt = ActionRecord{};
    Json raw = Json::array();
    // Each maximal run of differing bytes becomes one patch: if bytes 10 through 13 differ, one
    // patch at offset 10 carries 4 bytes.
    for (size_t i = 0; i < kActionRecordSize;) {
        if (rebuilt.bytes[i] == action.bytes[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < kActionRecordSize && rebuilt.bytes[end] != action.bytes[end]) ++end;
        raw.push_back({{"offset", i}, {"bytes", hexOf(action.bytes.data() + i, end - i)}});
        i = end;
    }
    if (!raw.empty()) out["raw"] = raw;
    return out;
}

bool actionFromJson(const Json &object, const std::string &where, ActionRecord &out, ProjectError &error) {
    // Starts from a default record, so fields absent from the JSON keep their default bytes.
    out = ActionRecord{};
    const Json &kindValue = object["action"];
    int64_t kind = kindValue.is_string()           ? actionKindByName(kindValue.get<std::string>().c_str())
                   : kindValue.is_number_integer() ? kindValue.get<int64_t>()
                                                   : -1;
    // A name whose lookup is negative, a non-integer value, or a number outside 0..65535 fails
    // here.
    if (kind < 0 || kind > 65535) return error.set("game.json", where + "/action", "an action kind name or number");
    out.setU16(action_field::kind, uint16_t(kind));

    const Json &on = object["on"];
    const Json &eventValue = on["event"];
    int64_t event = eventValue.is_string()           ? eventKindByName(eventValue.get<std::string>().c_str())
                    : eventValue.is_number_integer() ? eventValue.get<int64_t>()
                                                     : -1;
    // Event names must be known; numbers need only fit in 32 bits, and any other JSON type fails
    // the range check.
    if (eventValue.is_string() && event < 0)
        return error.set("game.json", where + "/on/event", "an event name or number");
    if (!eventValue.is_string() && !inRange(eventValue, {INT32_MIN, INT32_MAX}))
        return error.set("game.json", where + "/on/event", "an event name or number");
    out.setI32(action_field::eventKind, int32_t(event));

    // The header fields depend on the event, so the keys of "on" can be checked only after the
    // event is known.
    std::span<const ActionFieldSpec> header = eventHeaderFields(EventKind(event));
    for (const auto &[key, value] : on.items())
        if (key != "event" && !knows(header, key))
            return error.set("game.json", where + "/on/" + key, "a field of this event");
    if (!storeFields(on, header, where + "/on", out, error)) return false;

    std::span<const ActionFieldSpec> common = commonActionFields(ActionKind(kind));
    std::span<const ActionFieldSpec> parameters = actionParameterFields(ActionKind(kind));
    // Every key must belong to a field; "on", "action" and "raw" are the structural keys.
    for (const auto &[key, value] : object.items())
        if (key != "on" && key != "action" && key != "raw" && !knows(common, key) && !knows(parameters, key))
            return error.set("game.json", where + "/" + key, "a field of this action kind");
    if (!storeFields(object, common, where, out, error) || !storeFields(object, parameters, where, out, error))
        return false;

    // Patches go last, so their bytes override whatever the named fields stored.
    auto raw = object.find("raw");
    if (raw == object.end()) return true;
    for (size_t i = 0; i < raw->size(); ++i) {
        const Json &patch = (*raw)[i];
        std::string at = jsonPath(where + "/raw", i);
        std::vector<uint8_t> bytes;
        size_t offset = patch["offset"].get<size_t>();
        if (!bytesOfHex(patch["bytes"].get<std::string>(), bytes))
            return error.set("game.json", at + "/bytes", "pairs of hexadecimal digits");
        // This form cannot overflow: for a record of 664 bytes, offset 660 with 5 bytes fails
        // because 5 > 664 - 660 = 4.
        if (offset > kActionRecordSize || bytes.size() > kActionRecordSize - offset)
            return error.set("game.json", at, "bytes inside the 664-byte action");
        std::copy(bytes.begin(), bytes.end(), out.bytes.begin() + ptrdiff_t(offset));
    }
    return true;
}

}  // namespace tessary
