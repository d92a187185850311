// ulvamir-lab: the lab window for series of runs, measured beside theory.
#include "LabProgram.h"

int main(int argc, char* argv[]) {
    return LabProgram::run(argc, argv);
}
