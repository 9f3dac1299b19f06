/*
 * Keeps one navigation mesh, tied to one scene, and answers path and position queries on it
 * through Detour. A bake collects the scene's input, hashes it and first tries the baked file; if
 * that is absent, damaged or made from other input, the mesh is built anew. Both routes end in
 * Install, which fills the shared NavState only once everything has succeeded. Queries pass
 * through Active, which may bake the active scene on first use and refuses a mesh of another
 * scene. Dropping a mesh raises the generation, which tells holders of polygon references that
 * theirs are stale.
 */
#include "Engine/Navigation/NavMesh.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace engine {

namespace {

// Longest polygon corridor CalculatePath can hold; a path cut off here ends before the goal
// polygon and is reported as partial.
constexpr int MaxPathPolys = 2048;
constexpr int MaxCorners = 512;
// Detour's search node pool. A search that runs out of nodes keeps its best route so far, which
// can end short of the goal.
constexpr int QueryNodes = 4096;
constexpr uint64_t MaxBakedFileBytes = 32ull * 1024 * 1024;
// Eight chars with no terminating zero, hence written one by one and compared with memcmp.
constexpr char FileMagic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Must be raised when the layout written by Encode changes: Decode then refuses older files and
// the scene is baked again.
constexpr uint32_t FileVersion = 1;
// Polygon and tile bits share a 32-bit reference with at least 10 bits of salt.
constexpr unsigned MaxRefBits = 22;

// Detour allocates through its own allocator, so its objects must go back through dtFree calls,
// not delete.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The query holds a raw pointer to the mesh. Members are destroyed in reverse order, so mesh must
// stay declared before query.
struct NavState {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    // Not owned and never dereferenced, only compared to tell whose mesh this is.
    const Scene* scene = nullptr;
    NavMeshBuildSettings settings;
    NavBakeData data;  // what the mesh was made from, for the baked file
    // Hash of the input and settings behind the mesh; WriteBakedFile stamps it into the file.
    uint64_t hash = 0;
    int polygons = 0;
    // Counts completed builds; a mesh loaded from its baked file does not add to it.
    int bakes = 0;
    int searches = 0;
    const Scene* autoBaked = nullptr;  // the scene of the last bake, made or failed
};

NavState& State() { return ResettableState<NavState>(); }

// Never reset: agents compare it with the generation they were placed on.
uint64_t& Generation() {
    static uint64_t g = 0;
    return g;
}

// Detour's default filter costs every area alike and admits polygons with at least one flag set,
// so a polygon whose flags are 0 is invisible to queries.
const dtQueryFilter& Filter() {
    static const dtQueryFilter filter;
    return filter;
}

// Gate for the queries, with a possible bake as a side effect. Comparing autoBaked stops a scene
// whose bake failed from being baked again on every query.
bool Active() {
    NavState& s = State();
    Scene* active = Runtime::Get().activeScene();
    // A scene from a file whose load went unheard (a runtime reset drops the subscription until
    // the reset hooks run) is baked at its first query.
    if (active && s.scene != active && s.autoBaked != active && !active->path().empty()) NavMesh::Bake(*active);
    return s.mesh && s.query && s.scene && s.scene == active;
}

// Leaves settings, the counters and autoBaked alone, so a dropped scene is not baked again by its
// next query.
void Drop() {
    NavState& s = State();
    // The query goes first because it points into the mesh.
    s.query.reset();
    s.mesh.reset();
    s.scene = nullptr;
    s.data = NavBakeData{};
    s.polygons = 0;
    s.hash = 0;
    ++Generation();
}

// Smallest number of bits that can number n items: 1 gives 0, 5 and 8 both give 3.
unsigned BitsFor(uint64_t n) {
    unsigned bits = 0;
    while ((uint64_t(1) << bits) < n) ++bits;
    return bits;
}

// Builds the Detour mesh from checked tiles; false with the reason.
bool Install(const Scene& scene, const NavMeshBuildSettings& settings, NavBakeData data, uint64_t hash, std::string& why) {
    // The old mesh goes before any check, so a failed install leaves no mesh at all.
    Drop();
    // Starts at 1 so that the limit given to Detour is never zero.
    int maxPolys = 1;
    for (const auto& t : data.tiles) maxPolys = std::max(maxPolys, t.polyCount());
    const uint64_t tileSlots = uint64_t(data.tilesX) * uint64_t(data.tilesY);
    // For example, 100 tile slots take 7 bits and 300 polygons take 9. Together that is 16 of the
    // 22 allowed, leaving 16 bits of the reference for salt.
    const unsigned tileBits = BitsFor(tileSlots), polyBits = BitsFor(uint64_t(maxPolys));
    if (tileBits + polyBits > MaxRefBits) {
        why = "too many polygons for one mesh";
        return false;
    }
    // Held locally until the end, so each early return frees the mesh with the tiles already
    // added.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    std::memcpy(params.orig, data.origin, sizeof params.orig);
    params.tileWidth = data.tileWorldSize;
    params.tileHeight = data.tileWorldSize;
    // Rounded up to the power of two the bits can address: 100 slots become 128.
    params.maxTiles = int(uint64_t(1) << tileBits);
    params.maxPolys = int(uint64_t(1) << polyBits);
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        why = "Detour refused the mesh parameters";
        return false;
    }
    int polygons = 0;
    for (const auto& t : data.tiles) {
        // Zeroed so that the fields not set below, such as the off-mesh connections, read as
        // absent.
        dtNavMeshCreateParams p{};
        p.verts = t.verts.data();
        p.vertCount = int(t.verts.size() / 3);
        p.polys = t.polys.data();
        p.polyFlags = t.flags.data();
        p.polyAreas = t.areas.data();
        p.polyCount = t.polyCount();
        p.nvp = t.nvp;
        p.detailMeshes = t.detailMeshes.data();
        p.detailVerts = t.detailVerts.data();
        p.detailVertsCount = int(t.detailVerts.size() / 3);
        p.detailTris = t.detailTris.data();
        // Detour stores four bytes per detail triangle: three vertex indices and edge flags.
        p.detailTriCount = int(t.detailTris.size() / 4);
        p.tileX = t.x;
        p.tileY = t.y;
        std::memcpy(p.bmin, t.bmin, sizeof p.bmin);
        std::memcpy(p.bmax, t.bmax, sizeof p.bmax);
        p.walkableHeight = settings.agentHeight;
        p.walkableRadius = settings.agentRadius;
        p.walkableClimb = settings.agentClimb;
        p.cs = settings.cellSize;
        p.ch = settings.cellHeight;
        // The bounding volume tree lets box lookups skip most polygons of a tile.
        p.buildBvTree = true;
        unsigned char* bytes = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &bytes, &size)) {
            why = "Detour could not build tile " + std::to_string(t.x) + "," + std::to_string(t.y);
            return false;
        }
        // With DT_TILE_FREE_DATA the mesh takes ownership of bytes, but only on success; after a
        // refusal they must be freed here.
        if (dtStatusFailed(mesh->addTile(bytes, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(bytes);
            why = "Detour could not add tile " + std::to_string(t.x) + "," + std::to_string(t.y);
            return false;
        }
        polygons += t.polyCount();
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), QueryNodes))) {
        why = "Detour could not set up queries";
        return false;
    }
    // Nothing below can refuse the mesh any more. Moving the owners does not move the Detour
    // objects, so the query's pointer to the mesh stays valid.
    NavState& s = State();
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.scene = &scene;
    s.settings = settings;
    s.data = std::move(data);
    s.hash = hash;
    s.polygons = polygons;
    return true;
}

// Empty for a scene without a path, which then neither reads a baked file nor has a default place
// to write one.
std::optional<std::filesystem::path> BakedFilePath(const Scene& scene) {
    if (scene.path().empty()) return std::nullopt;
    return Assets::Resolve(scene.path(), ".navmesh");
}

// ---- Baked file: a header with the input hash, the tile grid, each tile's arrays, a checksum.

uint64_t Checksum(const uint8_t* data, size_t size) {
    // 64-bit FNV-1a: xor first, then multiply. Changing the order or the constants would make
    // existing files fail their checksum.
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Appends raw object bytes in the machine's byte order. Values must be trivially copyable, and a
// struct would bring its padding along, so Encode passes scalars and arrays.
class Writer {
public:
    template <typename T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    template <typename T>
    void PutArray(const std::vector<T>& v) {
        // Writes no length; Encode puts the counts in the tile header beforehand.
        const auto* p = reinterpret_cast<const uint8_t*>(v.data());
        bytes.insert(bytes.end(), p, p + v.size() * sizeof(T));
    }
    Bytes bytes;
};

// Cursor over bytes it does not own; the buffer must outlive it. A read that does not fit returns
// false without moving the position.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool Get(T& v) {
        // pos_ never passes size_, so this unsigned subtraction cannot wrap.
        if (size_ - pos_ < sizeof v) return false;
        std::memcpy(&v, data_ + pos_, sizeof v);
        pos_ += sizeof v;
        return true;
    }
    // The count is checked against what is left before anything is allocated.
    template <typename T>
    bool GetArray(std::vector<T>& v, uint64_t count) {
        // Dividing the remainder, rather than multiplying count by the element size, keeps a huge
        // count from overflowing past the check.
        if (count > (size_ - pos_) / sizeof(T)) return false;
        v.resize(size_t(count));
        std::memcpy(v.data(), data_ + pos_, size_t(count) * sizeof(T));
        pos_ += size_t(count) * sizeof(T);
        return true;
    }
    bool AtEnd() const { return pos_ == size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The order and widths here must match Decode exactly. Integers are cast to fixed widths so the
// layout does not follow the size of int.
Bytes Encode(const NavBakeData& data, uint64_t hash) {
    Writer w;
    for (char c : FileMagic) w.Put(c);
    w.Put(FileVersion);
    w.Put(hash);
    for (float v : data.origin) w.Put(v);
    w.Put(data.tileWorldSize);
    w.Put(int32_t(data.tilesX));
    w.Put(int32_t(data.tilesY));
    w.Put(uint32_t(data.tiles.size()));
    for (const auto& t : data.tiles) {
        w.Put(int32_t(t.x));
        w.Put(int32_t(t.y));
        for (float v : t.bmin) w.Put(v);
        for (float v : t.bmax) w.Put(v);
        w.Put(int32_t(t.nvp));
        // Counts are in whole items, not array entries: 12 floats or indices in verts are written
        // as 4 vertices.
        w.Put(uint32_t(t.verts.size() / 3));
        // Stands for the polygon count, from which Decode sizes four arrays. Ten polygons with nvp
        // 6 mean 120 polys entries, 10 flags, 10 areas and 40 detailMeshes entries.
        w.Put(uint32_t(t.areas.size()));
        w.Put(uint32_t(t.detailVerts.size() / 3));
        w.Put(uint32_t(t.detailTris.size() / 4));
        w.PutArray(t.verts);
        w.PutArray(t.polys);
        w.PutArray(t.flags);
        w.PutArray(t.areas);
        w.PutArray(t.detailMeshes);
        w.PutArray(t.detailVerts);
        w.PutArray(t.detailTris);
    }
    // The argument is computed before Put appends it, so the checksum covers everything except
    // itself.
    w.Put(Checksum(w.bytes.data(), w.bytes.size()));
    // A member is not moved implicitly on return; without std::move the whole buffer would be
    // copied.
    return std::move(w.bytes);
}

// False with the reason when the bytes are not a whole, intact mesh of these inputs.
bool Decode(const Bytes& bytes, uint64_t expectedHash, NavBakeData& out, std::string& why) {
    // At least 16 bytes are needed, or the offset of the trailing checksum below would lie before
    // the buffer.
    if (bytes.size() < sizeof FileMagic + sizeof(uint64_t)) {
        why = "is too short";
        return false;
    }
    uint64_t stored = 0;
    // Copied out because the checksum may sit at an unaligned address.
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    if (Checksum(bytes.data(), bytes.size() - sizeof stored) != stored) {
        why = "is damaged (checksum mismatch)";
        return false;
    }
    // Ends before the checksum, so AtEnd means that the payload was used up exactly.
    Reader r(bytes.data(), bytes.size() - sizeof stored);
    char magic[8];
    for (char& c : magic)
        if (!r.Get(c)) return why = "is truncated", false;
    uint32_t version = 0;
    uint64_t hash = 0;
    if (std::memcmp(magic, FileMagic, sizeof magic) != 0 || !r.Get(version) || version != FileVersion) {
        why = "is not a navigation mesh of this version";
        return false;
    }
    if (!r.Get(hash)) return why = "is truncated", false;
    // The file is intact but the scene's input has changed since; Bake then builds anew.
    if (hash != expectedHash) {
        why = "was baked from other colliders or settings";
        return false;
    }
    int32_t tilesX = 0, tilesY = 0;
    uint32_t count = 0;
    bool ok = r.Get(out.origin[0]) && r.Get(out.origin[1]) && r.Get(out.origin[2]) && r.Get(out.tileWorldSize) &&
              r.Get(tilesX) && r.Get(tilesY) && r.Get(count);
    // The product is first checked in 64 bits, so the 32-bit one after it is at most 1024 and
    // cannot overflow. Writing !(tileWorldSize > 0) also catches NaN. Fewer tiles than grid cells
    // are accepted, more are not.
    if (!ok || tilesX < 1 || tilesY < 1 || int64_t(tilesX) * tilesY > 1024 || count == 0 || count > uint32_t(tilesX * tilesY) ||
        !(out.tileWorldSize > 0) || !std::isfinite(out.tileWorldSize) || !std::isfinite(out.origin[0]) ||
        !std::isfinite(out.origin[1]) || !std::isfinite(out.origin[2])) {
        why = "has a broken header";
        return false;
    }
    out.tilesX = tilesX;
    out.tilesY = tilesY;
    out.tiles.clear();
    // One mark per grid cell, to refuse a file that names the same tile twice.
    std::vector<bool> seen(size_t(tilesX) * size_t(tilesY), false);
    for (uint32_t i = 0; i < count; ++i) {
        NavTileData t;
        int32_t x = 0, y = 0, nvp = 0;
        uint32_t nverts = 0, npolys = 0, ndverts = 0, ndtris = 0;
        ok = r.Get(x) && r.Get(y);
        for (float& v : t.bmin) ok = ok && r.Get(v);
        for (float& v : t.bmax) ok = ok && r.Get(v);
        ok = ok && r.Get(nvp) && r.Get(nverts) && r.Get(npolys) && r.Get(ndverts) && r.Get(ndtris);
        // The range test on x and y must precede the lookup in seen, which would otherwise read
        // outside it.
        if (!ok || x < 0 || y < 0 || x >= tilesX || y >= tilesY || nvp < 3 || nvp > DT_VERTS_PER_POLYGON ||
            seen[size_t(y) * size_t(tilesX) + size_t(x)]) {
            why = "has a broken tile header";
            return false;
        }
        // Row by row: tile (2, 1) in a grid 4 wide is entry 6.
        seen[size_t(y) * size_t(tilesX) + size_t(x)] = true;
        t.x = x;
        t.y = y;
        t.nvp = nvp;
        // Each polygon takes 2 * nvp entries: its vertex indices, then as many for its edges'
        // neighbours. The products are formed in 64 bits so that large counts cannot wrap.
        ok = r.GetArray(t.verts, uint64_t(nverts) * 3) && r.GetArray(t.polys, uint64_t(npolys) * 2 * uint64_t(nvp)) &&
             r.GetArray(t.flags, npolys) && r.GetArray(t.areas, npolys) && r.GetArray(t.detailMeshes, uint64_t(npolys) * 4) &&
             r.GetArray(t.detailVerts, uint64_t(ndverts) * 3) && r.GetArray(t.detailTris, uint64_t(ndtris) * 4);
        if (!ok || !t.Valid()) {
            why = "has a broken tile";
            return false;
        }
        out.tiles.push_back(std::move(t));
    }
    if (!r.AtEnd()) {
        why = "has trailing bytes";
        return false;
    }
    return true;
}

// Float and mask members by name; a bad one is logged and keeps its default.
struct FloatMember {
    // One accepted settings member: its JSON key, where it is stored, and its inclusive range.
    const char* name;
    float NavMeshBuildSettings::*field;
    float min, max;
};
constexpr FloatMember FloatMembers[] = {
    {"agentRadius", &NavMeshBuildSettings::agentRadius, 0.0f, 10.0f},
    {"agentHeight", &NavMeshBuildSettings::agentHeight, 0.05f, 20.0f},
    {"agentClimb", &NavMeshBuildSettings::agentClimb, 0.0f, 10.0f},
    {"agentSlope", &NavMeshBuildSettings::agentSlope, 0.0f, 89.0f},
    // Below these a big scene's voxel grid would not fit in memory.
    {"cellSize", &NavMeshBuildSettings::cellSize, 0.05f, 2.0f},
    {"cellHeight", &NavMeshBuildSettings::cellHeight, 0.02f, 1.0f},
};

std::string Number(float v) {
    char text[32];
    // %g drops trailing zeros, so messages say 0.05 rather than 0.050000.
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

}  // namespace

// Starts from the defaults and overwrites them member by member, so one bad value does not cost
// the others. Empty text is a normal case and logs nothing.
NavMeshBuildSettings NavMesh::ReadSettings(std::string_view json, std::string_view sceneName) {
    NavMeshBuildSettings s;
    const std::string where = "scene \"" + std::string(sceneName) + "\": navigation settings";
    if (json.empty()) return s;
    nlohmann::ordered_json doc;
    if (JsonStatus st = Json::Parse(json, doc); !st) {
        LogError("NavMesh", where + " do not read (" + st.message + "); defaults apply");
        return s;
    }
    if (!doc.is_object()) {
        LogError("NavMesh", where + " must be an object; defaults apply");
        return s;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& value = it.value();
        bool known = false;
        for (const FloatMember& m : FloatMembers) {
            if (key != m.name) continue;
            known = true;
            // Anything but a number becomes NaN, so the test below rejects wrong types and
            // out-of-range values in one branch.
            double v = value.is_number() ? value.get<double>() : std::nan("");
            if (std::isfinite(v) && v >= m.min && v <= m.max) {
                s.*m.field = float(v);
            } else {
                LogError("NavMesh", where + ": \"" + key + "\" must be a number from " + Number(m.min) + " to " +
                                        Number(m.max) + "; the default " + Number(s.*m.field) + " is kept");
            }
        }
        // The accepted span covers masks written as signed or unsigned: -1 and 4294967295 both
        // store all 32 bits.
        for (auto [name, field] : {std::pair{"walkableLayers", &NavMeshBuildSettings::walkableLayers},
                                   std::pair{"ignoreLayers", &NavMeshBuildSettings::ignoreLayers}}) {
            if (key != name) continue;
            known = true;
            if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= int64_t(UINT32_MAX)) {
                s.*field = static_cast<uint32_t>(value.get<int64_t>());  // -1 is every layer
            } else {
                LogError("NavMesh", where + ": \"" + key + "\" must be a layer mask (an integer); the default is kept");
            }
        }
        if (!known) LogError("NavMesh", where + ": unknown member \"" + ShortenForLog(key, 60) + "\" is ignored");
    }
    // Checked after the loop because it needs both final values, whatever their order in the JSON.
    // A height of 0.5 with cells of 0.2 fails, being below 0.6, and both return to defaults since
    // either may be the cause.
    if (s.agentHeight < 3 * s.cellHeight) {
        LogError("NavMesh", where + ": \"agentHeight\" must be at least three cell heights; the defaults of both are kept");
        s.agentHeight = NavMeshBuildSettings{}.agentHeight;
        s.cellHeight = NavMeshBuildSettings{}.cellHeight;
    }
    return s;
}

// Returns true once a mesh is installed, from the file or from a fresh build. On false the scene
// has no mesh, even if it had one before.
bool NavMesh::Bake(Scene& scene) {
    // Recorded before anything can fail, so that Active does not try the same scene again.
    State().autoBaked = &scene;
    NavMeshBuildSettings settings = ReadSettings(scene.settings.navigation, scene.name());
    NavMeshBuilder::Input input = NavMeshBuilder::Collect(scene, settings);
    // Needed before the file is opened: it decides whether the baked mesh still fits the scene.
    const uint64_t hash = NavMeshBuilder::Hash(input, settings);
    Drop();
    const std::string label = "\"" + scene.name() + "\"";

    if (auto file = BakedFilePath(scene); file && Files::FileExists(*file)) {
        IoResult<Bytes> read = Files::ReadBytes(*file, MaxBakedFileBytes);
        NavBakeData data;
        std::string why;
        if (!read.Ok()) {
            why = "does not read (" + read.status.message + ")";
        } else if (Decode(read.value, hash, data, why) && Install(scene, settings, std::move(data), hash, why)) {
            return true;
        }
        Drop();
        LogError("NavMesh", "the baked file of " + label + " " + why + "; the scene is baked again");
    }

    // Separate from the data above, which a failed decode may have left half filled.
    NavBakeData data;
    std::string error;
    switch (NavMeshBuilder::Build(input, settings, data, error)) {
        case NavMeshBuilder::Result::Ok: break;
        case NavMeshBuilder::Result::NothingWalkable:
            // A menu scene has no colliders at all and needs no word; a level without floors does.
            if (input.sources.empty())
                Log("NavMesh", label + " has no colliders: no navigation mesh");
            else
                LogWarning("NavMesh", label + " has nothing walkable: no navigation mesh");
            return false;
        case NavMeshBuilder::Result::TooLarge:
        case NavMeshBuilder::Result::Failed:
            LogError("NavMesh", label + " could not be baked: " + error);
            return false;
    }
    // Counted once the build is done, so a mesh that Install then refuses counts too.
    ++State().bakes;
    std::string why;
    if (!Install(scene, settings, std::move(data), hash, why)) {
        Drop();
        LogError("NavMesh", label + " could not be baked: " + why);
        return false;
    }
    return true;
}

// Does nothing when the mesh belongs to another scene, so clearing an old scene late does not
// remove the new one's mesh.
void NavMesh::Clear(const Scene& scene) {
    if (State().scene == &scene) Drop();
}

bool NavMesh::HasMesh() { return Active(); }

// Finds both ends on the mesh, searches a corridor of polygons between them, then pulls it
// straight into corners. A partial path also returns true, so callers must read path.status to
// know whether the goal is reached.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    path.ClearCorners();
    if (!Active()) return false;
    uint32_t startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!Nearest(from, AgentExtents(), start, startRef)) return false;
    bool farEnd = false;
    if (!Nearest(to, AgentExtents(), end, endRef)) {
        // A target off the mesh is approached as near as the mesh allows.
        farEnd = true;
        if (!Nearest(to, AgentExtents() * 8.0f, end, endRef)) return false;
    }
    NavState& s = State();
    // Counted only when both ends were found, so calls that fail earlier do not show up.
    ++s.searches;
    std::vector<dtPolyRef> polys(MaxPathPolys);
    int count = 0;
    // Detour takes positions as three consecutive floats, which &start.x provides through the x,
    // y, z layout of Vector3.
    dtStatus st = s.query->findPath(startRef, endRef, &start.x, &end.x, &Filter(), polys.data(), &count, MaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    // Partial if the goal was off the mesh, if Detour says so, or if the corridor stops at another
    // polygon.
    const bool partial = farEnd || dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[size_t(count - 1)] != endRef;
    // The straight path needs an end inside the corridor, so the goal is replaced by the nearest
    // point on the last polygon reached.
    if (polys[size_t(count - 1)] != endRef) {
        Vector3 closest;
        bool over = false;
        if (dtStatusSucceed(s.query->closestPointOnPoly(polys[size_t(count - 1)], &end.x, &closest.x, &over))) end = closest;
    }
    std::vector<float> corners(size_t(MaxCorners) * 3);
    int ncorners = 0;
    st = s.query->findStraightPath(&start.x, &end.x, polys.data(), count, corners.data(), nullptr, nullptr, &ncorners, MaxCorners);
    if (dtStatusFailed(st) || ncorners == 0) return false;
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back({corners[size_t(i) * 3], corners[size_t(i) * 3 + 1], corners[size_t(i) * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// hit is reset first, so a failed call never leaves an earlier result in it.
bool NavMesh::SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    // The negated comparison also refuses a NaN distance.
    if (!Active() || !(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
    Vector3 point;
    uint32_t poly = 0;
    if (!Nearest(p, Vector3(maxDistance, maxDistance, maxDistance), point, poly)) return false;
    const float d = Distance(p, point);
    // Nearest searches a box, whose corners reach farther than the radius: with maxDistance 1 a
    // point up to 1.73 away could be found.
    if (d > maxDistance) return false;
    hit.position = point;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Goes through Active and may bake; the two counters below read the state directly and do not.
int NavMesh::polygonCount() { return Active() ? State().polygons : 0; }
int NavMesh::bakeCount() { return State().bakes; }
int NavMesh::pathSearchCount() { return State().searches; }

// Asks for the mesh of this very scene without going through Active, so it never bakes and the
// scene need not be the active one.
bool NavMesh::WriteBakedFile(const Scene& scene, std::string_view path) {
    NavState& s = State();
    if (!s.mesh || s.scene != &scene) {
        LogError("NavMesh", "\"" + scene.name() + "\" has no navigation mesh to write");
        return false;
    }
    // An explicit path wins over the place derived from the scene.
    std::optional<std::filesystem::path> target;
    if (!path.empty())
        target = std::filesystem::path(std::string(path));
    else
        target = BakedFilePath(scene);
    if (!target) {
        LogError("NavMesh", "\"" + scene.name() + "\" was not loaded from a file: its baked file has no place");
        return false;
    }
    // Uses the data and hash kept by Install, so the file loads for as long as the scene's input
    // hashes the same.
    Bytes bytes = Encode(s.data, s.hash);
    if (IoStatus st = Files::WriteAtomic(*target, bytes); !st) {
        LogError("NavMesh", "the baked file of \"" + scene.name() + "\" was not written: " + st.message);
        return false;
    }
    return true;
}

// halfExtents reaches that far to each side of p. point is written only on success, while poly is
// 0 after a failure.
bool NavMesh::Nearest(Vector3 p, Vector3 halfExtents, Vector3& point, uint32_t& poly) {
    poly = 0;
    if (!Active() || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    dtPolyRef ref = 0;
    Vector3 nearest;
    // Detour reports success with reference 0 when the box holds no polygon, so both must be
    // tested.
    if (dtStatusFailed(State().query->findNearestPoly(&p.x, &halfExtents.x, &Filter(), &ref, &nearest.x)) || ref == 0)
        return false;
    point = nearest;
    poly = ref;
    return true;
}

// Slides from one point towards another across connected polygons, stopping at the mesh border,
// and returns the polygon it ends on for the next call.
bool NavMesh::MoveAlong(uint32_t fromPoly, Vector3 from, Vector3 to, Vector3& point, uint32_t& poly) {
    if (!Active() || fromPoly == 0) return false;
    NavState& s = State();
    // Catches references unknown to this mesh. One from an earlier mesh may still match by chance,
    // which is why holders compare generation() as well.
    if (!s.mesh->isValidPolyRef(fromPoly)) return false;
    constexpr int MaxVisited = 16;
    dtPolyRef visited[MaxVisited];
    int nvisited = 0;
    Vector3 result;
    if (dtStatusFailed(s.query->moveAlongSurface(fromPoly, &from.x, &to.x, &Filter(), &result.x, visited, &nvisited, MaxVisited)) ||
        nvisited == 0)
        return false;
    // The visited polygons are in order, so the last is where the move ended.
    poly = visited[nvisited - 1];
    float h = 0;
    // moveAlongSurface does not fit y to the surface, so the height is looked up separately; if
    // that fails, y stays as it was.
    if (dtStatusSucceed(s.query->getPolyHeight(poly, &result.x, &h))) result.y = h;
    point = result;
    return true;
}

// Compare for equality only: a single bake can raise it more than once, because Bake and Install
// both drop the old mesh.
uint64_t NavMesh::generation() { return Generation(); }

// Half sizes of the search box for an agent, from the settings of the last installed mesh. Radius
// 0.5 and height 2 give (1.25, 1.2, 1.25); small agents still get at least (0.5, 1, 0.5).
Vector3 NavMesh::AgentExtents() {
    const NavMeshBuildSettings& s = State().settings;
    // Wide enough to find the mesh from a point at a wall (the mesh keeps a radius away from it).
    const float r = std::max(0.5f, s.agentRadius * 2.5f);
    return {r, std::max(1.0f, s.agentHeight * 0.6f), r};
}

}  // namespace engine
