#include "shell/program_path.h"

namespace tessary {

void splitProgramPath(const RtString &path, RtString &name, RtString &directory, const RtString &gameDirectory) {
    int32_t separator = path.findLast('\\');
    if (separator == RtString::npos) separator = path.findLast('/');
    name = separator == RtString::npos ? path : path.substring(separator + 1);

    if (path.substring(0, 4) == "data") {
        directory = gameDirectory.empty() ? RtString("data") : gameDirectory + "\\" + "data";
    } else if (separator == RtString::npos || separator == 0) {
        directory = RtString();
    } else {
        directory = path.substring(0, separator);
    }
}

}  // namespace tessary
