#pragma once
// Why a project could not be packed or a game not unpacked: the file, where in it, and what was
// expected. One failure is reported, the first one met.

#include <string>

namespace tessary {

struct ProjectError {
    std::string file;     // relative to the project folder, or the game's path
    std::string where;    // a JSON path ("/images/0/actions/1/name") or "line N"; may be empty
    std::string message;  // what was expected or what went wrong

    // "FILE: WHERE: MESSAGE", or "FILE:N: MESSAGE" for a line.
    std::string text() const;
    bool set(std::string inFile, std::string at, std::string what) {
        file = std::move(inFile);
        where = std::move(at);
        message = std::move(what);
        return false;
    }
};

}  // namespace tessary
