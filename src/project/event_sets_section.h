#pragma once
// "eventSets": the behaviour of each actor name. A set is written field by field (events and actions
// by name, every stored field named) when the writers give back its exact bytes; any other set is
// kept as its stored bytes in a file, so every game unpacks and packs again whole.

#include "project/project_section.h"

namespace tessary {

class EventSetsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
