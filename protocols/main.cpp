// ulvamir-protocols: ARQ protocols step by step, side by side, on one channel.
#include "ProtocolsProgram.h"

int main(int argc, char* argv[]) {
    return ProtocolsProgram::run(argc, argv);
}
