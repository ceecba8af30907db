// Starts another program of the product, detached from this one; tests record the request.
#pragma once

#include <QString>

namespace symptora {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts program without arguments in workingFolder and does not wait for it. Returns false
    // when it could not be started.
    virtual bool startDetached(const QString& program, const QString& workingFolder) = 0;
};

} // namespace symptora
