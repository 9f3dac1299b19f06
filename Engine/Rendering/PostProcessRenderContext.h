#pragma once

#include "Engine/Math/Vector.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named vectors a full-screen shader pass reads, for one shader resource.
class PropertySheet {
public:
    explicit PropertySheet(std::string shader) : shader_(std::move(shader)) {}
    const std::string& shader() const { return shader_; }
    void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }
    // Zero when never set.
    Vector4 GetVector(std::string_view name) const;
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }

private:
    std::string shader_;
    std::map<std::string, Vector4, std::less<>> vectors_;
};

// What a custom full-screen effect asks of the renderer, for one camera's picture. Headless nothing
// is drawn: every request is kept in order (with the shader values a pass saw) for tests to read.
class PostProcessRenderContext {
public:
    // Stored nowhere; the order of kinds is free.
    enum class CommandKind { BeginSample, EndSample, GetTemporary, Release, Draw, Copy };
    enum class FilterMode { Point, Bilinear, Trilinear };

    struct Command {
        CommandKind kind = CommandKind::Draw;
        std::string name;    // sample or temporary target name
        std::string source;  // Draw, Copy
        std::string target;  // Draw, Copy
        std::string shader;  // Draw
        int pass = -1;       // Draw
        int width = 0;       // GetTemporary
        int height = 0;      // GetTemporary
        int depthBits = 0;   // GetTemporary
        FilterMode filter = FilterMode::Bilinear;
        std::map<std::string, Vector4, std::less<>> parameters;  // Draw: the sheet's vectors then
    };

    PostProcessRenderContext(int width, int height, std::string source = "_Source",
                             std::string destination = "_Destination");

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& source() const { return source_; }
    const std::string& destination() const { return destination_; }

    // The sheet of a shader resource; one per shader for the whole context.
    PropertySheet& GetSheet(std::string_view shader);

    void BeginSample(std::string_view name);
    void EndSample(std::string_view name);
    void GetTemporaryRT(std::string_view name, int width, int height, int depthBits, FilterMode filter);
    void ReleaseTemporaryRT(std::string_view name);
    // Draws `source` into `target` with one pass of the sheet's shader.
    void BlitFullscreenTriangle(std::string_view source, std::string_view target, const PropertySheet& sheet, int pass);
    // A plain copy.
    void Blit(std::string_view source, std::string_view target);

    const std::vector<Command>& commands() const { return commands_; }
    // Temporary targets asked for and not released yet.
    std::vector<std::string> liveTemporaries() const { return live_; }

private:
    int width_;
    int height_;
    std::string source_;
    std::string destination_;
    std::vector<Command> commands_;
    std::vector<std::string> live_;
    std::map<std::string, PropertySheet, std::less<>> sheets_;
};

}  // namespace engine
