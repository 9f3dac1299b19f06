/*
 * Holds the app's pause and focus state and tells listeners when it changes, and forwards log
 * messages to subscribers. Both lifecycle lists share one token counter and one dispatch depth:
 * removal during a notice only flags an entry, and entries are erased once no notice is running.
 * Log subscriptions live in the logging module, so their tokens are kept here to end them with the
 * application.
 */
#include "Engine/Platform/Application.h"

#include "Engine/Platform/ServiceSlot.h"
#include "Engine/Platform/SimulatedApplication.h"

#include <algorithm>

namespace engine {

Application::~Application() {
    // Without this the log would go on calling listeners of an application that has been replaced.
    for (int token : logTokens_) RemoveLogListener(token);
}

Application& Application::Instance() { return ServiceSlot<Application, SimulatedApplication>::Get(); }

void Application::Install(std::unique_ptr<Application> application) {
    ServiceSlot<Application, SimulatedApplication>::Install(std::move(application));
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // Set before the notice, so a listener that reads IsPaused sees the new value and one that
    // sets the same value again returns early.
    paused_ = paused;
    Log("Application", paused ? "paused" : "resumed");
    Notify(pauseListeners_, dispatching_, paused);
}

void Application::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    Log("Application", focused ? "focus gained" : "focus lost");
    Notify(focusListeners_, dispatching_, focused);
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    pauseListeners_.push_back(Listener{nextToken_, std::move(listener)});
    return nextToken_++;
}

void Application::RemovePauseListener(int token) { Remove(pauseListeners_, dispatching_, token); }

int Application::AddFocusListener(std::function<void(bool)> listener) {
    focusListeners_.push_back(Listener{nextToken_, std::move(listener)});
    return nextToken_++;
}

void Application::RemoveFocusListener(int token) { Remove(focusListeners_, dispatching_, token); }

void Application::Notify(std::vector<Listener>& listeners, int& dispatching, bool value) {
    // Listeners added during the notice wait for the next one.
    const size_t count = listeners.size();
    ++dispatching;
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        if (listeners[i].removed) continue;
        auto callback = listeners[i].callback;  // the list may grow during the call
        try {
            // A std::exception from one listener is logged and the rest still get their call.
            callback(value);
        } catch (const std::exception& e) {
            LogException("Application", e.what());
        }
    }
    // Only the outermost notice erases; a nested one would shift entries under the loop still
    // running.
    if (--dispatching == 0) std::erase_if(listeners, [](const Listener& l) { return l.removed; });
}

void Application::Remove(std::vector<Listener>& listeners, int dispatching, int token) {
    // The flag takes effect at once, so a listener removed by an earlier one in the same notice is
    // skipped. An unknown token changes nothing.
    for (auto& listener : listeners)
        if (listener.token == token) listener.removed = true;
    if (dispatching == 0) std::erase_if(listeners, [](const Listener& l) { return l.removed; });
}

int Application::AddLogMessageListener(LogMessageListener listener) {
    // This token comes from the log's own numbering, so it belongs with RemoveLogMessageListener
    // and not with the pause or focus removers.
    int token = AddLogListener([listener = std::move(listener)](const LogMessage& message) {
        listener(message.Formatted(), message.stackTrace, message.level);
    });
    logTokens_.push_back(token);
    return token;
}

void Application::RemoveLogMessageListener(int token) {
    RemoveLogListener(token);
    std::erase(logTokens_, token);
}

}  // namespace engine
