// A small knowledge base for the tests of the sign and exam entry: five pathologies, their
// signs and exams, one sign of men only and one of children only.
#pragma once

namespace symptora {
class KbConnection;
}

namespace symptora::test {

void fillEntryKb(KbConnection& connection);

} // namespace symptora::test
