/*
 * Translates "globalCode" between game.json and the game file. Pack rejects duplicate names, takes
 * each item's text from a file or inline, and appends to globalCode and globalCodeFiles in step so
 * their indices match. Unpack writes each text to a .c file under scripts/ and lists the item by
 * name and file.
 */
#include "project/global_code_section.h"

#include <cctype>

#include "project/json_values.h"

namespace tessary {

std::string fileNameFor(const std::string &name) {
    std::string out;
    // Each byte that is not alphanumeric, '_' or '-' becomes '_', including each byte of a
    // multibyte UTF-8 character. For example, "my code" gives "my_code".
    for (unsigned char c : name) out += std::isalnum(c) || c == '_' || c == '-' ? char(c) : '_';
    // An empty result or one that starts with '-' gets the "item" prefix: "-x" gives "item-x" and
    // "" gives "item".
    return out.empty() || out.front() == '-' ? "item" + out : out;
}

bool GlobalCodeSection::pack(PackContext &context) const {
    const Json list = context.game.value("globalCode", Json::array());
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &item = list[i];
        if (!claimName(names, item["name"].get<std::string>(), jsonPath("/globalCode", i, "name"), context.error))
            return false;
        GlobalCodeItem code{rtText(item["name"]), RtString()};
        std::string file;
        if (item.contains("file")) {
            file = item["file"].get<std::string>();
            std::vector<uint8_t> bytes;
            if (!context.folder.read(file, jsonPath("/globalCode", i, "file"), bytes, context.error)) return false;
            code.text = RtString(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
        } else {
            code.text = rtText(item["text"]);
        }
        context.build.game.globalCode.push_back(std::move(code));
        // The empty string is pushed for inline text too, so that globalCodeFiles[i] always
        // describes globalCode[i].
        context.build.globalCodeFiles.push_back(file);
    }
    return true;
}

bool GlobalCodeSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const GlobalCodeItem &item : context.contents.game.globalCode) {
        std::string name = text(item.name);
        std::string file = context.files.claim("scripts/" + fileNameFor(name) + ".c", "scripts", ".c");
        context.files.put(file, item.text.str());
        list.push_back({{"name", name}, {"file", file}});
    }
    context.game["globalCode"] = list;
    return true;
}

}  // namespace tessary
