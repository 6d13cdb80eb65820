/*
 * Moves activation regions between game.json's "regions" array and the game file's region records,
 * field for field in both directions.
 */
#include "project/regions_section.h"

#include "project/json_values.h"

namespace tessary {

bool RegionsSection::pack(PackContext &context) const {
    for (const Json &r : context.game.value("regions", Json::array())) {
        RegionRecord record;
        record.x = r["x"].get<int32_t>();
        record.y = r["y"].get<int32_t>();
        record.width = r["width"].get<int32_t>();
        record.height = r["height"].get<int32_t>();
        // "current" is optional and false when absent; unpack writes it only when true, so a round
        // trip gives the same JSON.
        record.current = field<bool>(r, "current", false);
        for (const Json &key : r.value("actors", Json::array())) record.memberKeys.push_back(rtText(key));
        context.build.game.regions.push_back(std::move(record));
    }
    return true;
}

bool RegionsSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const RegionRecord &r : context.contents.game.regions) {
        Json keys = Json::array();
        for (const RtString &key : r.memberKeys) keys.push_back(text(key));
        Json item = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
        if (r.current) item["current"] = true;
        // "actors" is always written, even as an empty array.
        item["actors"] = keys;
        list.push_back(item);
    }
    context.game["regions"] = list;
    return true;
}

}  // namespace tessary
