// The whole program ulvamir-protocols: command line, application object, window, export.
#pragma once

#include <functional>

class ProtocolsWindow;

class ProtocolsProgram {
public:
    // Runs the program and returns its exit status. started, when given, is called once the
    // window is shown (the tests and the benchmark drive the window through it).
    static int run(int argc, char** argv,
                   const std::function<void(ProtocolsWindow&)>& started = {});
};
