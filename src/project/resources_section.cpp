/*
 * Moves archive entries that no other section describes between the "resources" array and files
 * under resources/. Text and binary entries whose payload the writers rebuild byte for byte from
 * the parsed resource are stored as their plain content. When packing, they are rebuilt with
 * textDataPayload or binaryDataPayload. Any other entry is stored as its raw payload with its kind
 * number. Packing checks names against build.entryNames and appends to build.entries in the
 * array's order.
 */
#include "project/resources_section.h"

#include <SDL/SDL.h>

#include "data/data_resources.h"
#include "data/resource.h"
#include "data/resource_factory.h"
#include "project/global_code_section.h"
#include "project/json_values.h"

namespace tessary {

namespace {

struct Parsed {
    const char *type;
    std::unique_ptr<Resource> resource;
};

// The payload is read through an SDL memory stream with the text and binary readers; any other
// kind gives null, which makes the entry raw.
std::unique_ptr<Resource> parse(const ArchiveEntryContents &entry) {
    RWopsPtr stream(SDL_RWFromConstMem(entry.payload.data(), int(entry.payload.size())));
    ResourcePayload payload{entry.kind, uint32_t(entry.payload.size()), stream.get(), stream.get()};
    if (entry.kind == ResourceKindTextData) return readTextData(payload);
    if (entry.kind == ResourceKindBinaryData) return readBinaryData(payload);
    return nullptr;
}

// The payload the writers make for a parsed text or binary resource.
std::vector<uint8_t> payloadOf(const Resource &resource, const StoredStringState &names) {
    // The casts are needed only because asTextData and asBinaryData are not const. The caller
    // passes only a resource that parse returned, which is text or binary, so one of the two
    // applies.
    if (auto *textData = const_cast<Resource &>(resource).asTextData())
        return textDataPayload(resource.name, resource.id, textData->text, names);
    auto *binary = const_cast<Resource &>(resource).asBinaryData();
    return binaryDataPayload(resource.name, resource.id, binary->bytes, names);
}

}  // namespace

bool ResourcesSection::pack(PackContext &context) const {
    const Json list = context.game.value("resources", Json::array());
    GameBuild &build = context.build;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &r = list[i];
        std::string name = r["name"].get<std::string>();
        if (!claimName(build.entryNames, name, jsonPath("/resources", i, "name"), context.error)) return false;
        std::vector<uint8_t> bytes;
        if (!context.folder.read(r["file"].get<std::string>(), jsonPath("/resources", i, "file"), bytes, context.error))
            return false;
        std::string type = r["type"].get<std::string>();
        // "id" defaults to 0; unpack writes it only when it is not zero.
        uint32_t id = field<uint32_t>(r, "id", 0);
        ArchiveEntrySpec entry;
        entry.name = rtText(name);
        entry.compress = field<bool>(r, "compressed", false);
        entry.method = build.blockMethod();
        if (type == "text") {
            entry.kind = ResourceKindTextData;
            // The file's bytes become the text unchanged, with no newline conversion.
            entry.payload = textDataPayload(
                entry.name, id, RtString(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size())),
                build.containerNames());
        } else if (type == "binary") {
            entry.kind = ResourceKindBinaryData;
            entry.payload = binaryDataPayload(entry.name, id, bytes, build.containerNames());
        } else {
            // A raw entry keeps the stored payload byte for byte, under the kind number written at
            // unpack.
            entry.kind = r["kind"].get<uint32_t>();
            entry.payload = std::move(bytes);
        }
        build.entries.push_back(std::move(entry));
    }
    return true;
}

bool ResourcesSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const ArchiveEntryContents &entry : context.contents.entries) {
        // Sprites and fonts their own sections described are not repeated here.
        const char *describedIn = entry.kind == ResourceKindSprite ? "images"
                                  : entry.kind == ResourceKindFont ? "fonts"
                                                                   : nullptr;
        // The images and fonts sections come before this one in the section order, so their lists
        // are already in game.json. A sprite or font name they did not list falls through and is
        // kept here.
        if (describedIn && context.game.contains(describedIn) && context.game[describedIn].is_array()) {
            bool described = false;
            // Every listed name is compared, not just the first match.
            for (const Json &item : context.game[describedIn]) described |= item["name"] == text(entry.name);
            if (described) continue;
        }
        std::string name = text(entry.name);
        std::unique_ptr<Resource> parsed = parse(entry);
        // An entry counts as faithful only when re-encoding the parsed resource, with the
        // container's name state, gives the same name and exactly the stored payload. Only then
        // can pack rebuild the same bytes from the plain file; otherwise the payload is kept raw.
        bool faithful = parsed && parsed->name == entry.name &&
                        payloadOf(*parsed, context.contents.containerNames) == entry.payload;
        Json item = {{"name", name}};
        std::string base = "resources/" + fileNameFor(name);
        if (faithful && entry.kind == ResourceKindTextData) {
            item["type"] = "text";
            item["file"] = context.files.claim(base + ".txt", "resources", ".txt");
            context.files.put(item["file"].get<std::string>(), parsed->asTextData()->text.str());
        } else if (faithful) {
            item["type"] = "binary";
            item["file"] = context.files.claim(base + ".bin", "resources", ".bin");
            context.files.put(item["file"].get<std::string>(), parsed->asBinaryData()->bytes);
        } else {
            item["type"] = "raw";
            item["kind"] = entry.kind;
            item["file"] = context.files.claim(base + ".payload", "resources", ".payload");
            context.files.put(item["file"].get<std::string>(), entry.payload);
        }
        // An id of 0 is left out because pack reads its absence as 0.
        if (faithful && parsed->id != 0) item["id"] = parsed->id;
        // "compressed" is written only when true, matching pack's default of false.
        if (entry.compressed) item["compressed"] = true;
        list.push_back(item);
    }
    // "resources" is always written, even as an empty array.
    context.game["resources"] = list;
    return true;
}

}  // namespace tessary
