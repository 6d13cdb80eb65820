#pragma once
// "resources": the archive's data entries: texts, binary data, and entries of other kinds kept as
// their payload bytes until the project format describes them.

#include "project/project_section.h"

namespace tessary {

class ResourcesSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
