#pragma once
// "records": stored paths, scripts and actors kept as their bytes under records/, so that every
// game unpacks and packs again whole: the records that their own sections ("paths", "scripts",
// "actors") cannot write back byte for byte, a damaged record or one made by another tool.

#include "project/project_section.h"

namespace tessary {

class RecordsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
