// Shared test entry point: see test_environment.h.
#include "testlib/test_environment.h"

int main(int argc, char** argv) {
    return symptora::test::runTests(argc, argv);
}
