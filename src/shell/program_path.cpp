/*
 * Splits a program path into a name and a directory. Relative directories are then joined to the
 * start directory.
 */
#include "shell/program_path.h"

namespace tessary {

void splitProgramPath(const RtString &path, RtString &name, RtString &directory, const RtString &gameDirectory) {
    // A backslash wins over a slash, so "a/b\c" splits at the backslash.
    int32_t separator = path.findLast('\\');
    if (separator == RtString::npos) separator = path.findLast('/');
    name = separator == RtString::npos ? path : path.substring(separator + 1);

    // Any path whose first four characters are "data", "database" included, maps to the data
    // folder.
    if (path.substring(0, 4) == "data") {
        directory = gameDirectory.empty() ? RtString("data") : gameDirectory + "\\" + "data";
    } else if (separator == RtString::npos || separator == 0) {
        directory = RtString();
    } else {
        directory = path.substring(0, separator);
    }
}

RtString anchorProgramDirectory(const RtString &directory, const RtString &startDirectory) {
    if (directory.empty()) return startDirectory;
    const char *text = directory.c_str();
    // A drive form such as "C:x" also counts as absolute.
    bool absolute = text[0] == '/' || text[0] == '\\' || (directory.length() > 1 && text[1] == ':');
    if (absolute || startDirectory.empty()) return directory;
    return startDirectory + "/" + directory;
}

}  // namespace tessary
