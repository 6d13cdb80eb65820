/*
 * Converts the project JSON's timers list into the build's timer records and back. pack walks
 * context.game["timers"], passing claimName the names seen so far and stopping with false when it
 * refuses one, and appends one TimerRecord per entry to context.build. unpack rebuilds the list
 * from context.contents, leaving out the fields that equal pack's defaults.
 */
#include "project/timers_section.h"

#include "project/json_values.h"

namespace tessary {

// A repeat count of "forever" is written as the word; any other count as the number.
bool TimersSection::pack(PackContext &context) const {
    const Json list = context.game.value("timers", Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &t = list[i];
        if (!claimName(names, t["name"].get<std::string>(), jsonPath("/timers", i, "name"), context.error))
            return false;
        TimerRecord record;
        record.name = rtText(t["name"]);
        record.firstInterval = t["interval"].get<int32_t>();
        record.secondInterval = field<int32_t>(t, "secondInterval", 0);
        const Json repeat = t.value("repeat", Json("forever"));
        // Any string, not only "forever", becomes kTimerRepeatForever, and a missing key defaults
        // to the word.
        record.repeatCount = repeat.is_string() ? kTimerRepeatForever : repeat.get<int32_t>();
        record.type = field<uint8_t>(t, "type", 0);
        context.build.game.timers.push_back(std::move(record));
    }
    return true;
}

bool TimersSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const TimerRecord &t : context.contents.game.timers) {
        Json item = {{"name", text(t.name)}, {"interval", t.firstInterval}};
        // Zero is the default pack fills in for secondInterval and type, so omitting them still
        // round-trips.
        if (t.secondInterval != 0) item["secondInterval"] = t.secondInterval;
        item["repeat"] = t.repeatCount == kTimerRepeatForever ? Json("forever") : Json(t.repeatCount);
        if (t.type != 0) item["type"] = t.type;
        list.push_back(item);
    }
    context.game["timers"] = list;
    return true;
}

}  // namespace tessary
