#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A scripted run: timed steps ("at" seconds of unscaled play time, "do" an action) that stand in for
// a player's hands. A step with "after": TEXT counts its "at" from the first printed line holding
// TEXT, so a run can wait for the game rather than guess its timing; the steps after it in the file
// wait behind it, and none of them runs while that line has not been printed.
class RunScript {
public:
    using Json = nlohmann::ordered_json;
    // Returns false with an error when the step is malformed.
    using Action = std::function<bool(const Json& step, std::string& error)>;
    // Reads a step's members without acting: false with an error naming the bad member.
    using Check = std::function<bool(const Json& step, std::string& error)>;

    // How the simulated ad network answers for one format ("Interstitial", "Rewarded").
    struct AdScript {
        enum class Show { Watched, ClosedEarly, FailsToShow };
        bool ready = true;      // an ad is loaded from the start and after each close
        Show show = Show::Watched;
        double seconds = 1.0;   // real seconds the ad holds the screen
    };
    static constexpr double MaxAdSeconds = 600;

    // A run file is a few hundred steps of hand-written JSON.
    static constexpr std::uint64_t MaxFileBytes = 1024 * 1024;

    // `check`, when given, runs on every step of that action when the file loads, so a bad member
    // fails before play starts rather than in the middle of it.
    void Define(std::string name, Action action, Check check = {}) {
        actions_[name] = std::move(action);
        checks_[std::move(name)] = std::move(check);
    }
    // Validates the whole file up front, so a typo fails before play starts.
    bool Load(const Json& document, std::string& error);
    // Runs every step that is due at `now`, in file order.
    void RunDue(double now);
    // A line the runner printed at play time `now` ("kind: text", without the time stamp).
    void Printed(const std::string& line, double now);
    bool Finished() const { return next_ >= steps_.size(); }
    double seconds() const { return seconds_; }
    // The run's start on the simulated wall clock (UTC text), when the file sets one.
    const std::optional<std::string>& clock() const { return clock_; }
    float fps() const { return fps_; }
    // The ad network's script by format name, when the file sets one.
    const std::map<std::string, AdScript>& ads() const { return ads_; }

private:
    struct Step {
        double at;
        std::string action;
        Json body;
        std::optional<std::string> after;   // the printed text its `at` counts from
        std::optional<double> anchor;       // when that text was first printed
    };
    std::map<std::string, Action> actions_;
    std::map<std::string, Check> checks_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double seconds_ = 10;
    std::optional<std::string> clock_;
    std::map<std::string, AdScript> ads_;
    float fps_ = 60;
};
