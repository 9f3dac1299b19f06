#pragma once

#include <string>

namespace Vorlun::Systems {

// Held items whose remaining amount travels with their inventory entry as text.
class IItemValueProvider {
public:
    virtual ~IItemValueProvider() = default;
    virtual std::string OnGetValue() = 0;
    virtual void OnSetValue(const std::string& value) = 0;
};

}  // namespace Vorlun::Systems
