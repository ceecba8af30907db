// Starts a program of the product as a process of its own that outlives this one.
#pragma once

#include "core/program_starter.h"

namespace symptora {

class DetachedProgramStarter final : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QString& workingFolder) override;
};

} // namespace symptora
