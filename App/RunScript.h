#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

// A scripted run: timed steps ("at" seconds of unscaled play time, "do" an action) that stand in for
// a player's hands.
class RunScript {
public:
    using Json = nlohmann::ordered_json;
    // Returns false with an error when the step is malformed.
    using Action = std::function<bool(const Json& step, std::string& error)>;

    void Define(std::string name, Action action) { actions_[std::move(name)] = std::move(action); }
    // Validates the whole file up front, so a typo fails before play starts.
    bool Load(const Json& document, std::string& error);
    // Runs every step that is due at `now`, in file order.
    void RunDue(double now);
    bool Finished() const { return next_ >= steps_.size(); }
    double seconds() const { return seconds_; }
    float fps() const { return fps_; }

private:
    struct Step {
        double at;
        std::string action;
        Json body;
    };
    std::map<std::string, Action> actions_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double seconds_ = 10;
    float fps_ = 60;
};
