// orv-sim: runs a case without a window from a JSON script and prints the
// snapshots, the final state, the saved-run record, the events and the log.
#include "common/json.h"
#include "tools/orv-sim/sim_script.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orv-sim SCRIPT.json   (or - to read the script from standard input)\n";
        return 2;
    }
    const std::string path = argv[1];
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "orv-sim: cannot read " << path << "\n";
            return 2;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    std::string parseError;
    const auto script = orv::parseJson(text, &parseError);
    if (!script) {
        std::cerr << "orv-sim: the script is not JSON: " << parseError << "\n";
        return 2;
    }
    std::string error;
    const auto output = orv::sim::runScript(*script, error);
    if (!output) {
        std::cerr << "orv-sim: " << error << "\n";
        return 2;
    }
    std::cout << orv::toJsonText(*output, 2) << "\n";
    return 0;
}
