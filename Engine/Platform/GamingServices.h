#pragma once

#include "Engine/Tasks/Task.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// The phone's gaming-services core. Game and SDK code await Initialize exactly as on a phone; the only
// implementation here is SimulatedGamingServices.
class GamingServices {
public:
    // Ends a failed initialisation; what() is the service's error text.
    class InitializationFailed : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~GamingServices() = default;

    static GamingServices& Instance();  // a simulator scripted for success until the app installs one
    static void Install(std::unique_ptr<GamingServices> services);

    // Completes on the main thread at a later tick, or throws InitializationFailed.
    virtual Task<void> Initialize() = 0;
};

}  // namespace engine
