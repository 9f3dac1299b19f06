#pragma once

#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A heightfield ground with painted texture layers. The object's position is the terrain's corner
// at its lowest x and z; the terrain is not rotated or scaled. Heights are a square grid of
// `heightmapResolution`² values from 0 to 1 (row by row along z), scaled by `size.y`. The alphamap
// is `alphamapWidth` × `alphamapHeight` cells, each holding one weight per layer.
class Terrain : public Collider {
public:
    static constexpr int MaxHeightmapResolution = 4097;
    static constexpr int MaxAlphamapSize = 4096;
    static constexpr int MaxLayers = 32;

    Vector3 size{100, 10, 100};
    int heightmapResolution = 0;
    std::vector<float> heights;
    // Each layer's diffuse texture.
    std::vector<std::shared_ptr<Texture>> layers;
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    std::vector<float> alphamap;

    ColliderKind kind() const override { return ColliderKind::Terrain; }
    Bounds bounds() const override;
    // The surface point straight above or below, within the terrain's rectangle.
    Vector3 ClosestPoint(Vector3 point) const override;
    // A surface: it contains nothing.
    bool ContainsPoint(Vector3) const override { return false; }

    // Empty with the reason when the height grid cannot be used; such a terrain takes no part in
    // physics. Both are logged once when the terrain enters the physics world.
    std::string HeightsError() const;
    std::string AlphamapError() const;

    // World height of the surface at a world x/z (clamped to the terrain), 0 above a bad grid.
    float SampleHeight(Vector3 worldPosition) const;
    // The alphamap cell of a world point: offsets over the size, times the grid size, truncated,
    // and held within the grid.
    void AlphamapCell(Vector3 worldPosition, int& x, int& z) const;
    // One weight per layer at the cell under the point; empty when the alphamap is bad.
    std::vector<float> WeightsAt(Vector3 worldPosition) const;
    // The layer of the largest weight; the first wins a tie, and all-zero weights give layer 0.
    int HeaviestLayerAt(Vector3 worldPosition) const;

    // Heights edited in place: the collider is rebuilt at the next step or query.
    void HeightsChanged() { MarkShapeDirty(); }

    static void Reflect(TypeBuilder<Terrain>& type);
};

}  // namespace engine
