#include "project/project_error.h"

namespace tessary {

std::string ProjectError::text() const {
    // Appended piece by piece: GCC 12 warns falsely about "literal" + string in optimised builds.
    std::string out = file;
    if (where.rfind("line ", 0) == 0)
        out.append(":").append(where, 5);
    else if (!where.empty())
        out.append(": ").append(where);
    return out.append(": ").append(message);
}

}  // namespace tessary
