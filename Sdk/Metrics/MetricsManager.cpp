#include "Sdk/Metrics/MetricsManager.h"

#include "Sdk/Metrics/MetricsSettingsService.h"
#include "Sdk/Metrics/Models/SendMetricsRequest.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/FrameWait.h"
#include "Engine/Tasks/OperationCanceled.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace Brisel::Sdk {

namespace {

// Queue order is sending order; the sequence puts a batch that comes back where it was taken from,
// also when two flushes in flight come back in another order.
struct Queued {
    uint64_t sequence = 0;
    MetricEvent event;
};

struct State {
    std::deque<Queued> savedMetrics;
    uint64_t nextSequence = 1;
    size_t droppedSinceReport = 0;
    std::unique_ptr<engine::CancellationTokenSource> cancellationTokenSource;
    std::optional<engine::Task<void>> runningTask;
    // Stop cancels every flush in flight through this source, then waits for the count to reach 0.
    engine::CancellationTokenSource flushesSource;
    std::shared_ptr<int> flushesInFlight = std::make_shared<int>(0);
};

State& GetState() {
    static State* state = [] {
        auto* s = new State();
        engine::RegisterResetHook([s] {
            if (s->cancellationTokenSource) s->cancellationTokenSource->Cancel();
            s->runningTask.reset();
            s->cancellationTokenSource.reset();
            s->savedMetrics.clear();
            s->droppedSinceReport = 0;
            s->flushesSource = engine::CancellationTokenSource();
            s->flushesInFlight = std::make_shared<int>(0);  // frames ended by the reset count their own
        });
        return s;
    }();
    return *state;
}

// Counts a flush from taking its batch to putting it back or delivering it.
class InFlight {
public:
    explicit InFlight(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~InFlight() { --*count_; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::shared_ptr<int> count_;
};

// The engine's wall clock, so a run or a test with an injected time stamps its events with it.
engine::NumberText::TimePoint UtcNow() { return engine::WallClock::UtcNow(); }

void TrimToBound(State& state) {
    while (state.savedMetrics.size() > MetricsManager::MaxQueuedEvents) {
        state.savedMetrics.pop_front();
        ++state.droppedSinceReport;
    }
}

// One line per flush, not per event: an offline phone drops many.
void ReportDropped(State& state) {
    if (state.droppedSinceReport == 0) return;
    engine::LogWarning("metrics", "dropped " + std::to_string(state.droppedSinceReport) +
                                      " oldest events: the queue holds at most " +
                                      std::to_string(MetricsManager::MaxQueuedEvents));
    state.droppedSinceReport = 0;
}

void Enqueue(MetricEvent event) {
    State& state = GetState();
    state.savedMetrics.push_back(Queued{state.nextSequence++, std::move(event)});
    TrimToBound(state);
}

// A batch that did not arrive goes back ahead of what was queued after it was taken.
void Requeue(std::vector<Queued>& batch) {
    State& state = GetState();
    std::deque<Queued> merged;
    std::merge(std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
               std::make_move_iterator(state.savedMetrics.begin()), std::make_move_iterator(state.savedMetrics.end()),
               std::back_inserter(merged), [](const Queued& a, const Queued& b) { return a.sequence < b.sequence; });
    state.savedMetrics = std::move(merged);
    batch.clear();
    TrimToBound(state);
}

// Delivered means the server took the batch: a 2xx, whatever its body. A redirect that was not
// followed, or anything else below 400, is not.
bool Delivered(const engine::HttpResponse& response) {
    return response.IsSuccess() && response.status >= 200 && response.status < 300;
}

std::string ErrorText(const engine::HttpResponse& response) {
    if (!response.error.empty()) return response.error;
    return "HTTP " + std::to_string(response.status) + ": not delivered";
}

}  // namespace

void MetricsManager::AddEvent(std::string_view type, std::string_view subType, std::string_view value) {
    MetricEvent event;
    event.DateTime = engine::NumberText::FormatIsoUtc(UtcNow(), true);
    event.Type = std::string(type);
    event.SubType = std::string(subType);
    event.Value = std::string(value);
    Enqueue(std::move(event));
}

void MetricsManager::AddEvent(std::string_view type, const Parameters& parameters) {
    engine::JsonValue object = engine::JsonValue::object();
    for (const auto& [key, text] : parameters) object[key] = text;
    MetricEvent event;
    event.DateTime = engine::NumberText::FormatIsoUtc(UtcNow(), true);
    event.Type = std::string(type);
    event.ParametersValue = engine::Json::Dump(object, engine::Json::Style::Compact);
    Enqueue(std::move(event));
}

void MetricsManager::Initialize() {
    State& state = GetState();
    if (state.cancellationTokenSource || state.runningTask) {
        engine::Log("MetricsManager", "MetricsService already initialized");
        return;
    }
    state.cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    state.runningTask.emplace(StartCheckMetricsAsync(state.cancellationTokenSource->Token()));
    InitFirstLaunch();
    AddEvent("GameStart");
}

void MetricsManager::InitFirstLaunch() {
    engine::Preferences& prefs = engine::Prefs();
    if (prefs.GetInt(FirstLaunchKey, 0) == 1) return;
    const engine::Application& app = engine::Application::Instance();
    engine::JsonValue device = engine::JsonValue::object();
    device["DeviceModel"] = app.DeviceModel();
    device["DeviceName"] = app.DeviceName();
    device["OperatingSystem"] = app.OperatingSystem();
    engine::JsonValue screen = engine::JsonValue::object();
    screen["Width"] = app.ScreenWidth();
    screen["Height"] = app.ScreenHeight();
    screen["RefreshRate"] = engine::NumberText::Format(app.ScreenRefreshRate().Hertz());
    screen["Dpi"] = app.ScreenDpi();
    device["Screen"] = std::move(screen);
    AddEvent("FirstLaunch", engine::Json::Dump(device, engine::Json::Style::Compact));
    prefs.SetInt(FirstLaunchKey, 1);  // kept with the store's next save
}

engine::Task<void> MetricsManager::StartCheckMetricsAsync(engine::CancellationToken token) {
    while (true) {
        token.ThrowIfCancellationRequested();
        try {
            co_await engine::Delay(FlushIntervalSeconds, token);
            co_await FlushAsync(token);
        } catch (const engine::OperationCanceled&) {
            throw;
        } catch (const std::exception& e) {
            std::string message = e.what();
            if (message.find("The operation was canceled") == std::string::npos)
                engine::LogError("metrics service", message);
        }
    }
}

engine::Task<void> MetricsManager::FlushAsync(engine::CancellationToken token) {
    return FlushCore(token, MetricsSettingsService::CountryWaitSeconds);
}

engine::Task<void> MetricsManager::FlushCore(engine::CancellationToken token, double countryWaitSeconds) {
    State& state = GetState();
    ReportDropped(state);
    const std::string endpoint = MetricsSettingsService::MetricsEndpoint();
    // Without an endpoint the events stay queued (bounded) and nothing is sent.
    if (endpoint.empty() || state.savedMetrics.empty()) co_return;

    std::vector<Queued> batch(std::make_move_iterator(state.savedMetrics.begin()),
                              std::make_move_iterator(state.savedMetrics.end()));
    state.savedMetrics.clear();
    InFlight counted(state.flushesInFlight);
    engine::CancellationTokenSource linked =
        engine::CancellationTokenSource::CreateLinked({token, state.flushesSource.Token()});
    const engine::CancellationToken canceled = linked.Token();

    bool delivered = false;
    engine::HttpHandle handle;
    try {
        MetricsSettings settings = co_await MetricsSettingsService::GetSettings(countryWaitSeconds, canceled);
        SendMetricsRequest request;
        request.AppId = settings.AppId;
        request.UserId = settings.UserId;
        request.Session = settings.Session;
        request.Country = settings.Country;
        request.Platform = settings.Platform;
        request.Version = settings.Version;
        request.DateTime = engine::NumberText::FormatIsoUtc(UtcNow(), false);
        request.Metrics.reserve(batch.size());
        for (const Queued& queued : batch) request.Metrics.push_back(queued.event);
        std::string body = engine::Json::Dump(engine::ToFieldJson(request), engine::Json::Style::Compact);
        // The count, not the payload: it would repeat every event each time and carries device facts.
        engine::Log("MetricsManager", "MetricsManager.metricsToSend: " + std::to_string(batch.size()) + " events, " +
                                          std::to_string(body.size()) + " bytes");

        engine::HttpRequest post = engine::HttpRequest::Post(endpoint, std::move(body));
        post.headers.emplace_back("Content-Type", "application/json");
        post.connectTimeoutSeconds = ConnectTimeoutSeconds;
        post.totalTimeoutSeconds = TotalTimeoutSeconds;
        post.maxResponseBytes = MaxAnswerBytes;
        post.overCap = engine::HttpOverCap::Truncate;
        handle = engine::HttpClient::Instance().Send(std::move(post));
        // Seen when it ends, not on game time: the pause flush runs at time scale 0.
        std::function<bool()> answered = [handle] { return handle.IsDone(); };
        co_await engine::WaitUntil(answered, canceled);
        if (Delivered(handle.Response())) {
            delivered = true;
        } else {
            engine::LogError("metrics", ErrorText(handle.Response()));
        }
    } catch (...) {
        handle.Abort();
        Requeue(batch);
        throw;
    }
    if (!delivered) Requeue(batch);
}

engine::Task<void> MetricsManager::Stop() {
    State& state = GetState();
    std::unique_ptr<engine::CancellationTokenSource> source = std::move(state.cancellationTokenSource);
    std::optional<engine::Task<void>> loop = std::move(state.runningTask);
    state.runningTask.reset();
    if (source) source->Cancel();
    // Flushes in flight (a pause flush, one that waits for the country) end now and put their batches
    // back, so the final flush carries every event once.
    std::shared_ptr<int> inFlight = state.flushesInFlight;
    state.flushesSource.Cancel();
    state.flushesSource = engine::CancellationTokenSource();
    if (loop) {
        try {
            co_await *loop;
        } catch (const engine::OperationCanceled&) {
            // the expected end of the loop
        } catch (const std::exception& e) {
            engine::LogError("metrics service", e.what());
        }
    }
    std::function<bool()> settled = [inFlight] { return *inFlight == 0; };
    co_await engine::WaitUntil(settled);
    co_await FlushCore({}, StopCountryWaitSeconds);
}

bool MetricsManager::IsRunning() { return GetState().runningTask.has_value(); }

size_t MetricsManager::QueuedCount() { return GetState().savedMetrics.size(); }

std::vector<MetricEvent> MetricsManager::QueuedEvents() {
    std::vector<MetricEvent> events;
    for (const Queued& queued : GetState().savedMetrics) events.push_back(queued.event);
    return events;
}

}  // namespace Brisel::Sdk
