#pragma once

#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshPath.h"
#include "Engine/Physics/BoxCollider.h"
#include "tests/Host/TestHost.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace navtest {

// A 20 x 20 floor with its top at y = 0, and helpers for the obstacles put on it.
class NavTest : public testhost::EngineTest {
protected:
    engine::BoxCollider* Box(const std::string& name, engine::Vector3 center, engine::Vector3 size, int layer = 0) {
        engine::GameObject* o = Spawn(name);
        o->transform().SetPosition(center);
        o->SetLayer(layer);
        auto* b = o->AddComponent<engine::BoxCollider>();
        b->size = size;
        return b;
    }
    void Floor(float size = 20) { Box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
    // A wall across the straight line from (-8, 0, 0) to (8, 0, 0).
    engine::BoxCollider* Wall(int layer = 0) { return Box("Wall", {0, 1.5f, 0}, {2, 3, 8}, layer); }
    bool Bake() { return engine::NavMesh::Bake(*engine::Runtime::Get().activeScene()); }

    static float Length(const engine::NavMeshPath& path) {
        float d = 0;
        for (size_t i = 0; i + 1 < path.corners.size(); ++i) d += engine::Distance(path.corners[i], path.corners[i + 1]);
        return d;
    }
    // Closer to the wall's footprint than the agent's radius less one cell: the mesh's eroded edge
    // lies on the cell grid, so an agent rounding a corner may come that much nearer, never more.
    static bool InsideWall(engine::Vector3 p) {
        const float dx = std::max(std::fabs(p.x) - 1.0f, 0.0f);
        const float dz = std::max(std::fabs(p.z) - 4.0f, 0.0f);
        return std::hypot(dx, dz) < 0.2f;
    }
};

}  // namespace navtest
