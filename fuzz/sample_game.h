#pragma once
// Sample games made by the writers, shared by the seed corpus and the targets that need a whole
// game around their input (a project folder's files, a container to unpack).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/action_record.h"
#include "authoring/archive_writer.h"
#include "authoring/font_encoder.h"
#include "authoring/game_file_writer.h"
#include "authoring/sprite_encoder.h"
#include "data/decompress.h"

namespace tessary::fuzz {

struct ArchiveSample {
    std::string label;
    std::string version;
    DecompressMethod method;
    int gameVersion;  // the game format version its entries load under
    bool deferred;
};

// One sample per archive version and block method.
const std::vector<ArchiveSample> &archiveSamples();

std::vector<uint8_t> bytesOf(const std::string &text);
// A small picture with opaque, half-transparent and empty runs, so every segment kind is written.
RgbaImage samplePicture(int32_t width, int32_t height, uint8_t tint);
// Actions of several kinds answering several events, with texts in their name fields.
std::vector<ActionRecord> sampleActions();
// A font of a few glyphs, one of them without visible pixels.
FontSource sampleFont();

ArchiveWriter sampleArchive(const ArchiveSample &sample);
GameFileDescription sampleGame(uint32_t version, int archiveFormatIndex = 0);
// `packable` leaves out what the game file may hold but a project folder refuses.
std::vector<uint8_t> sampleContainer(const ArchiveSample &sample, bool withProgram, bool packable = false);

// The project folder `tessary-tool unpack` makes of the newest sample container, written below
// `folder`; false when the player's readers or the unpacker refuse it.
[[nodiscard]] bool writeSampleProject(const std::filesystem::path &folder, std::string &reason);

}  // namespace tessary::fuzz
