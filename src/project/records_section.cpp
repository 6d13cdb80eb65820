#include "project/records_section.h"

#include "project/actors_section.h"
#include "project/global_code_section.h"
#include "project/json_values.h"

namespace tessary {

namespace {

struct RecordKind {
    const char *key;
    std::vector<GameFileRecord> GameFileDescription::*build;
    std::vector<StoredRecord> GameContents::*contents;
};

const RecordKind kKinds[] = {
    {"paths", &GameFileDescription::paths, &GameContents::paths},
    {"scripts", &GameFileDescription::scripts, &GameContents::scripts},
    {"actors", &GameFileDescription::actors, &GameContents::actors},
};

}  // namespace

bool RecordsSection::pack(PackContext &context) const {
    const Json records = context.game.value("records", Json::object());
    for (const RecordKind &kind : kKinds) {
        const Json list = records.value(kind.key, Json::array());
        std::set<std::string> names;
        std::string at = std::string("/records/") + kind.key;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json &record = list[i];
            if (!claimName(names, record["name"].get<std::string>(), jsonPath(at, i, "name"), context.error))
                return false;
            GameFileRecord out{rtText(record["name"]), {}};
            if (record.contains("file") && !context.folder.read(record["file"].get<std::string>(),
                                                                jsonPath(at, i, "file"), out.bytes, context.error))
                return false;
            (context.build.game.*kind.build).push_back(std::move(out));
        }
    }
    return true;
}

bool RecordsSection::unpack(UnpackContext &context) const {
    Json records = Json::object();
    for (const RecordKind &kind : kKinds) {
        Json list = Json::array();
        for (const StoredRecord &record : context.contents.*kind.contents) {
            // Actors that "actors" describes field by field are not kept as bytes too.
            if (kind.contents == &GameContents::actors && describedActor(record, context.contents)) continue;
            Json item = {{"name", text(record.name)}};
            if (!record.bytes.empty()) {
                std::string folder = std::string("records/") + kind.key;
                std::string file =
                    context.files.claim(folder + "/" + fileNameFor(text(record.name)) + ".bin", folder, ".bin");
                context.files.put(file, record.bytes);
                item["file"] = file;
            }
            list.push_back(item);
        }
        if (!list.empty()) records[kind.key] = list;
    }
    if (!records.empty()) context.game["records"] = records;
    return true;
}

}  // namespace tessary
