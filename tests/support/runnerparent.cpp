// A program that runs another one as a piped program and is then killed by
// a test, which checks that the piped program ended with it (see
// RunnerParentProgram in testsupport.h).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    platform::PipedProgram program;
    if (!program.Start(argv[2], std::vector<std::string>(argv + 3, argv + argc), 600000, 1 << 20)) return 1;
    // Written whole under a second name, so that the test never reads half an id.
    const std::string idFile = argv[1];
    std::ofstream(idFile + ".part") << program.ProcessId() << '\n';
    std::rename((idFile + ".part").c_str(), idFile.c_str());
    while (program.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}
