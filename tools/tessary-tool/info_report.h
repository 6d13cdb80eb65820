#pragma once
// The whole of `tessary-tool info`: the JSON description on `out`, or one line on `err`.

#include <ostream>
#include <string>

namespace tessary::tool {

// 0 when described, 1 for a file that cannot be read or described; it never throws.
int writeInfoReport(const std::string &path, std::ostream &out, std::ostream &err);

}  // namespace tessary::tool
