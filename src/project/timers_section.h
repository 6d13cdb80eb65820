#pragma once
// "timers": named timers with their intervals, repeat count and kind.

#include "project/project_section.h"

namespace tessary {

class TimersSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
