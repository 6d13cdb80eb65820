/*
 * Allocates actor records as host blocks in script memory, sized by the bindings' record size, and
 * frees them by their script address; a failed allocation returns an empty block.
 */
#include "script/api/script_record_memory.h"

namespace tessary {

ActorRecordBlock ScriptRecordMemory::allocate() {
    uint32_t size = bindings_.recordSize();
    uint32_t address = bindings_.engine().allocateHostBlock(size);
    if (address == 0) return {};
    auto *record = static_cast<ScriptActorRecord *>(bindings_.engine().memory().at(address, size));
    return ActorRecordBlock{record, address};
}

void ScriptRecordMemory::release(const ActorRecordBlock &block) {
    if (block.scriptAddress) bindings_.engine().releaseHostBlock(block.scriptAddress);
}

}  // namespace tessary
