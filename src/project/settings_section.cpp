/*
 * Copies the game settings between game.json's "settings" object and the build's GameSettings.
 * pack passes the build's current value as the fallback for most keys, so a missing key leaves it
 * unchanged; unpack writes every field back under the same names and the same "audio" and "grid"
 * nesting.
 */
#include "project/settings_section.h"

#include "project/json_values.h"

namespace tessary {

bool SettingsSection::pack(PackContext &context) const {
    const Json s = context.game.value("settings", Json::object());
    GameSettings &out = context.build.game.settings;
    out.width = field<int>(s, "width", out.width);
    out.height = field<int>(s, "height", out.height);
    out.fullscreen = field<bool>(s, "fullscreen", out.fullscreen);
    out.frameRate = field<int>(s, "frameRate", out.frameRate);
    const Json audio = s.value("audio", Json::object());
    out.audioFrequency = field<int>(audio, "frequency", out.audioFrequency);
    out.stereo = field<bool>(audio, "stereo", out.stereo);
    out.mixingChannels = field<int>(audio, "channels", out.mixingChannels);
    out.showMouse = field<bool>(s, "showMouse", out.showMouse);
    out.suspendWhenInactive = field<bool>(s, "suspendWhenInactive", out.suspendWhenInactive);
    for (const Json &remap : s.value("keyRemaps", Json::array()))
        out.keyRemaps.emplace_back(remap["from"].get<uint16_t>(), remap["to"].get<uint16_t>());
    const Json grid = s.value("grid", Json::object());
    // gridFlags[0] is "show" and gridFlags[1] is "snap" on both sides.
    out.gridFlags[0] = field<bool>(grid, "show", out.gridFlags[0]);
    out.gridFlags[1] = field<bool>(grid, "snap", out.gridFlags[1]);
    out.gridWidth = field<int>(grid, "width", out.gridWidth);
    out.gridHeight = field<int>(grid, "height", out.gridHeight);
    if (auto colours = grid.find("colours"); colours != grid.end())
        for (size_t i = 0; i < 2; ++i) out.gridColors[i] = colourValue((*colours)[i].get<std::string>());
    // The fallback goes through colourText of the current colour, so a missing key turns the
    // current value into text and back.
    out.backgroundColor = colourValue(field<std::string>(s, "background", colourText(out.backgroundColor)));
    out.viewMargin = field<int32_t>(s, "viewMargin", out.viewMargin);
    out.reserved = field<uint8_t>(s, "reserved", out.reserved);
    // Unlike the rest, description, title and nextDepth ignore the build's values: missing keys
    // give empty text and depth 0.
    out.description = rtText(field<std::string>(s, "description", ""));
    out.title = rtText(field<std::string>(s, "title", ""));
    context.build.game.nextDepth = field<int32_t>(s, "nextDepth", 0);
    return true;
}

bool SettingsSection::unpack(UnpackContext &context) const {
    const GameSettings &s = context.contents.game.settings;
    Json remaps = Json::array();
    // Each remap pair becomes an object with "from" and "to", the form pack reads back.
    for (const auto &[from, to] : s.keyRemaps) remaps.push_back({{"from", from}, {"to", to}});
    context.game["settings"] = {
        {"width", s.width},
        {"height", s.height},
        {"fullscreen", s.fullscreen},
        {"frameRate", s.frameRate},
        {"audio", {{"frequency", s.audioFrequency}, {"stereo", s.stereo}, {"channels", s.mixingChannels}}},
        {"showMouse", s.showMouse},
        {"suspendWhenInactive", s.suspendWhenInactive},
        {"keyRemaps", remaps},
        {"grid",
         {{"show", s.gridFlags[0]},
          {"snap", s.gridFlags[1]},
          {"width", s.gridWidth},
          {"height", s.gridHeight},
          {"colours", {colourText(s.gridColors[0]), colourText(s.gridColors[1])}}}},
        {"background", colourText(s.backgroundColor)},
        {"viewMargin", s.viewMargin},
        {"reserved", s.reserved},
        {"description", text(s.description)},
        {"title", text(s.title)},
        {"nextDepth", context.contents.game.nextDepth},
    };
    return true;
}

}  // namespace tessary
