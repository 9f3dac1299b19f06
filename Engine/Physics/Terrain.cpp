/*
 * Checks a terrain's height and alphamap grids and reads them at world positions. Each query
 * subtracts the object's position, divides by `size` to get a fraction of the terrain, and scales
 * that to grid units; rotation and scale of the object play no part. The height and weight readers
 * run the matching check first and fall back to a flat or empty answer, so their indexing relies
 * on the sizes that check has proved.
 */
#include "Engine/Physics/Terrain.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::string Count(size_t n) { return std::to_string(n); }
}  // namespace

std::string Terrain::HeightsError() const {
    // At least 2 samples a side are needed to form one cell. This test also comes before the
    // multiplication below, so a negative resolution never turns into a huge size_t.
    if (heightmapResolution < 2 || heightmapResolution > MaxHeightmapResolution)
        return "heightmapResolution must be 2 to " + std::to_string(MaxHeightmapResolution) + ", got " +
               std::to_string(heightmapResolution);
    size_t needed = size_t(heightmapResolution) * size_t(heightmapResolution);
    if (heights.size() != needed)
        return "heights has " + Count(heights.size()) + " values, heightmapResolution " +
               std::to_string(heightmapResolution) + " needs " + Count(needed);
    for (float h : heights)
        if (!std::isfinite(h)) return "heights holds a value that is not a number";
    // Written as !(x > 0) so that NaN, which fails every comparison, is refused too. A zero or
    // negative y passes.
    if (!(size.x > 0) || !(size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z))
        return "size must be finite with x and z above 0";
    return {};
}

std::string Terrain::AlphamapError() const {
    if (layers.size() > size_t(MaxLayers))
        return "layers has " + Count(layers.size()) + " entries, at most " + std::to_string(MaxLayers);
    if (alphamapWidth < 1 || alphamapWidth > MaxAlphamapSize || alphamapHeight < 1 || alphamapHeight > MaxAlphamapSize)
        return "alphamapWidth and alphamapHeight must be 1 to " + std::to_string(MaxAlphamapSize) + ", got " +
               std::to_string(alphamapWidth) + " x " + std::to_string(alphamapHeight);
    // Without layers this is 0, so an empty alphamap passes as long as its width and height are in
    // range.
    size_t needed = size_t(alphamapWidth) * size_t(alphamapHeight) * layers.size();
    if (alphamap.size() != needed)
        return "alphamap has " + Count(alphamap.size()) + " weights, " + std::to_string(alphamapWidth) + " x " +
               std::to_string(alphamapHeight) + " cells of " + Count(layers.size()) + " layers need " + Count(needed);
    for (float w : alphamap)
        if (!std::isfinite(w)) return "alphamap holds a weight that is not a number";
    if (!(size.x > 0) || !(size.z > 0)) return "size must have x and z above 0";
    return {};
}

Bounds Terrain::bounds() const {
    Vector3 corner = transform().position();
    float lo = 0, hi = 0;
    // An unusable grid leaves both at 0, a flat box at the corner's height.
    if (HeightsError().empty()) {
        auto [mn, mx] = std::minmax_element(heights.begin(), heights.end());
        lo = *mn * size.y;
        hi = *mx * size.y;
    }
    // A negative size.y swaps the two: heights 0 to 1 with size.y -10 give lo 0 and hi -10.
    Vector3 min{corner.x, corner.y + std::min(lo, hi), corner.z};
    Vector3 max{corner.x + size.x, corner.y + std::max(lo, hi), corner.z + size.z};
    return Bounds((min + max) * 0.5f, max - min);
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
    Vector3 corner = transform().position();
    if (!HeightsError().empty()) return corner.y;
    int cells = heightmapResolution - 1;
    float fx = std::clamp((worldPosition.x - corner.x) / size.x, 0.0f, 1.0f) * float(cells);
    float fz = std::clamp((worldPosition.z - corner.z) / size.z, 0.0f, 1.0f) * float(cells);
    // Holding the index at the last cell keeps x0 + 1 within the row. With resolution 3 and size.x
    // 100, an offset of 75 gives fx 1.5, so x0 1 and tx 0.5; the far edge gives fx 2, so x0 1 and
    // tx 1.
    int x0 = std::min(int(fx), cells - 1), z0 = std::min(int(fz), cells - 1);
    float tx = fx - float(x0), tz = fz - float(z0);
    auto at = [&](int x, int z) { return heights[size_t(z) * size_t(heightmapResolution) + size_t(x)]; };
    // Blends along x on the two rows either side of the point, then between those rows along z.
    float near = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    float far = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return corner.y + (near + (far - near) * tz) * size.y;
}

Vector3 Terrain::ClosestPoint(Vector3 point) const {
    Vector3 corner = transform().position();
    // The y here is only a placeholder, as SampleHeight reads just x and z.
    Vector3 p{std::clamp(point.x, corner.x, corner.x + size.x), 0, std::clamp(point.z, corner.z, corner.z + size.z)};
    p.y = SampleHeight(p);
    return p;
}

void Terrain::AlphamapCell(Vector3 worldPosition, int& x, int& z) const {
    Vector3 corner = transform().position();
    float fx = (worldPosition.x - corner.x) / size.x * float(alphamapWidth);
    float fz = (worldPosition.z - corner.z) / size.z * float(alphamapHeight);
    // Off the terrain (or not a number) reads the nearest edge cell rather than outside the grid.
    auto cell = [](float f, int n) {
        if (!(f > 0)) return 0;
        // Tested before the cast, since converting a float too large for an int is undefined. On a
        // width of 512 over size.x 100, an offset of 25 gives cell 128.
        if (f >= float(n)) return n - 1;
        return std::clamp(int(f), 0, n - 1);
    };
    x = cell(fx, alphamapWidth);
    z = cell(fz, alphamapHeight);
}

std::vector<float> Terrain::WeightsAt(Vector3 worldPosition) const {
    // The layers test is separate because a terrain without layers can pass AlphamapError.
    if (layers.empty() || !AlphamapError().empty()) return {};
    int x, z;
    AlphamapCell(worldPosition, x, z);
    // A cell's weights lie side by side. With width 4 and 3 layers, cell x 1, z 2 starts at (2 * 4
    // + 1) * 3 = 27 and takes 27 to 29.
    size_t first = (size_t(z) * size_t(alphamapWidth) + size_t(x)) * layers.size();
    return {alphamap.begin() + std::ptrdiff_t(first), alphamap.begin() + std::ptrdiff_t(first + layers.size())};
}

int Terrain::HeaviestLayerAt(Vector3 worldPosition) const {
    std::vector<float> w = WeightsAt(worldPosition);
    int best = 0;
    // Starting at 0 with a strict comparison means negative weights cannot win. An empty list also
    // gives layer 0, so callers cannot tell a bad alphamap from a real layer 0 by the result.
    float bestWeight = 0;
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i] > bestWeight) {
            bestWeight = w[i];
            best = int(i);
        }
    return best;
}

void Terrain::Reflect(TypeBuilder<Terrain>& type) {
    type.Base<Collider>();
    type.Field("size", &Terrain::size);
    type.Field("heightmapResolution", &Terrain::heightmapResolution);
    type.Field("heights", &Terrain::heights);
    type.Field("layers", &Terrain::layers);
    type.Field("alphamapWidth", &Terrain::alphamapWidth);
    type.Field("alphamapHeight", &Terrain::alphamapHeight);
    type.Field("alphamap", &Terrain::alphamap);
}

}  // namespace engine
