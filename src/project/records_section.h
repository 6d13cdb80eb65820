#pragma once
// "records": stored paths, scripts and actors kept as their bytes under records/, so
// that every game unpacks and packs again whole. Each kind moves out of here into its own section
// once the project format describes it field by field.

#include "project/project_section.h"

namespace tessary {

class RecordsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
