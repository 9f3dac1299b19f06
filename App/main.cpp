/*
 * Turns the command line into options and runs the game with them; bad arguments print the usage
 * to stderr and exit with 2, while help exits with 0.
 */
#include "App/RunOptions.h"
#include "App/Runner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    RunOptions options;
    std::string error;
    if (!ParseRunOptions(args, options, error)) {
        std::cerr << "shipwreck: " << error << "\n" << RunUsage();
        return 2;
    }
    if (options.help) {
        std::cout << RunUsage();
        return 0;
    }
    return RunGame(options, std::cout, std::cerr);
}
