/*
 * Gives the C library's native functions checked access to script memory, sending the VM's fault
 * text and stopping the run on refusal.
 */
#include "script/library/c_library_access.h"

#include "script/vm/access_fault.h"

namespace tessary {

void ScriptLibraryAccess::reportBeyond() const { call_.message("Access beyond array\n"); }

unsigned char *ScriptLibraryAccess::checked(const SafePointer &p, uint64_t length, const char *access) const {
    // Lengths above 32 bits are refused before the narrowing cast, which would otherwise wrap.
    if (length <= 0xFFFFFFFFu && accessAllowed(p.address, p.lower, p.upper, length, memory_.committedEnd()))
        if (void *bytes = memory_.at(p.address, uint32_t(length))) return static_cast<unsigned char *>(bytes);
    call_.message(accessFaultText(p.address, p.lower, p.upper, length, access));
    call_.stopRun();
    return nullptr;
}

}  // namespace tessary
