/*
 * Drives packing. game.json is read once as text and parsed twice: as a plain document for the
 * schema check, and as an ordered one for the sections. Each section, in projectSections() order,
 * then fills the GameBuild, and global code is checked last. containerBytes turns a finished build
 * into the container's bytes, and writeFileAtomically puts them on disk through a temporary file.
 * Every failure stops at the first error and leaves its description in ProjectError.
 */
#include "project/project_pack.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "project/schema_check.h"
#include "project/script_check.h"

namespace tessary {

namespace {

// The text of game.json as both a plain document (for the schema) and an ordered one (for sections).
bool parseGameJson(const std::filesystem::path &folder, nlohmann::json &plain, Json &ordered, ProjectError &error) {
    std::ifstream in(folder / "game.json", std::ios::binary);
    if (!in) return error.set("game.json", "", "a readable file in " + folder.string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Parsing with exceptions turned off gives a discarded value on bad text instead of throwing.
    plain = nlohmann::json::parse(text, nullptr, false);
    if (plain.is_discarded()) {
        // Find where the text stops being JSON, for the message.
        size_t line = 1, column = 1, at = 0;
        // This SAX handler accepts every event and only records the position the parser reports at
        // its first error; returning false there stops the parse.
        struct Finder : nlohmann::json_sax<nlohmann::json> {
            size_t position = 0;
            bool null() override { return true; }
            bool boolean(bool) override { return true; }
            bool number_integer(number_integer_t) override { return true; }
            bool number_unsigned(number_unsigned_t) override { return true; }
            bool number_float(number_float_t, const string_t &) override { return true; }
            bool string(string_t &) override { return true; }
            bool binary(binary_t &) override { return true; }
            bool start_object(std::size_t) override { return true; }
            bool key(string_t &) override { return true; }
            bool end_object() override { return true; }
            bool start_array(std::size_t) override { return true; }
            bool end_array() override { return true; }
            bool parse_error(std::size_t p, const std::string &, const nlohmann::detail::exception &) override {
                position = p;
                return false;
            }
        } finder;
        nlohmann::json::sax_parse(text, &finder);
        // The parser counts the characters it read, the offending one included.
        size_t offending = finder.position > 0 ? std::min(finder.position - 1, text.size()) : 0;
        // Lines and columns both count from 1, and a newline starts the next line at column 1.
        for (; at < offending; ++at) {
            if (text[at] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The "line N" form lets ProjectError::text print the error as game.json:N.
        return error.set("game.json", "line " + std::to_string(line),
                         "valid JSON (the text stops being JSON at column " + std::to_string(column) + ")");
    }
    // The same text already parsed as plain JSON, so this second parse is not checked.
    ordered = Json::parse(text, nullptr, false);
    return true;
}

}  // namespace

bool buildProject(const std::filesystem::path &folder, const PackOptions &options, GameBuild &build,
                  std::vector<std::string> &notes, ProjectError &error) {
    nlohmann::json plain;
    Json game;
    // The schema check runs on the plain document before any section reads the ordered one, so the
    // sections can rely on the fields the schema requires.
    if (!parseGameJson(folder, plain, game, error) || !checkAgainstSchema(plain, error)) return false;
    if (options.formatVersion) {
        // Dropping archiveVersion leaves the sections to use the archive version that matches the
        // requested game file version. `game` is a parsed copy, so the project's file is
        // untouched.
        game["format"]["version"] = *options.formatVersion;
        game["format"].erase("archiveVersion");
    }
    ProjectFolder projectFolder(folder);
    PackContext context{game, projectFolder, build, error, options.progress};
    // Sections run in the fixed list order; later ones, such as records, read names that earlier
    // ones put into the build.
    for (const ProjectSection *section : projectSections())
        if (!section->pack(context)) return false;
    // Global code is checked only after every section has added its scripts.
    return checkGlobalCode(build, notes, error, options.keepFailingScripts);
}

std::vector<uint8_t> containerBytes(const GameBuild &build, std::vector<uint8_t> programImage) {
    // The container joins the program image, an archive writer for the build's archive version,
    // the written game file, the build's files and its name state.
    ContainerDescription container{std::move(programImage), ArchiveWriter(RtString(build.archiveVersion.c_str())),
                                   writeGameFile(build.game), build.files, build.containerNames()};
    // The build's three archive header values are copied into the writer before any entry is
    // added.
    for (int i = 0; i < 3; ++i) container.archive.headerValues[i] = build.archiveHeader[i];
    for (const ArchiveEntrySpec &entry : build.entries) container.archive.add(entry);
    return writeContainer(container);
}

bool writeFileAtomically(const std::filesystem::path &path, const std::vector<uint8_t> &bytes, bool executable,
                         std::string &reason) {
    std::filesystem::path temporary = path;
    // The process id in the temporary name keeps two packs that run at once from sharing one
    // temporary file.
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing before the check makes a failed write show up while the stream is still open.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            reason = "cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    // Execute bits are added to the temporary file before the rename, so `path` never appears
    // without them.
    if (executable) {
        using std::filesystem::perms;
        std::filesystem::permissions(temporary, perms::owner_exec | perms::group_exec | perms::others_exec,
                                     std::filesystem::perm_options::add, ec);
    }
    // The rename runs only when setting the permissions succeeded.
    if (!ec) std::filesystem::rename(temporary, path, ec);
    // Any failure removes the temporary file, so nothing is left beside `path`.
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        reason = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace tessary
