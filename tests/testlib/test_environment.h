// The environment every test program runs in, for a test program with a main of its own.
#pragma once

namespace symptora::test {

// Pins locale, platform, style and hash seed, makes the application and runs every test.
int runTests(int argc, char** argv);

} // namespace symptora::test
