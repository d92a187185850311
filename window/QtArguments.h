// The options QApplication takes out of a command line itself, left out for a program's parser.
#pragma once

#include <vector>

// Qt reads "--style" as "-style" too; a value follows some of them, as the next word or after
// '='. A program checks its own options before Qt starts, so it hands its parser the words
// without Qt's.
class QtArguments {
public:
    // The arguments without Qt's own options (argv[0] kept); platform tells whether
    // "-platform" was among them.
    static std::vector<const char*> withoutQtOptions(int argc, char** argv, bool& platform);
};
