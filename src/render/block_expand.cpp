/*
 * Expands an NRV2B block through UCL's bounds-checked decompressor, initialising the library once
 * per process; if that initialisation fails, every later call fails.
 */
#include "render/block_expand.h"

#include <ucl/ucl.h>

namespace tessary {

bool expandBlock(const uint8_t *stored, uint32_t storedSize, uint8_t *out, uint32_t size) {
    static const bool ready = ucl_init() == UCL_E_OK;
    if (!ready) return false;
    ucl_uint produced = size;
    int rc = ucl_nrv2b_decompress_safe_8(stored, storedSize, out, &produced, nullptr);
    return rc == UCL_E_OK && produced == size;
}

}  // namespace tessary
