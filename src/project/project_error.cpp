#include "project/project_error.h"

namespace tessary {

std::string ProjectError::text() const {
    std::string out = file;
    if (where.rfind("line ", 0) == 0)
        out += ":" + where.substr(5);
    else if (!where.empty())
        out += ": " + where;
    return out + ": " + message;
}

}  // namespace tessary
