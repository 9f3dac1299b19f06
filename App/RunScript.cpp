/*
 * Reads a JSON run file into a list of steps and plays them back as time passes. Load checks the
 * whole document against the actions given to Define, so those must be defined first. Printed
 * notes when an awaited line appears, and RunDue then runs the steps whose time has come, moving
 * next_ forward. Both work on the same ordered list, in which a step still waiting for its line
 * holds back those behind it.
 */
#include "App/RunScript.h"

#include "Engine/Core/Log.h"

#include <algorithm>

namespace {

// "ads": {"Rewarded": {"ready": true, "show": "watched", "seconds": 1}, ...}; errors name the member.
bool ReadAds(const RunScript::Json& ads, std::map<std::string, RunScript::AdScript>& out, std::string& error) {
    using Show = RunScript::AdScript::Show;
    if (!ads.is_object()) {
        error = "\"ads\" must be an object of formats (\"Interstitial\", \"Rewarded\")";
        return false;
    }
    for (const auto& [format, body] : ads.items()) {
        const std::string where = "\"ads." + format;
        if (format != "Interstitial" && format != "Rewarded") {
            error = "\"ads\": unknown format \"" + format + "\" (\"Interstitial\" or \"Rewarded\")";
            return false;
        }
        if (!body.is_object()) {
            error = where + "\" must be an object with \"ready\", \"show\" or \"seconds\"";
            return false;
        }
        // Members the file leaves out keep the defaults: ready, watched, one second.
        RunScript::AdScript script;
        for (const auto& [member, value] : body.items()) {
            if (member == "ready") {
                if (!value.is_boolean()) {
                    error = where + ".ready\" must be true or false";
                    return false;
                }
                script.ready = value.get<bool>();
            } else if (member == "show") {
                // A value that is not text becomes an empty string, which matches none of the
                // words and so ends in the same error.
                const std::string show = value.is_string() ? value.get<std::string>() : std::string();
                if (show == "watched") script.show = Show::Watched;
                else if (show == "closed") script.show = Show::ClosedEarly;
                else if (show == "fails") script.show = Show::FailsToShow;
                else {
                    error = where + ".show\" must be \"watched\", \"closed\" or \"fails\"";
                    return false;
                }
            } else if (member == "seconds") {
                if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > RunScript::MaxAdSeconds) {
                    error = where + ".seconds\" must be a number above 0 and at most 600";
                    return false;
                }
                script.seconds = value.get<double>();
            } else {
                error = where + "\": unknown member \"" + member + "\"";
                return false;
            }
        }
        out[format] = script;
    }
    return true;
}

}  // namespace

// A file without "seconds" or "fps" leaves the present values as they are, while clock, ads and
// steps start afresh. After a failure the object may hold part of the file, so it should not be
// run.
bool RunScript::Load(const Json& document, std::string& error) {
    if (!document.is_object()) {
        error = "a run file must be a JSON object";
        return false;
    }
    if (auto s = document.find("seconds"); s != document.end()) {
        if (!s->is_number() || s->get<double>() <= 0) {
            error = "\"seconds\" must be a positive number";
            return false;
        }
        seconds_ = s->get<double>();
    }
    if (auto f = document.find("fps"); f != document.end()) {
        if (!f->is_number() || f->get<double>() < 1 || f->get<double>() > 1000) {
            error = "\"fps\" must be a number from 1 to 1000";
            return false;
        }
        fps_ = f->get<float>();
    }
    clock_.reset();
    if (auto c = document.find("clock"); c != document.end()) {
        if (!c->is_string()) {
            error = "\"clock\" must be a UTC time such as \"2026-01-05T10:00:00Z\"";
            return false;
        }
        clock_ = c->get<std::string>();
    }
    ads_.clear();
    if (auto a = document.find("ads"); a != document.end() && !ReadAds(*a, ads_, error)) return false;
    steps_.clear();
    next_ = 0;
    auto steps = document.find("steps");
    if (steps == document.end()) return true;
    if (!steps->is_array()) {
        error = "\"steps\" must be a list";
        return false;
    }
    for (size_t i = 0; i < steps->size(); ++i) {
        const Json& s = (*steps)[i];
        std::string where = "step " + std::to_string(i + 1);
        if (!s.is_object() || !s.contains("at") || !s["at"].is_number() || !s.contains("do") || !s["do"].is_string()) {
            error = where + " needs a number \"at\" and an action \"do\"";
            return false;
        }
        std::string action = s["do"].get<std::string>();
        if (!actions_.count(action)) {
            error = where + ": unknown action \"" + action + "\"";
            return false;
        }
        // Define stores an entry for each action in both maps, but the check may be an empty
        // function, in which case the step is accepted as it stands.
        if (const Check& check = checks_[action]; check) {
            std::string problem;
            if (!check(s, problem)) {
                error = where + " (\"" + action + "\"): " + problem;
                return false;
            }
        }
        std::optional<std::string> after;
        if (auto a = s.find("after"); a != s.end()) {
            if (!a->is_string() || a->get<std::string>().empty()) {
                error = where + ": \"after\" must be the text of a printed line";
                return false;
            }
            after = a->get<std::string>();
        }
        // The step keeps its own copy of the JSON, because the action reads its members again when
        // it runs.
        steps_.push_back({s["at"].get<double>(), action, s, std::move(after), std::nullopt});
    }
    // Steps run in time order, but never ahead of an "after" step that comes before them in the
    // file: each such step heads a run of steps sorted on their own.
    auto begin = steps_.begin();
    // For example, "at" values 5, 2, then an "after" step, then 4 and 3 end up as 2, 5, the
    // "after" step, 3, 4.
    while (begin != steps_.end()) {
        // Searching from begin + 1 skips the step that heads this group, so the loop moves on by
        // at least one step.
        auto end = std::find_if(begin + 1, steps_.end(), [](const Step& step) { return step.after.has_value(); });
        // A heading "after" step is left out of the sort and stays in front, whatever its "at".
        // The stable sort keeps file order for steps with equal times.
        std::stable_sort(begin->after ? begin + 1 : begin, end, [](const Step& a, const Step& b) { return a.at < b.at; });
        begin = end;
    }
    return true;
}

// Looks at all the steps still to run, not just the next, so one line can anchor several and a
// line printed early still counts. A set anchor is kept, so later matches do not move it.
void RunScript::Printed(const std::string& line, double now) {
    for (size_t i = next_; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        if (step.after && !step.anchor && line.find(*step.after) != std::string::npos) step.anchor = now;
    }
}

void RunScript::RunDue(double now) {
    while (next_ < steps_.size()) {
        const Step& due = steps_[next_];
        if (due.after && !due.anchor) return;  // its line has not been printed yet
        // An anchored step counts from its line: printed at 12.5 with "at" 2, it is due at 14.5.
        // The small margin keeps rounding in the summed frame times from delaying a step by a
        // frame.
        if ((due.anchor ? *due.anchor + due.at : due.at) > now + 1e-9) return;
        // next_ moves before the action runs. Lines the action prints are therefore matched
        // against later steps, and a step that fails is logged and not tried again.
        const Step& s = steps_[next_++];
        std::string error;
        if (!actions_[s.action](s.body, error)) engine::LogError("Run", "step \"" + s.action + "\" failed: " + error);
    }
}
