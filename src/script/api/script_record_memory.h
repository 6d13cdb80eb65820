#pragma once
// Actor records in script memory: scripts address them, and they never move while an actor lives.

#include "game/script_actor_record.h"
#include "script/api/script_bindings.h"

namespace tessary {

class ScriptRecordMemory final : public ActorRecordMemory {
public:
    explicit ScriptRecordMemory(ScriptBindings &bindings) : bindings_(bindings) {}
    uint32_t recordSize() const override { return bindings_.recordSize(); }
    ActorRecordBlock allocate() override;
    void release(const ActorRecordBlock &block) override;

private:
    ScriptBindings &bindings_;
};

}  // namespace tessary
