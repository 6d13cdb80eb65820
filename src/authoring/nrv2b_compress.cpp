#include "authoring/nrv2b_compress.h"

#include <ucl/ucl.h>

namespace tessary {

std::vector<uint8_t> compressNrv2b(std::span<const uint8_t> raw) {
    static const bool ready = ucl_init() == UCL_E_OK;
    if (!ready || raw.empty()) return {};
    // Incompressible input may grow by an eighth plus a little.
    std::vector<uint8_t> out(raw.size() + raw.size() / 8 + 256);
    ucl_uint produced = ucl_uint(out.size());
    int rc =
        ucl_nrv2b_99_compress(raw.data(), ucl_uint(raw.size()), out.data(), &produced, nullptr, 10, nullptr, nullptr);
    if (rc != UCL_E_OK) return {};
    out.resize(produced);
    return out;
}

}  // namespace tessary
