/*
 * Turns the command line into a RunOptions and holds the usage text that describes the same
 * switches. ParseRunOptions goes through the arguments once from left to right and stops at the
 * first bad one with a message; options that are not given keep their defaults.
 */
#include "App/RunOptions.h"

#include "Engine/Storage/Aes.h"

#include <charconv>
#include <cmath>

const char* RunUsage() {
    return "usage: shipwreck [--data-dir DIR] [--scene NAME] [--run FILE] [--seconds S] [--metrics-url URL]\n"
           "                 [--save-key KEY]\n"
           "  --data-dir DIR     folder for saves, options and preferences (default: ./shipwreck-data)\n"
           "  --scene NAME       start in this scene instead of the first of the scene list\n"
           "  --run FILE         play this run file instead of the bundled default run\n"
           "  --seconds S        stop after S seconds of play (overrides the run file)\n"
           "  --metrics-url URL  post telemetry batches to this endpoint (default: none)\n"
           "  --save-key KEY     encrypt the saves with KEY (16, 24 or 32 bytes)\n";
}

// Options read before a bad argument stay in `out`, so its contents count only when the result is
// true. An option given twice keeps the later value.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` past it, so the loop goes on with the
        // next option. An empty value is refused, since an empty scene or run file means the
        // default.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a bad argument behind it still fails.
            out.help = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--run") {
            if (!value(out.runFile)) return false;
        } else if (a == "--metrics-url") {
            if (!value(out.metricsUrl)) return false;
        } else if (a == "--save-key") {
            std::string key;
            if (!value(key)) return false;
            // The key itself is never echoed: it is a secret of whoever runs the game.
            if (!engine::Aes::IsValidKey(key)) {
                error = "--save-key needs a key of 16, 24 or 32 bytes, not " + std::to_string(key.size());
                return false;
            }
            out.saveKey = std::move(key);
        } else if (a == "--seconds") {
            std::string text;
            if (!value(text)) return false;
            double s = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            // from_chars stops at the first character it cannot use, so the end check refuses
            // "5s". It also reads "inf" and "nan", which isfinite turns away.
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(s) || s <= 0) {
                error = "--seconds needs a positive number, not \"" + text + "\"";
                return false;
            }
            out.seconds = s;
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}
