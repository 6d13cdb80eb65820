/*
 * Reads and writes game.json "format": the format version, the writer version, the archive version
 * and three archive header values. Pack fills in defaults for the newest format and rejects any
 * archive version whose format index is below 2. Unpack writes only the values that differ from
 * those defaults.
 */
#include "project/format_section.h"

#include "data/resource_archive.h"
#include "project/json_values.h"

namespace tessary {

bool FormatSection::pack(PackContext &context) const {
    const Json format = context.game.value("format", Json::object());
    GameBuild &build = context.build;
    build.game.formatVersion = field<uint32_t>(format, "version", game_format::kNewest);
    build.game.writerVersion = field<uint32_t>(format, "writerVersion", game_format::kNewestWriter);
    // The archive version defaults from the format version, so setting "version" alone gives a
    // matching archive.
    build.archiveVersion =
        field<std::string>(format, "archiveVersion", archiveVersionForFormat(build.game.formatVersion));
    if (auto header = format.find("archiveHeader"); header != format.end())
        for (size_t i = 0; i < 3; ++i) build.archiveHeader[i] = (*header)[i].get<uint32_t>();
    build.game.archiveFormatIndex = archiveVersionRule(RtString(build.archiveVersion.c_str())).formatIndex;
    if (build.game.archiveFormatIndex < 2)
        return context.error.set("game.json", "/format/archiveVersion",
                                 "an archive version from \"2.1.2\" to \"2.1.5\" (older archives store no pixels)");
    return true;
}

bool FormatSection::unpack(UnpackContext &context) const {
    const GameContents &in = context.contents;
    Json format = {{"version", in.game.formatVersion}};
    // The writer version is omitted when it equals pack's default.
    if (in.game.writerVersion != game_format::kNewestWriter) format["writerVersion"] = in.game.writerVersion;
    if (in.archiveVersion != archiveVersionForFormat(in.game.formatVersion))
        format["archiveVersion"] = in.archiveVersion;
    // The header is omitted when all three values are zero; pack then leaves the build's values as
    // they are.
    if (in.archiveHeader[0] || in.archiveHeader[1] || in.archiveHeader[2])
        format["archiveHeader"] = {in.archiveHeader[0], in.archiveHeader[1], in.archiveHeader[2]};
    context.game["format"] = format;
    return true;
}

}  // namespace tessary
