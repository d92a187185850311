// The options QApplication takes out of a command line itself, left out for a program's parser.
#include "QtArguments.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// The options QApplication takes out of the command line itself, and whether a value follows.
// Qt reads "--style" as "-style" too.
struct QtOption {
    // The bare name, without dashes, that is compared against a word's name exactly.
    const char* name;
    // Whether the option takes a value, either after '=' or as the next word.
    bool value;
};
constexpr QtOption kQtOptions[] = {{"platform", true},
                                   {"platformpluginpath", true},
                                   {"platformtheme", true},
                                   {"plugin", true},
                                   {"qwindowgeometry", true},
                                   {"qwindowicon", true},
                                   {"qwindowtitle", true},
                                   {"session", true},
                                   {"style", true},
                                   {"stylesheet", true},
                                   {"display", true},
                                   {"geometry", true},
                                   {"reverse", false},
                                   {"widgetcount", false},
                                   {"nograb", false},
                                   {"dograb", false},
                                   {"sync", false}};

} // namespace

// A word longer than two characters that starts with '-' loses one or two leading dashes. Any
// other word, such as "-x", "--" or a plain argument, gets an empty name and is kept. The name is
// the part before '='. For example, "--style=fusion" drops only itself, "-style fusion" drops both
// words, "-reverse" drops only itself, and "-platformx" is kept because it matches no name
// exactly.
std::vector<const char*> QtArguments::withoutQtOptions(int argc, char** argv, bool& platform) {
    std::vector<const char*> ours{argv[0]};
    platform = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        if (word.size() > 2 && word[0] == '-')
            word.remove_prefix(word[1] == '-' ? 2 : 1);
        else
            word = {};
        const std::string_view name = word.substr(0, word.find('='));
        const auto qt = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                     [&](const QtOption& o) { return name == o.name; });
        if (qt == std::end(kQtOptions) || name.empty()) {
            ours.push_back(argv[i]);
            continue;
        }
        platform = platform || name == "platform";
        // A valued option written without '=' also consumes the next word. If it is the last word,
        // nothing more is skipped.
        if (qt->value && word.find('=') == std::string_view::npos && i + 1 < argc)
            ++i; // its value
    }
    return ours;
}
