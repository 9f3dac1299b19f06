#pragma once

#include <string>

namespace engine {

// Base of typed data assets (tables, settings, templates of data). One object per asset path,
// shared read-only, so identity comparison works.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetPath() const { return assetPath_; }
    const std::string& assetName() const { return assetName_; }
    // Called once after the asset's fields were read.
    virtual void OnLoaded() {}

private:
    friend class Assets;
    std::string assetPath_;
    std::string assetName_;
};

}  // namespace engine
