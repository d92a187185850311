// ulvamir-series: runs a series of experiment-mode runs and prints statistics beside theory.
#include "SeriesCommand.h"

int main(int argc, char** argv) {
    return SeriesCommand::run(argc, argv);
}
