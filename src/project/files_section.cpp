/*
 * Maps the build's embedded files to and from the game.json "files" list. Pack reads each file
 * from the project, under files/ unless "file" names another path. A file marked "sound" is
 * embedded as a sound packed with the build's block method. Unpack stores each file under its
 * default path or a claimed alternative. When a file's bytes unpack as a packed block, it is
 * marked "sound" and the unpacked bytes are stored instead.
 */
#include "project/files_section.h"

#include <algorithm>

#include "authoring/container_writer.h"
#include "data/stream.h"
#include "project/json_values.h"

namespace tessary {

namespace {


// A stored file is a sound when it is a packed block that unpacks: its header sizes match what
// follows and a compressed body expands to the raw size.
bool unpackSound(const std::vector<uint8_t> &stored, DecompressMethod method, std::vector<uint8_t> &raw) {
    // The layout is an 8-byte header (raw size, stored size) followed by the body. For example,
    // raw 100 and stored 40 needs exactly 48 bytes and expands 40 bytes to 100. When the two sizes
    // are equal, the body is copied as it is. A raw size above kMaxExpandedBlock is refused before
    // resize.
    if (stored.size() < 8) return false;
    uint32_t rawSize = u32At(stored.data()), storedSize = u32At(stored.data() + 4);
    if (storedSize != stored.size() - 8 || storedSize > rawSize || rawSize > kMaxExpandedBlock) return false;
    if (storedSize == rawSize) {
        raw.assign(stored.begin() + 8, stored.end());
        return true;
    }
    raw.resize(rawSize);
    return decompressBlockWith(method, stored.data() + 8, storedSize, raw.data(), rawSize);
}

}  // namespace

std::string defaultProjectFile(const std::string &name) {
    std::string path = name;
    // Backslashes become slashes, so "music\theme.ogg" gives "files/music/theme.ogg".
    std::replace(path.begin(), path.end(), '\\', '/');
    return "files/" + path;
}

bool FilesSection::pack(PackContext &context) const {
    const Json list = context.game.value("files", Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &f = list[i];
        std::string name = f["name"].get<std::string>();
        if (!claimName(names, name, jsonPath("/files", i, "name"), context.error)) return false;
        std::string file = field<std::string>(f, "file", defaultProjectFile(name));
        std::vector<uint8_t> bytes;
        // The error points at "file" when one is given; otherwise it points at "name", which
        // produced the default path.
        if (!context.folder.read(file, jsonPath("/files", i, f.contains("file") ? "file" : "name"), bytes,
                                 context.error))
            return false;
        context.build.files.push_back(field<bool>(f, "sound", false)
                                          ? embeddedSound(rtText(name), bytes, context.build.blockMethod())
                                          : embeddedFile(rtText(name), bytes));
    }
    return true;
}

bool FilesSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    DecompressMethod method = decompressMethodForVersion(int(context.contents.game.formatVersion));
    for (const EmbeddedFileContents &f : context.contents.files) {
        std::string name = text(f.name);
        std::vector<uint8_t> raw;
        bool sound = unpackSound(f.bytes, method, raw);
        std::string preferred = defaultProjectFile(name);
        // An extension exists only when the last dot comes after the last slash, so
        // "files/a.b/readme" has none.
        size_t dot = preferred.rfind('.');
        std::string extension =
            dot != std::string::npos && preferred.find('/', dot) == std::string::npos ? preferred.substr(dot) : "";
        std::string file = context.files.claim(preferred, "files", extension);
        context.files.put(file, sound ? raw : f.bytes);
        Json item = {{"name", name}};
        // "file" is written only when claim chose another path; otherwise pack's default path
        // finds the file.
        if (file != preferred) item["file"] = file;
        if (sound) item["sound"] = true;
        list.push_back(item);
    }
    // "files" is always written, even when the list is empty.
    context.game["files"] = list;
    return true;
}

}  // namespace tessary
