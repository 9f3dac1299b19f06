#pragma once

#include <memory>
#include <utility>

namespace engine {

// The one installed implementation of a platform service: its simulator until the app installs
// another, and again when the app installs none, so Instance() never answers null.
template <typename Service, typename Simulator>
class ServiceSlot {
public:
    static Service& Get() { return *Current(); }
    static void Install(std::unique_ptr<Service> service) {
        Current() = service ? std::move(service) : std::make_unique<Simulator>();
    }

private:
    static std::unique_ptr<Service>& Current() {
        static std::unique_ptr<Service> current = std::make_unique<Simulator>();
        return current;
    }
};

}  // namespace engine
