#include "App/RunScript.h"

#include "Engine/Core/Log.h"

#include <algorithm>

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
        if (const Check& check = checks_[action]; check) {
            std::string problem;
            if (!check(s, problem)) {
                error = where + " (\"" + action + "\"): " + problem;
                return false;
            }
        }
        steps_.push_back({s["at"].get<double>(), action, s});
    }
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return true;
}

void RunScript::RunDue(double now) {
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        const Step& s = steps_[next_++];
        std::string error;
        if (!actions_[s.action](s.body, error)) engine::LogError("Run", "step \"" + s.action + "\" failed: " + error);
    }
}
