/*
 * Keeps one process-wide log that Record appends to and the queries read, oldest entry first.
 */
#include "Engine/Audio/AudioSystem.h"

#include "Engine/Audio/AudioListener.h"

namespace engine {

namespace {
std::vector<AudioSystem::Call>& Log() {
    static std::vector<AudioSystem::Call> log;
    return log;
}
}  // namespace

const std::vector<AudioSystem::Call>& AudioSystem::calls() { return Log(); }

void AudioSystem::ClearCalls() { Log().clear(); }

void AudioSystem::Record(Call call) {
    auto& log = Log();
    // At 4096 entries the oldest 1024 go in one block, leaving 3072, so the costly shift of the
    // remaining entries happens once per 1024 calls instead of on each one.
    if (log.size() >= MaxCalls) log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(MaxCalls / 4));
    log.push_back(std::move(call));
}

std::vector<AudioSystem::Call> AudioSystem::CallsNamed(const std::string& call) {
    std::vector<Call> out;
    for (const Call& c : Log())
        if (c.call == call) out.push_back(c);
    return out;
}

void AudioSystem::Reset() {
    ClearCalls();
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
}

}  // namespace engine
