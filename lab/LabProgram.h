// The whole program ulvamir-lab: command line, application object, window, exports.
#pragma once

#include <functional>

class LabWindow;

class LabProgram {
public:
    // Runs the program and returns its exit status. started, when given, is called once the
    // window is shown (the tests drive the window through it).
    static int run(int argc, char** argv, const std::function<void(LabWindow&)>& started = {});
};
