/*
 * Host-heap storage for actor records, and a bounded text copy into their fixed char fields.
 */
#include "game/script_actor_record.h"

#include <cstring>
#include <new>

namespace tessary {

void copyToField(char *field, size_t fieldSize, const char *text) {
    if (fieldSize == 0) return;
    size_t length = text ? std::strlen(text) : 0;
    if (length >= fieldSize) length = fieldSize - 1;
    if (length > 0) std::memcpy(field, text, length);
    field[length] = 0;
}

ActorRecordBlock HeapActorRecordMemory::allocate() {
    // nothrow turns exhaustion into a null record, as allocate promises; address 0 marks a block
    // outside script memory.
    auto *record = new (std::nothrow) ScriptActorRecord{};
    return ActorRecordBlock{record, 0};
}

void HeapActorRecordMemory::release(const ActorRecordBlock &block) { delete block.record; }

}  // namespace tessary
