/*
 * Mirrors the engine's colliders, bodies and joints into two Bullet worlds: a dynamics world that
 * simulates contacts and a collision world that serves queries and triggers. Registering a
 * component makes just a proxy; Sync later compares each proxy with its component and builds,
 * moves or rebuilds the Bullet objects. Step syncs, hands velocities to Bullet, simulates, writes
 * poses back, syncs again and then reports contacts and triggers. Proxies own the Bullet objects,
 * while components and Bullet hold raw pointers to them, so objects leave their world before they
 * are freed.
 */
#include "Engine/Physics/PhysicsWorld.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ConeTwistJoint.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/ICollisionListener.h"
#include "Engine/Physics/ITriggerListener.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/Terrain.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace detail {

struct BodyProxy;

// The Bullet side of one collider. The query object, the static object and a body's compound all
// point at the same shape, so each of them must let go before the shape is replaced or freed;
// DetachShape keeps that order.
struct ColliderProxy {
    Collider* collider = nullptr;
    uint64_t id = 0;
    // Null before the first sync and after a failed build. Such a collider has no Bullet objects,
    // so steps and queries pass it by.
    std::unique_ptr<btCollisionShape> shape;
    // Points into meshVertices and meshIndices without copying them, so neither vector may be
    // resized or refilled while a triangle mesh shape is alive.
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;  // a terrain's grid in world units, which Bullet reads in place
    btTransform offset = btTransform::getIdentity();  // centre offset in the object's frame
    btTransform pose = btTransform::getIdentity();    // last world pose pushed to Bullet
    std::unique_ptr<btCollisionObject> queryObject;   // collision world: every collider
    std::unique_ptr<btCollisionObject> staticObject;  // dynamics world: static solid colliders
    // Also set for triggers, although these never enter the body's children. ReportTriggers relies
    // on it to tell a body's own sensors and to see which colliders can move.
    BodyProxy* body = nullptr;
    bool trigger = false;
    std::vector<double> key;  // what the shape was built from
};

// The Bullet side of one Rigidbody. Its shape is a compound even for a single collider, so
// children can be placed relative to the body and removed or added by rebuilding the compound.
struct BodyProxy {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // stands in when the body has no solid collider
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // solid colliders, in compound order
    // Set when a child is added, so that Sync rebuilds the body once after all colliders are
    // handled. It starts true, which is how a new body gets its first build.
    bool dirty = true;
    float builtMass = 0;
    bool builtKinematic = false;
    bool sweptShort = false;  // this step's velocity was cut short by the continuous sweep
    Vector3 sweptVelocity;    // the velocity it had before the cut
    // Sync compares the transform with this pose. A difference means something other than the
    // simulation moved the object, and the body is then teleported.
    btTransform written = btTransform::getIdentity();  // pose written back to the transform
    Vector3 stepVelocity;                              // velocity going into the last step
};

// The Bullet side of one cone twist joint. The constraint comes and goes with its bodies, while
// the frames outlast it, so a joint rebuilt in mid-motion keeps the rest pose it was authored
// with.
struct JointProxy {
    ConeTwistJoint* joint = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    btRigidBody* a = nullptr;  // the Bullet bodies the constraint was made with
    btRigidBody* b = nullptr;
    // Stays true when the constraint is removed because a body was rebuilt. Clearing it makes the
    // next sync take the current poses as the new rest pose.
    bool framed = false;  // frames fixed from the rest pose
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();  // in B's frame, or the world's
    std::vector<double> key;  // what the frames and limits were built from
};

// The Bullet side of one hinge, with the same life cycle as JointProxy. Limits and motor are not
// part of the key because they are applied to the live constraint at every sync.
struct HingeProxy {
    HingeJoint* hinge = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    bool framed = false;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();  // in B's frame, or the world's
    std::vector<double> key;                          // what the frames were built from
};

}  // namespace detail

using detail::BodyProxy;
using detail::HingeProxy;
using detail::ColliderProxy;
using detail::JointProxy;

namespace {

// Stored as the user index of Bullet objects to say what the user pointer is: a ColliderProxy or a
// BodyProxy. The casts in LayerDispatcher and ColliderOf depend on the two being set together.
constexpr int TagCollider = 1;
constexpr int TagBody = 2;
// Keeps the division by mass in Step defined for a zero or negative mass, and keeps such a body
// dynamic, since Bullet treats a mass of 0 as static.
constexpr float MinimumMass = 1e-7f;
// Lower bound for half-extents and radii, so a collider flattened to zero size still gives Bullet
// a shape with some volume.
constexpr float MinimumExtent = 1e-4f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Leaves the scale out: Bullet transforms here are rigid, and scale is built into the shapes
// instead.
btTransform ObjectPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}
// One factor per axis, 0 for frozen and 1 for free: freezing only Y gives (1, 0, 1). Step uses it
// twice, as Bullet's own factor and to scale the velocity it passes in.
btVector3 LinearFactor(RigidbodyConstraints c) {
    return {Has(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    return {Has(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Tells real movement from rounding noise. Positions may differ by a millionth of a unit.
// Rotations are compared by the absolute dot product because q and -q are the same rotation; the
// tolerance is an angle of roughly 0.05 degrees.
bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr float Eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > Eps * Eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1) < 1e-7f;
}

using PairKey = std::pair<uint64_t, uint64_t>;
// Puts the smaller id first, so (7, 3) and (3, 7) both become (3, 7) and a pair has one entry
// whichever side finds it.
PairKey MakeKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// For objects of the collision world, whose user pointer is a ColliderProxy. In the dynamics world
// a body's pointer is a BodyProxy, so this cast must not be used there.
ColliderProxy* QueryProxy(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }

// The objects whose listeners hear about one side of a pair: the collider's own object, then its
// body owner when that is another object.
std::vector<Ref<GameObject>> Receivers(Collider& c) {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(&c.gameObject())};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        out.emplace_back(&rb->gameObject());
    return out;
}

template <typename Listener, typename Fn>
void Deliver(const std::vector<Ref<GameObject>>& receivers, const char* callback, Fn&& fn) {
    // The listeners are gathered before the first call, because a callback may add or destroy
    // components and so change the lists being walked. Weak references let the second loop notice
    // the ones that have gone.
    std::vector<Ref<Component>> targets;
    for (const auto& r : receivers)
        if (GameObject* o = r.Get())
            for (const auto& c : o->components())
                if (dynamic_cast<Listener*>(c.get())) targets.emplace_back(c.get());
    for (const auto& t : targets) {
        Component* c = t.Get();
        // An earlier listener in this same delivery may have destroyed this one.
        if (!c || c->IsPendingDestroy()) continue;
        auto* l = dynamic_cast<Listener*>(c);
        Runtime::Get().SafeCall(*c, callback, [&] { fn(*l); });
    }
}

// Broadphase pairs in the collision world are only needed where a trigger takes part.
struct TriggerPairFilter : btOverlapFilterCallback {
    // Triggers are the ghost objects in the collision world. Pairs of two solids are refused here,
    // which spares their upkeep; rays, sweeps and overlap tests walk the broadphase itself and do
    // not need pairs.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        return a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
               b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
    }
};

}  // namespace

namespace {
// The one world's ignored collider pairs, for Bullet's process-wide compound child callback.
const std::set<PairKey>* gIgnoredPairs = nullptr;

// Bullet asks this for each pair of child shapes, and true lets them collide. The user pointer is
// set in BuildCollider; a shape without one, such as a body's placeholder, has no collider id to
// look up and is let through.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    if (!gIgnoredPairs || gIgnoredPairs->empty()) return true;
    auto* ca = static_cast<const ColliderProxy*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderProxy*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return !gIgnoredPairs->count(MakeKey(ca->id, cb->id));
}

// Applies the layer matrix and the ignored collider pairs to simulated contacts, read live each step.
class LayerDispatcher : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const PhysicsWorld* world, const std::set<PairKey>* ignored)
        : btCollisionDispatcher(config), world_(world), ignored_(ignored) {}
    // The one rule for whether two simulated objects meet. Bullet's narrow phase, the continuous
    // sweep and ClearIgnoredManifolds all ask it, so a change here reaches the three of them
    // together.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        if (!world_->LayersCollide(LayerOf(a), LayerOf(b))) return false;
        return !AllPairsIgnored(a, b);
    }
    // The colliders an object in the dynamics world stands for: a static collider, or a body's
    // solid children.
    static std::vector<const ColliderProxy*> CollidersOf(const btCollisionObject* o) {
        // The user index has to be checked before the cast, since bodies and static colliders
        // store different proxy types in the same pointer.
        if (o->getUserIndex() == TagBody) {
            const auto* bp = static_cast<const BodyProxy*>(o->getUserPointer());
            return {bp->children.begin(), bp->children.end()};
        }
        return {static_cast<const ColliderProxy*>(o->getUserPointer())};
    }
    // Mixed cases (a body with several colliders, only some ignored) are sorted out per child
    // shape by ChildShapesCollide.
    bool AllPairsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
        if (ignored_->empty()) return false;
        auto ca = CollidersOf(a), cb = CollidersOf(b);
        // A body with no solid collider has an empty list. Without this check the loops below
        // would find no counterexample and call the pair ignored.
        if (ca.empty() || cb.empty()) return false;
        // One pair that is not ignored keeps the objects colliding. For a body with colliders 1
        // and 2 against static collider 3, ignoring just (1, 3) gives false here, and the child
        // callback then drops child 1 alone.
        for (const ColliderProxy* x : ca)
            for (const ColliderProxy* y : cb)
                if (!ignored_->count(MakeKey(x->id, y->id))) return false;
        return true;
    }
    // A body counts with the layer of the Rigidbody's own object, whatever layers its child
    // colliders are on. Triggers and queries use the collider's object instead.
    static int LayerOf(const btCollisionObject* o) {
        if (o->getUserIndex() == TagBody) return static_cast<BodyProxy*>(o->getUserPointer())->rb->gameObject().layer();
        return static_cast<ColliderProxy*>(o->getUserPointer())->collider->gameObject().layer();
    }

private:
    const PhysicsWorld* world_;
    const std::set<PairKey>* ignored_;
};
}  // namespace

// Owns both Bullet worlds, the proxies and the pair state. In each world the configuration,
// dispatcher and broadphase are declared before the world that points to them, so they are built
// first and destroyed after it.
struct PhysicsWorld::Impl {
    // The dispatcher keeps the address of ignoredPairs, which is constructed later; taking the
    // address is fine, but nothing may read the set until construction is complete.
    explicit Impl(const PhysicsWorld* owner) : dispatcher(&config, owner, &ignoredPairs) {
        // The pair set and the two callbacks below are process-wide, so a second Impl would take
        // them over from the first. Since bodies are compounds, one callback serves a body against
        // a static collider and the other a body against a body.
        gIgnoredPairs = &ignoredPairs;
        gCompoundChildShapePairCallback = &ChildShapesCollide;
        gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
        world.getSolverInfo().m_numIterations = Physics::SolverIterations;
        // Does not move any body: bodies opt out of world gravity in RebuildBody and Step gives
        // each one its own.
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(true);
        // Makes Bullet record each ghost's overlaps in the ghost's own pair cache, which is the
        // list ReportTriggers reads. Without it those caches would stay empty.
        queryBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        queryBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&triggerFilter);
        // The collision world's own detection pass is not run here. Sync refreshes the box of each
        // collider that moved.
        queryWorld.setForceUpdateAllAabbs(false);
    }
    // Joints and hinges go first because constraints point at bodies, and colliders go before the
    // bodies that hold them. Each Drop call erases its own entry, which is what ends these loops.
    ~Impl() {
        while (!joints.empty()) DropJoint(*joints.back());
        while (!hinges.empty()) DropHinge(*hinges.back());
        while (!colliders.empty()) DropCollider(*colliders.back());
        while (!bodies.empty()) DropBody(*bodies.back());
    }

    // Dynamics world.
    btDefaultCollisionConfiguration config;
    LayerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Collision world for queries and triggers.
    btDefaultCollisionConfiguration queryConfig;
    btCollisionDispatcher queryDispatcher{&queryConfig};
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld queryWorld{&queryDispatcher, &queryBroadphase, &queryConfig};
    btGhostPairCallback ghostCallback;
    TriggerPairFilter triggerFilter;

    // Held by unique_ptr so that a proxy keeps its address when the vector grows: components,
    // Bullet user pointers and the children lists all point straight at it.
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    std::vector<std::unique_ptr<HingeProxy>> hinges;

    // An overlap that was present in the last step. The receivers are stored with it, so an exit
    // can still be delivered after a collider has been detached or destroyed.
    struct TriggerPair {
        Ref<Collider> a, b;  // a has the lower id
        std::vector<Ref<GameObject>> receiversA, receiversB;
    };
    // A contact that has been reported as entered. Its receivers stay those of the enter event
    // until the exit, whereas ReportTriggers refreshes the receivers of a trigger pair at every
    // step.
    struct ContactPair {
        Ref<Collider> a, b;
        std::vector<Ref<GameObject>> receiversA, receiversB;
    };
    std::map<PairKey, TriggerPair> triggerPairs;
    std::map<PairKey, ContactPair> contactPairs;
    // Bit b of row a is set when layers a and b ignore each other. The matrix is kept symmetric by
    // writing both rows, and all zeros means every pair of layers collides.
    uint32_t ignoreMatrix[32] = {};
    std::set<PairKey> ignoredPairs;  // collider ids
    int64_t steps = 0;

    // ---- Shapes

    std::unique_ptr<btCollisionShape> BuildShape(ColliderProxy& cp) {
        Collider& c = *cp.collider;
        Vector3 s = c.transform().lossyScale();
        // The signed scale places the centre and the absolute scale sizes the shape. A box with
        // size 2 and centre 1 at an x scale of -3 gets a half-extent of 3 and a centre at -3.
        Vector3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        cp.offset = btTransform::getIdentity();
        cp.meshArray.reset();
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            Vector3 half = Scale(Vector3{std::fabs(box->size.x), std::fabs(box->size.y), std::fabs(box->size.z)}, as) * 0.5f;
            cp.offset.setOrigin(ToBt(Scale(box->center, s)));
            return std::make_unique<btBoxShape>(btVector3(std::max(half.x, MinimumExtent), std::max(half.y, MinimumExtent),
                                                          std::max(half.z, MinimumExtent)));
        }
        if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
            cp.offset.setOrigin(ToBt(Scale(sphere->center, s)));
            return std::make_unique<btSphereShape>(std::max(sphere->worldRadius(), MinimumExtent));
        }
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
            Vector3 a, b;
            float r;
            capsule->WorldSegment(a, b, r);
            r = std::max(r, MinimumExtent);
            // Bullet wants the length of the straight part without the two round caps, and that is
            // the distance between the segment's end points.
            float h = (b - a).Magnitude();
            cp.offset.setOrigin(ToBt(Scale(capsule->center, s)));
            // 0 is X, 1 is Y and 2 is Z. Values outside the range go to the nearest end, so -1
            // acts as X and 5 as Z.
            switch (std::clamp(capsule->direction, 0, 2)) {
                case 0: return std::make_unique<btCapsuleShapeX>(r, h);
                case 2: return std::make_unique<btCapsuleShapeZ>(r, h);
                default: return std::make_unique<btCapsuleShape>(r, h);
            }
        }
        if (auto* character = dynamic_cast<CharacterController*>(&c)) {
            Vector3 center;
            float r, h;
            character->WorldCapsule(center, r, h);
            r = std::max(r, MinimumExtent);
            // The height includes both caps: height 2 with radius 0.5 leaves a straight part of 1,
            // and a height below the diameter leaves a sphere. The offset stays identity, since
            // ProxyPose returns the capsule's world centre directly.
            return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
        }
        if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) return BuildMesh(cp, *mesh, s);
        if (auto* terrain = dynamic_cast<Terrain*>(&c)) return BuildTerrain(cp, *terrain);
        // Other collider kinds get no shape, and BuildCollider then leaves them out of both
        // worlds.
        return nullptr;
    }

    // Scene data sets the fields after the component is made, so the grids are checked here, when
    // the terrain enters the world.
    static std::unique_ptr<btCollisionShape> BuildTerrain(ColliderProxy& cp, const Terrain& terrain) {
        std::string where = "Terrain on \"" + terrain.gameObject().Path() + "\": ";
        // A terrain without layers paints nothing; only a grid that is there and wrong is an error.
        if (!terrain.layers.empty() || !terrain.alphamap.empty())
            if (std::string e = terrain.AlphamapError(); !e.empty()) LogError("Physics", where + e + "; it has no layer weights");
        if (std::string e = terrain.HeightsError(); !e.empty()) {
            LogError("Physics", where + e + "; it takes no part in physics");
            return nullptr;
        }
        int res = terrain.heightmapResolution;
        // Resizing may move this buffer, which the previous heightfield read in place. That is in
        // order here because BuildCollider detaches and frees the old shape before building a new
        // one.
        cp.heights.resize(terrain.heights.size());
        float lo = 0, hi = 0;
        for (size_t i = 0; i < cp.heights.size(); ++i) {
            cp.heights[i] = terrain.heights[i] * terrain.size.y;
            // Both bounds start from the first sample, not from 0. A terrain that lies between 10
            // and 30 would otherwise get the range 0 to 30 and sit at the wrong height.
            lo = i == 0 ? cp.heights[i] : std::min(lo, cp.heights[i]);
            hi = i == 0 ? cp.heights[i] : std::max(hi, cp.heights[i]);
        }
        // Bullet centres the grid on its local origin, heights included; the object is the corner.
        if (hi - lo < MinimumExtent) hi = lo + MinimumExtent;
        auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, cp.heights.data(), btScalar(1), btScalar(lo),
                                                                 btScalar(hi), 1, PHY_FLOAT, false);
        // A row of res samples spans res - 1 cells: 5 samples over 100 units are 25 apart. The y
        // scale is 1 because the heights were already multiplied by size.y.
        shape->setLocalScaling(btVector3(terrain.size.x / float(res - 1), 1, terrain.size.z / float(res - 1)));
        shape->setMargin(0.001f);
        // Moves Bullet's centred grid back to the corner. A 100 by 100 terrain with heights from
        // 10 to 30 gets the offset (50, 20, 50).
        cp.offset.setOrigin(btVector3(terrain.size.x / 2, (lo + hi) / 2, terrain.size.z / 2));
        return shape;
    }

    std::unique_ptr<btCollisionShape> BuildMesh(ColliderProxy& cp, MeshCollider& mesh, Vector3 scale) {
        const auto& verts = mesh.meshVertices();
        const auto& tris = mesh.meshTriangles();
        cp.meshVertices.clear();
        cp.meshIndices.clear();
        // Every vertex is copied, used or not, so the triangle indices can be taken over
        // unchanged. The scale goes into the copy because Bullet's transforms carry none.
        for (Vector3 v : verts) {
            Vector3 w = Scale(v, scale);
            cp.meshVertices.insert(cp.meshVertices.end(), {w.x, w.y, w.z});
        }
        // One or two leftover indices count as one bad triangle: 8 indices make two triangles and
        // one skipped.
        size_t skipped = tris.size() % 3 != 0 ? 1 : 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k)
                ok = ok && tris[i + k] >= 0 && static_cast<size_t>(tris[i + k]) < verts.size();
            if (!ok) {
                ++skipped;
                continue;
            }
            cp.meshIndices.insert(cp.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
        }
        std::string where = "MeshCollider on \"" + mesh.gameObject().Path() + "\"";
        if (skipped > 0)
            LogError("Physics", where + ": " + std::to_string(skipped) + " triangle(s) with bad indices were skipped");
        // Applies to convex meshes as well: vertices alone are not enough, at least one valid
        // triangle is required. The null result keeps the collider out of both worlds.
        if (cp.meshIndices.empty()) {
            LogError("Physics", where + " has no usable triangles; it takes no part in physics");
            return nullptr;
        }
        if (mesh.convex) {
            // The hull takes all the vertices, even those no triangle uses. Passing false to
            // addPoint puts off the bounds update, which then runs once after the last point
            // instead of once per point.
            auto hull = std::make_unique<btConvexHullShape>();
            for (size_t i = 0; i < cp.meshVertices.size(); i += 3)
                hull->addPoint(btVector3(cp.meshVertices[i], cp.meshVertices[i + 1], cp.meshVertices[i + 2]), false);
            hull->recalcLocalAabb();
            // Bullet's default margin would put the surface 4 cm outside the authored hull.
            hull->setMargin(0.001f);
            return hull;
        }
        // Bullet reads these arrays in place through the counts and strides given here, with three
        // indices per triangle and three scalars per vertex. The proxy has to keep them as long as
        // the shape.
        cp.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(cp.meshIndices.size() / 3), cp.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(cp.meshVertices.size() / 3), cp.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        return std::make_unique<btBvhTriangleMeshShape>(cp.meshArray.get(), true);
    }

    // Lists what a shape is built from, so that any difference leads to a rebuild; the pose is
    // left out because moving needs none. Mesh and terrain contents are not compared, just their
    // sizes and the mesh asset's address, so an edit that keeps the sizes is noticed only through
    // shapeRevision_. The scale is included since it is built into the shape.
    static std::vector<double> ShapeKey(const Collider& c) {
        Vector3 s = c.transform().lossyScale();
        std::vector<double> k{double(c.kind()), s.x, s.y, s.z, double(c.isTrigger), double(c.shapeRevision_)};
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            k.insert(k.end(), {box->center.x, box->center.y, box->center.z, box->size.x, box->size.y, box->size.z});
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            k.insert(k.end(), {sphere->center.x, sphere->center.y, sphere->center.z, sphere->radius});
        } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
            k.insert(k.end(), {capsule->center.x, capsule->center.y, capsule->center.z, capsule->radius, capsule->height,
                               double(capsule->direction)});
        } else if (auto* character = dynamic_cast<const CharacterController*>(&c)) {
            k.insert(k.end(), {character->center.x, character->center.y, character->center.z, character->radius,
                               character->height});
        } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
            k.insert(k.end(), {double(reinterpret_cast<uintptr_t>(mesh->mesh.get())), double(mesh->meshVertices().size()),
                               double(mesh->meshTriangles().size()), double(mesh->convex)});
        } else if (auto* terrain = dynamic_cast<const Terrain*>(&c)) {
            k.insert(k.end(), {terrain->size.x, terrain->size.y, terrain->size.z, double(terrain->heightmapResolution),
                               double(terrain->heights.size())});
        }
        return k;
    }

    static bool IsCharacter(const ColliderProxy& cp) { return cp.collider->kind() == ColliderKind::Character; }

    // The controller's capsule stays upright whatever its object's rotation.
    static btTransform ProxyPose(const ColliderProxy& cp) {
        if (auto* character = dynamic_cast<const CharacterController*>(cp.collider)) {
            Vector3 center;
            float r, h;
            character->WorldCapsule(center, r, h);
            return btTransform(btQuaternion::getIdentity(), ToBt(center));
        }
        return ObjectPose(cp.collider->transform()) * cp.offset;
    }

    // ---- Colliders

    void DetachShape(ColliderProxy& cp) {
        // The worlds hold raw pointers, so both objects are taken out before they are freed.
        // Triggers are not among a body's children, so detaching one does not rebuild the body.
        if (cp.queryObject) queryWorld.removeCollisionObject(cp.queryObject.get());
        if (cp.staticObject) world.removeCollisionObject(cp.staticObject.get());
        cp.queryObject.reset();
        cp.staticObject.reset();
        if (BodyProxy* bp = cp.body) {
            auto it = std::find(bp->children.begin(), bp->children.end(), &cp);
            if (it != bp->children.end()) {
                bp->children.erase(it);
                // The compound still points at this shape: rebuild it before the shape goes.
                RebuildBody(*bp);
            }
        }
        cp.body = nullptr;
        cp.shape.reset();
        cp.meshArray.reset();
    }

    void BuildCollider(ColliderProxy& cp, BodyProxy* bp, std::vector<double> key) {
        DetachShape(cp);
        Collider& c = *cp.collider;
        // The key and the body are stored before the build is tried. If it fails, Sync sees no
        // difference next time, so a bad mesh is logged once and not tried again until its data or
        // its body changes.
        cp.key = std::move(key);
        cp.trigger = c.isTrigger;
        cp.body = bp;
        cp.shape = BuildShape(cp);
        if (!cp.shape) return;
        cp.shape->setUserPointer(&cp);
        // Later syncs compare with this pose, and RebuildBody derives the child's place in the
        // compound from it, so it has to be set before the body is built.
        cp.pose = ProxyPose(cp);
        std::unique_ptr<btCollisionObject> q;
        // A trigger becomes a ghost object, which keeps its own list of overlapping objects for
        // ReportTriggers. Solids get a plain object that serves queries and can be found by a
        // ghost.
        if (cp.trigger) {
            q = std::make_unique<btPairCachingGhostObject>();
            q->setCollisionFlags(q->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            q = std::make_unique<btCollisionObject>();
        }
        q->setCollisionShape(cp.shape.get());
        q->setWorldTransform(cp.pose);
        q->setUserPointer(&cp);
        q->setUserIndex(TagCollider);
        q->setActivationState(DISABLE_DEACTIVATION);
        // The Bullet filter groups are left wide open here. Accept, Obstacle and ReportTriggers
        // apply layers, masks and trigger rules themselves.
        queryWorld.addCollisionObject(q.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        cp.queryObject = std::move(q);
        // Triggers stop here: they live in the collision world alone and do not reach the solver.
        if (cp.trigger) return;
        if (bp) {
            // Children stay sorted by id, so the compound's order, and with it the child index of
            // a contact, does not depend on which collider was built first. Inserting 7 into 2, 5,
            // 9 puts it before 9.
            auto pos = std::find_if(bp->children.begin(), bp->children.end(),
                                    [&](ColliderProxy* o) { return o->id > cp.id; });
            bp->children.insert(pos, &cp);
            bp->dirty = true;
            if (auto* mesh = dynamic_cast<MeshCollider*>(&c); mesh && !mesh->convex && !bp->rb->isKinematic)
                LogWarning("Physics", "MeshCollider on \"" + c.gameObject().Path() +
                                          "\" is not convex but belongs to a dynamic body; it will not collide with other meshes");
            return;
        }
        // A solid collider without a body gets its own object in the dynamics world. The character
        // controller also ends up here, as a static object that Sync moves, so simulated bodies
        // collide with it.
        auto s = std::make_unique<btCollisionObject>();
        s->setCollisionShape(cp.shape.get());
        s->setWorldTransform(cp.pose);
        s->setUserPointer(&cp);
        s->setUserIndex(TagCollider);
        s->setCollisionFlags(s->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Static objects are filtered against each other, since neither side could react to a
        // contact.
        world.addCollisionObject(s.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        cp.staticObject = std::move(s);
    }

    // The component's back pointer is cleared before the proxy is freed, so a second removal does
    // nothing. Pair state is left alone; exits are sent by FlushPairs.
    void DropCollider(ColliderProxy& cp) {
        DetachShape(cp);
        cp.collider->proxy_ = nullptr;
        auto it = std::find_if(colliders.begin(), colliders.end(), [&](const auto& p) { return p.get() == &cp; });
        // Erasing frees cp itself, so nothing may use it after this line.
        if (it != colliders.end()) colliders.erase(it);
    }

    // ---- Bodies

    // Bullet's own sweep needs a convex body shape and ours are compounds, so continuous bodies
    // are swept here: a sphere a little smaller than the body's narrowest half-extent runs along
    // this step's motion, and a hit on it shortens the step to arrive just at the contact.
    Vector3 SweptVelocity(BodyProxy& bp, Vector3 v, float dt) {
        btVector3 min, max;
        // The box is aligned to the world axes, so the narrowest half-extent depends on how the
        // body is turned at the moment.
        bp.body->getCollisionShape()->getAabb(bp.body->getWorldTransform(), min, max);
        const btVector3 half = (max - min) * btScalar(0.5);
        const btScalar narrow = std::min({half.x(), half.y(), half.z()});
        const Vector3 motion = v * dt;
        const float length = motion.Magnitude();
        // Motion no longer than the narrowest half-extent is left to normal contacts. With a
        // half-extent of 0.2 and a step of 0.02, a speed of 5 moves 0.1 and is not swept, while 60
        // moves 1.2 and is. The negated comparisons also send values that are not numbers this
        // way.
        if (!(narrow > 0) || !(length > narrow)) return v;
        // Skips the body itself, what it does not collide with, and what it already touches: the
        // contact solver has those.
        struct NotSelf : btCollisionWorld::ClosestConvexResultCallback {
            NotSelf(btCollisionObject* me, btDispatcher* dispatcher, btOverlappingPairCache* pairs, const btVector3& a,
                    const btVector3& b)
                : ClosestConvexResultCallback(a, b), me_(me), dispatcher_(dispatcher), pairs_(pairs) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
                // Objects without contact response, such as a body with no solid collider, cannot
                // stop this one.
                if (other == me_ || !other->hasContactResponse()) return false;
                if (!dispatcher_->needsCollision(me_, other)) return false;
                if (btBroadphasePair* pair = pairs_->findPair(me_->getBroadphaseHandle(), proxy); pair && pair->m_algorithm) {
                    btManifoldArray manifolds;
                    pair->m_algorithm->getAllContactManifolds(manifolds);
                    for (int i = 0; i < manifolds.size(); ++i)
                        if (manifolds[i]->getNumContacts() > 0) return false;
                }
                return true;
            }
            btCollisionObject* me_;
            btDispatcher* dispatcher_;
            btOverlappingPairCache* pairs_;
        };
        const btVector3 centre = (min + max) * btScalar(0.5);
        const btVector3 to = centre + ToBt(motion);
        // A narrowest half-extent of 0.5 gives a sphere of radius 0.4. The smaller sphere avoids
        // catching on surfaces the body merely slides along.
        btSphereShape sphere(narrow * btScalar(0.8));
        NotSelf hit(bp.body.get(), world.getDispatcher(), world.getBroadphase()->getOverlappingPairCache(), centre, to);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), centre),
                              btTransform(btQuaternion::getIdentity(), to), hit, 0);
        // A fraction of 1 means the way is clear for this step, so the velocity is returned
        // unchanged, which is how Step sees that nothing was cut.
        if (!hit.hasHit() || !(hit.m_closestHitFraction < 1)) return v;
        // Scaling the velocity scales the distance covered: a motion of 1.2 that hits at fraction
        // 0.5 becomes 0.6. Step remembers the full velocity and restores it after the simulation.
        return v * static_cast<float>(hit.m_closestHitFraction);
    }

    // Builds the Bullet body anew from the component and its current children. Joints on the old
    // body are detached first and made again by SyncJoints and SyncHinges, which run after the
    // bodies in Sync.
    void RebuildBody(BodyProxy& bp) {
        DetachJoints(bp.body.get());
        if (bp.body) world.removeRigidBody(bp.body.get());
        // The body points at its motion state and its compound, so it goes before either of them
        // is replaced.
        bp.body.reset();
        bp.motion.reset();
        Rigidbody& rb = *bp.rb;
        btTransform bodyPose = ObjectPose(rb.transform());
        // Children are placed relative to the body from their last world poses, in the order of
        // bp.children. The compound refers to the colliders' shapes without owning them.
        bp.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bp.children.size()));
        for (ColliderProxy* child : bp.children)
            bp.compound->addChildShape(bodyPose.inverse() * child->pose, child->shape.get());
        bool empty = bp.children.empty();
        // A body without solid colliders still needs a shape to have inertia and be simulated. The
        // small sphere provides it, and the no-contact flag set below keeps it from touching
        // anything.
        if (empty) {
            if (!bp.placeholder) bp.placeholder = std::make_unique<btSphereShape>(0.01f);
            bp.compound->addChildShape(btTransform::getIdentity(), bp.placeholder.get());
        }
        bool kinematic = rb.isKinematic;
        // Bullet expects a mass of 0 for a body that is moved from outside.
        float mass = kinematic ? 0 : std::max(rb.mass, MinimumMass);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            // Some shapes yield an inertia of zero, and Bullet would take that as an axis that
            // cannot turn. The replacement 0.4 * mass is that of a solid sphere of radius 1, so a
            // mass of 10 gives 4. The negated test also replaces a value that is not a number.
            bp.compound->calculateLocalInertia(mass, inertia);
            for (int i = 0; i < 3; ++i)
                if (!(inertia[i] > 0)) inertia[i] = 0.4f * mass;
        }
        bp.motion = std::make_unique<btDefaultMotionState>(bodyPose);
        btRigidBody::btRigidBodyConstructionInfo info(mass, bp.motion.get(), bp.compound.get(), inertia);
        info.m_linearDamping = 0;  // drag is ours, applied each step
        info.m_angularDamping = 0;
        bp.body = std::make_unique<btRigidBody>(info);
        int flags = bp.body->getCollisionFlags();
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        bp.body->setCollisionFlags(flags);
        // Step sets each body's gravity from useGravity and the scene, so the world must not
        // overwrite it when the body is added.
        bp.body->setFlags(bp.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Bodies are kept awake, because Step hands them new velocities each time and Bullet does
        // not move a sleeping body.
        bp.body->setActivationState(DISABLE_DEACTIVATION);
        bp.body->setUserPointer(&bp);
        bp.body->setUserIndex(TagBody);
        // Velocities are kept in the component, so a rebuild after a change of mass or colliders
        // does not stop the body.
        if (!kinematic) {
            bp.body->setLinearVelocity(ToBt(rb.velocity_));
            bp.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        // The flags have to be set before this call, as Bullet picks the body's filter group by
        // whether it is static or kinematic.
        world.addRigidBody(bp.body.get());
        bp.written = bodyPose;
        bp.builtMass = rb.mass;
        bp.builtKinematic = kinematic;
        bp.dirty = false;
    }

    void DropBody(BodyProxy& bp) {
        // Clearing the key is what forces the rebuild. The loop below sets cp->body to null, so a
        // collider left without any body would otherwise look unchanged to Sync and get no static
        // object.
        for (auto& cp : colliders)
            if (cp->body == &bp) {
                // Its colliders turn static (or attach to an outer body) at the next sync.
                cp->key.clear();
            }
        for (auto& cp : colliders)
            if (cp->body == &bp) {
                DetachShapeKeepBody(*cp, bp);
            }
        // Constraints leave first, then the body, then the motion state and compound it used.
        DetachJoints(bp.body.get());
        if (bp.body) world.removeRigidBody(bp.body.get());
        bp.body.reset();
        bp.motion.reset();
        bp.compound.reset();
        // Sync finds a collider's body through this pointer, so it must not outlive the proxy.
        bp.rb->proxy_ = nullptr;
        auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& p) { return p.get() == &bp; });
        if (it != bodies.end()) bodies.erase(it);
    }

    // The body is going away: its colliders leave it without rebuilding it.
    void DetachShapeKeepBody(ColliderProxy& cp, BodyProxy& bp) {
        auto it = std::find(bp.children.begin(), bp.children.end(), &cp);
        if (it != bp.children.end()) bp.children.erase(it);
        cp.body = nullptr;
    }

    // ---- Joints

    // A constraint holds its bodies: it leaves the world before either of them is rebuilt or goes.
    void DetachJoints(btRigidBody* body) {
        if (!body) return;
        for (auto& jp : joints)
            if (jp->constraint && (jp->a == body || jp->b == body)) RemoveConstraint(*jp);
        for (auto& hp : hinges)
            if (hp->constraint && (hp->a == body || hp->b == body)) RemoveHingeConstraint(*hp);
    }

    // Removes the constraint and forgets the bodies but keeps framed, the frames and the key, so
    // the hinge can come back with its old rest pose. Calling it without a constraint is harmless.
    void RemoveHingeConstraint(HingeProxy& hp) {
        if (hp.constraint) world.removeConstraint(hp.constraint.get());
        hp.constraint.reset();
        hp.a = hp.b = nullptr;
    }

    void DropHinge(HingeProxy& hp) {
        RemoveHingeConstraint(hp);
        hp.hinge->proxy_ = nullptr;
        auto it = std::find_if(hinges.begin(), hinges.end(), [&](const auto& p) { return p.get() == &hp; });
        if (it != hinges.end()) hinges.erase(it);
    }

    // The hinge axis becomes the frame's z, as Bullet's hinge turns about it.
    static btMatrix3x3 HingeBasis(Vector3 axis) {
        btVector3 z = ToBt(axis);
        // A zero, tiny or non-finite axis falls back to x. The comparison is negated so that a
        // value that is not a number fails it too.
        if (!(z.length2() > 1e-12f) || !std::isfinite(z.length2())) z = btVector3(1, 0, 0);
        z.normalize();
        // Picks a helper axis that is not nearly parallel to z, as the subtraction below would
        // leave almost nothing of it. The world y axis serves until z comes within about 26
        // degrees of it.
        btVector3 x = std::fabs(z.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
        x -= z * z.dot(x);
        x.normalize();
        // z × x keeps the frame right-handed. For the axis (0, 1, 0), x is (1, 0, 0) and y is (0,
        // 0, -1). The matrix below takes its values row by row, so the three vectors become its
        // columns.
        btVector3 y = z.cross(x);
        return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    }

    // Replaces infinities and values that are not numbers, which std::clamp and std::max cannot be
    // relied on to remove.
    static float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

    // Limits and motor are read every sync, so a limit lowered in play holds from the next step.
    static void ApplyHingeSettings(HingeProxy& hp) {
        HingeJoint& h = *hp.hinge;
        btHingeConstraint& c = *hp.constraint;
        if (h.useLimits) {
            float lo = std::clamp(Finite(h.minLimit), -180.0f, 180.0f);
            float hi = std::clamp(Finite(h.maxLimit), -180.0f, 180.0f);
            // An upper limit below the lower one is raised to it: 90 and 30 lock the hinge at 90.
            // Passed on as they are, they would mean a free hinge to Bullet.
            hi = std::max(hi, lo);
            c.setLimit(lo * SIMD_PI / 180.0f, hi * SIMD_PI / 180.0f);
        } else {
            c.setLimit(1, -1);  // a lower limit above the upper one leaves the hinge free
        }
        float dt = Time::fixedDeltaTime();
        float force = std::max(0.0f, Finite(h.motorForce));
        // Bullet's motor takes the largest impulse per step, not a force: a force of 100 with a
        // step of 0.02 allows an impulse of 2.
        c.enableAngularMotor(h.useMotor, Finite(h.motorTargetVelocity) * SIMD_PI / 180.0f, force * dt);
    }

    // Brings each hinge in line with its component. An unchanged hinge just gets its settings;
    // otherwise the constraint is removed and, if the hinge is active, made again. It must run
    // after the bodies are built, because it compares and stores their Bullet pointers.
    void SyncHinges() {
        for (auto& hpPtr : hinges) {
            HingeProxy& hp = *hpPtr;
            HingeJoint& h = *hp.hinge;
            BodyProxy* a = LiveBody(h.gameObject().GetComponent<Rigidbody>());
            Rigidbody* connected = h.connectedBody.Get();
            BodyProxy* b = LiveBody(connected);
            // Slot 0 means no connected body was ever set, which hinges to the world. A body that
            // was set and is gone leaves connected null with toWorld false, so the hinge becomes
            // inactive.
            bool toWorld = h.connectedBody.Slot() == 0;
            // The hinge's own body has to be live and dynamic, and the other side has to be the
            // world or a different live body.
            bool active = a && (toWorld || b) && b != a && !a->builtKinematic;
            Vector3 s = h.transform().lossyScale();
            std::vector<double> key{h.anchor.x, h.anchor.y, h.anchor.z, h.axis.x, h.axis.y, h.axis.z, s.x, s.y, s.z,
                                    double(toWorld), double(connected ? connected->Id() : 0)};
            btRigidBody* ba = a ? a->body.get() : nullptr;
            btRigidBody* bb = b ? b->body.get() : nullptr;
            // Frames stay valid while the anchor, axis, scale and connected body are the same. A
            // rebuilt Bullet body changes ba or bb but not the key, so the hinge is made again
            // with the frames it had.
            bool sameFrames = hp.framed && hp.key == key;
            if (hp.constraint && active && hp.a == ba && hp.b == bb && sameFrames) {
                ApplyHingeSettings(hp);
                continue;
            }
            RemoveHingeConstraint(hp);
            if (!sameFrames) hp.framed = false;
            if (!hp.framed && a && (toWorld || b)) {
                btTransform poseA = ObjectPose(h.transform());
                hp.frameA = btTransform(HingeBasis(h.axis), ToBt(Scale(h.anchor, s)));
                btTransform worldFrame = poseA * hp.frameA;
                // Writes the hinge's world frame in B's coordinates, so both frames coincide in
                // the current pose, and that pose becomes the zero angle.
                hp.frameB = toWorld ? worldFrame : ObjectPose(connected->transform()).inverse() * worldFrame;
                hp.framed = true;
            }
            hp.key = std::move(key);
            if (!active) continue;
            if (toWorld) {
                hp.constraint = std::make_unique<btHingeConstraint>(*ba, hp.frameA);
                // The one-body constructor derives its world frame from where the body is now.
                // Setting both frames puts back the saved one, so a hinge made again after the
                // body has swung keeps its place and zero angle.
                hp.constraint->setFrames(hp.frameA, hp.frameB);
            } else {
                hp.constraint = std::make_unique<btHingeConstraint>(*ba, *bb, hp.frameA, hp.frameB);
            }
            ApplyHingeSettings(hp);
            world.addConstraint(hp.constraint.get(), true);  // the door and its frame never collide
            hp.a = ba;
            hp.b = bb;
        }
    }

    // Like RemoveHingeConstraint, it leaves framed, the frames and the key in place for the next
    // build.
    void RemoveConstraint(JointProxy& jp) {
        if (jp.constraint) world.removeConstraint(jp.constraint.get());
        jp.constraint.reset();
        jp.a = jp.b = nullptr;
    }

    void DropJoint(JointProxy& jp) {
        RemoveConstraint(jp);
        jp.joint->proxy_ = nullptr;
        auto it = std::find_if(joints.begin(), joints.end(), [&](const auto& p) { return p.get() == &jp; });
        if (it != joints.end()) joints.erase(it);
    }

    // The body a joint may attach to, or null if the component is missing, disabled, about to be
    // destroyed or has no Bullet body yet. Joints turn inactive on null and come back when a later
    // sync finds the body again.
    static BodyProxy* LiveBody(Rigidbody* rb) {
        if (!rb || !rb->isActiveAndEnabled() || rb->IsPendingDestroy()) return nullptr;
        BodyProxy* bp = rb->proxy_;
        return bp && bp->body ? bp : nullptr;
    }

    // The twist axis becomes the frame's x, the swing axis its y; degenerate authoring falls back
    // to the nearest usable axes so the frame is always a rotation.
    static btMatrix3x3 JointBasis(Vector3 axis, Vector3 swing) {
        btVector3 x = ToBt(axis);
        if (!(x.length2() > 1e-12f) || !std::isfinite(x.length2())) x = btVector3(1, 0, 0);
        x.normalize();
        btVector3 y = ToBt(swing);
        if (!std::isfinite(y.length2())) y = btVector3(0, 1, 0);
        // Removes the part of the swing axis that runs along the twist axis, so the two become
        // perpendicular.
        y -= x * x.dot(y);
        // A swing axis parallel to the twist axis has nothing left. For twist (0, 1, 0) and swing
        // (0, 2, 0) the remainder is zero, so y becomes (0, 0, 1) and z becomes (1, 0, 0).
        if (!(y.length2() > 1e-8f)) {
            y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
            y -= x * x.dot(y);
        }
        y.normalize();
        btVector3 z = x.cross(y);
        return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    }

    // Non-finite and negative limits become 0 and larger ones stop at 180 degrees: 90 gives π/2,
    // -20 gives 0 and 270 gives π.
    static float LimitRadians(float degrees) {
        if (!std::isfinite(degrees)) degrees = 0;
        return std::clamp(degrees, 0.0f, 180.0f) * SIMD_PI / 180.0f;
    }

    // Works like SyncHinges, but limits are part of the key: a changed limit removes the
    // constraint and makes it again with the same frames.
    void SyncJoints() {
        for (auto& jpPtr : joints) {
            JointProxy& jp = *jpPtr;
            ConeTwistJoint& j = *jp.joint;
            BodyProxy* a = LiveBody(j.gameObject().GetComponent<Rigidbody>());
            Rigidbody* connected = j.connectedBody.Get();
            BodyProxy* b = LiveBody(connected);
            // A connected body that was set and has since gone is no joint to the world.
            bool toWorld = j.connectedBody.Slot() == 0;
            // Unlike a hinge, this joint also works when its own body is kinematic, as long as the
            // connected one is dynamic; a chain can so hang from an animated body.
            bool active = a && (toWorld || b) && b != a && (!a->builtKinematic || (b && !b->builtKinematic));
            Vector3 s = j.transform().lossyScale();
            std::vector<double> key{j.anchor.x, j.anchor.y, j.anchor.z, j.axis.x, j.axis.y, j.axis.z, j.swingAxis.x,
                                    j.swingAxis.y, j.swingAxis.z, s.x, s.y, s.z, double(toWorld),
                                    double(connected ? connected->Id() : 0)};
            std::vector<double> limits{j.twistLimit, j.swing1Limit, j.swing2Limit};
            // The limits have to be the last three entries, since the frame comparison below
            // leaves out exactly the last three.
            key.insert(key.end(), limits.begin(), limits.end());
            btRigidBody* ba = a ? a->body.get() : nullptr;
            btRigidBody* bb = b ? b->body.get() : nullptr;
            // Limits may change without moving the rest pose; anything else re-frames the joint.
            bool sameFrames = jp.framed && jp.key.size() == key.size() &&
                              std::equal(key.begin(), key.end() - 3, jp.key.begin());
            if (jp.constraint && active && jp.a == ba && jp.b == bb && sameFrames && jp.key == key) continue;
            RemoveConstraint(jp);
            if (!sameFrames) jp.framed = false;
            if (!jp.framed && a && (toWorld || b)) {
                // The frames come from the poses now: the authored pose is the joint's rest pose.
                btTransform poseA = ObjectPose(j.transform());
                jp.frameA = btTransform(JointBasis(j.axis, j.swingAxis), ToBt(Scale(j.anchor, s)));
                btTransform world = poseA * jp.frameA;
                // Both frames describe the same place in the current pose, once from A and once
                // from B or the world. That makes this pose the one with no swing and no twist.
                jp.frameB = toWorld ? world : ObjectPose(connected->transform()).inverse() * world;
                jp.framed = true;
            }
            if (!active) {
                jp.key = std::move(key);
                continue;
            }
            if (toWorld) {
                // One-body form: frame A on the body, the other frame fixed in the world.
                jp.constraint = std::make_unique<btConeTwistConstraint>(*ba, jp.frameA);
                jp.constraint->setFrames(jp.frameA, jp.frameB);
            } else {
                jp.constraint = std::make_unique<btConeTwistConstraint>(*ba, *bb, jp.frameA, jp.frameB);
            }
            // Bullet's first swing span turns about the frame's z, the second about its y.
            jp.constraint->setLimit(LimitRadians(j.swing2Limit), LimitRadians(j.swing1Limit), LimitRadians(j.twistLimit));
            world.addConstraint(jp.constraint.get(), true);  // joined bones never collide
            jp.a = ba;
            jp.b = bb;
            jp.key = std::move(key);
        }
    }

    // ---- Sync

    void Sync() {
        // The order is colliders, bodies, joints: bodies are built from collider poses and shapes,
        // and joints need finished Bullet bodies. With nothing changed, the pass compares and
        // leaves the shapes, bodies and joints as they are, so each query can afford to call it.
        for (auto& cpPtr : colliders) {
            ColliderProxy& cp = *cpPtr;
            Collider& c = *cp.collider;
            // The controller's capsule is never part of a body: it moves only by Move and transform writes.
            Rigidbody* rb = c.kind() == ColliderKind::Character ? nullptr : c.attachedRigidbody();
            // A Rigidbody that is not registered has no proxy, and its colliders then count as
            // static.
            BodyProxy* bp = rb ? rb->proxy_ : nullptr;
            std::vector<double> key = ShapeKey(c);
            // Covers the first build, a changed shape or trigger flag, and a collider that moved
            // to another body or lost its own.
            if (key != cp.key || bp != cp.body) {
                BuildCollider(cp, bp, std::move(key));
                continue;
            }
            if (!cp.shape) continue;
            btTransform pose = ProxyPose(cp);
            if (SamePose(pose, cp.pose)) continue;
            cp.pose = pose;
            cp.queryObject->setWorldTransform(pose);
            // Queries find colliders by their broadphase box, so a moved object would be missed at
            // its new place without this update.
            queryWorld.updateSingleAabb(cp.queryObject.get());
            if (cp.staticObject) {
                cp.staticObject->setWorldTransform(pose);
                world.updateSingleAabb(cp.staticObject.get());
            }
        }
        for (auto& bpPtr : bodies) {
            BodyProxy& bp = *bpPtr;
            Rigidbody& rb = *bp.rb;
            // Mass and the kinematic flag are fixed in the Bullet body when it is made, so a
            // change of either needs a rebuild, as does a changed set of children.
            if (bp.dirty || rb.mass != bp.builtMass || rb.isKinematic != bp.builtKinematic) {
                RebuildBody(bp);
                continue;
            }
            btTransform bodyPose = ObjectPose(rb.transform());
            bool childMoved = false;
            btTransform inv = bodyPose.inverse();
            for (int i = 0; i < static_cast<int>(bp.children.size()); ++i) {
                // Compared relative to the body, so a body that moves as a whole changes none of
                // its children; a difference appears when a child was moved on its own.
                btTransform local = inv * bp.children[size_t(i)]->pose;
                if (!SamePose(local, bp.compound->getChildTransform(i))) {
                    // Passing false puts off the compound's bounds, which are recomputed once
                    // after the loop.
                    bp.compound->updateChildTransform(i, local, false);
                    childMoved = true;
                }
            }
            if (childMoved) bp.compound->recalculateLocalAabb();
            if (bp.builtKinematic) {
                // Bullet reads a kinematic body's pose from its motion state at each step and
                // derives the body's velocity from the change, which lets it push what it touches.
                bp.motion->setWorldTransform(bodyPose);
            } else if (!SamePose(bodyPose, bp.written)) {
                // A transform write teleports the body; its velocity is kept.
                bp.body->setWorldTransform(bodyPose);
                bp.body->setInterpolationWorldTransform(bodyPose);
                bp.motion->setWorldTransform(bodyPose);
                // Recorded so that the next sync does not take this same pose for another
                // teleport.
                bp.written = bodyPose;
            }
        }
        SyncJoints();
        SyncHinges();
    }

    // Finds the collider behind a contact in the dynamics world. For a body, the contact names the
    // compound child by index, which matches the order of bp->children; an index outside that
    // range falls back to the first child. A body without solid colliders gives null.
    ColliderProxy* ColliderOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == TagCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
        auto* bp = static_cast<BodyProxy*>(o->getUserPointer());
        if (bp->children.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(bp->children.size())) return bp->children[size_t(childIndex)];
        return bp->children.front();
    }

    // ---- Step

    void Step(float dt, PhysicsWorld& owner) {
        Sync();
        Scene* scene = Runtime::Get().activeScene();
        Vector3 g = scene ? scene->settings.gravity : Vector3{0, -9.81f, 0};
        for (auto& bpPtr : bodies) {
            BodyProxy& bp = *bpPtr;
            Rigidbody& rb = *bp.rb;
            // A kinematic body ignores forces. What was queued is thrown away, so it does not
            // burst out when the body becomes dynamic again.
            if (bp.builtKinematic) {
                bp.stepVelocity = Vector3::Zero();
                rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingDeltaV_ = Vector3::Zero();
                rb.pendingTorque_ = rb.pendingAngularImpulse_ = rb.pendingAngularAcceleration_ = rb.pendingDeltaW_ =
                    Vector3::Zero();
                continue;
            }
            float m = std::max(rb.mass, MinimumMass);
            // Forces depend on mass and time, accelerations on time alone, and velocity changes on
            // neither. A force of 10 on a mass of 2 over 0.02 adds 0.1; a pending velocity change
            // of 10 adds 10.
            Vector3 v = rb.velocity_ + (rb.pendingForce_ / m + rb.pendingAcceleration_) * dt + rb.pendingDeltaV_;
            bp.body->updateInertiaTensor();  // a teleport since the last step turned the body
            // Torques and angular impulses pass through the inverse inertia in world space, so the
            // same torque turns a long body differently about each axis. Accelerations and
            // velocity changes skip it.
            Vector3 w = rb.angularVelocity_ + rb.pendingAngularAcceleration_ * dt + rb.pendingDeltaW_ +
                        FromBt(bp.body->getInvInertiaTensorWorld() * ToBt(rb.pendingTorque_ * dt + rb.pendingAngularImpulse_));
            rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingDeltaV_ = Vector3::Zero();
            rb.pendingTorque_ = rb.pendingAngularImpulse_ = rb.pendingAngularAcceleration_ = rb.pendingDeltaW_ =
                Vector3::Zero();
            // The clamp stops strong drag from reversing the motion: drag 60 with a step of 0.02
            // would give a factor of -0.2, which becomes 0.
            v *= std::max(0.0f, 1 - rb.drag * dt);
            w *= std::max(0.0f, 1 - rb.angularDrag * dt);
            // Frozen axes: Bullet's factors keep gravity and contacts off them, and the velocity we
            // hand in loses its frozen parts so a freeze switched in play stops the motion at once.
            btVector3 linear = LinearFactor(rb.constraints), angular = AngularFactor(rb.constraints);
            bp.body->setLinearFactor(linear);
            bp.body->setAngularFactor(angular);
            v = Scale(v, FromBt(linear));
            w = Scale(w, FromBt(angular));
            bp.sweptShort = false;
            if (rb.collisionDetectionMode != CollisionDetectionMode::Discrete) {
                const Vector3 swept = SweptVelocity(bp, v, dt);
                // SweptVelocity returns its input untouched when nothing is in the way, so any
                // difference means a shortened step.
                if (!(swept == v)) {
                    bp.sweptShort = true;
                    bp.sweptVelocity = v;
                    v = swept;
                }
            }
            bp.body->setLinearVelocity(ToBt(v));
            bp.body->setAngularVelocity(ToBt(w));
            bp.body->setGravity(rb.useGravity ? ToBt(g) : btVector3(0, 0, 0));
            // Kept for relativeVelocity in contact reports, because the solver changes the body's
            // velocity during the step, and as the base for measuring that change below.
            bp.stepVelocity = v;
        }
        // Has to come after Sync and before the simulation, which would otherwise solve contacts
        // left over from before the pair was ignored.
        ClearIgnoredManifolds();
        // With a maximum of 0 substeps Bullet takes exactly one step of length dt and neither
        // saves up time nor interpolates. The caller therefore has to pass a fixed dt.
        world.stepSimulation(dt, 0, dt);
        // A body stopped short of a wall by the sweep meets it with its full speed in the next
        // step, where the contact takes over.
        for (auto& bpPtr : bodies)
            if (bpPtr->sweptShort) {
                // The change made by gravity and the solver is kept and added to the full
                // velocity. A body at 40 cut to 10 that also gained -0.2 downward leaves with 40
                // and -0.2.
                const btVector3 gained = bpPtr->body->getLinearVelocity() - ToBt(bpPtr->stepVelocity);
                bpPtr->body->setLinearVelocity(ToBt(bpPtr->sweptVelocity) + gained);
            }
        // Parents first: a body nested under another (a ragdoll's bones) is placed after the body
        // above it has moved it, and every written pose is read back once all are placed.
        std::vector<std::pair<int, BodyProxy*>> order;
        order.reserve(bodies.size());
        for (auto& bpPtr : bodies) {
            // Kinematic bodies follow their transforms, so nothing is written back to them.
            if (bpPtr->builtKinematic) continue;
            int depth = 0;
            for (const Transform* t = bpPtr->rb->transform().parent(); t; t = t->parent()) ++depth;
            order.emplace_back(depth, bpPtr.get());
        }
        // Bodies at the same depth keep their creation order, so results do not vary from run to
        // run because of the sort.
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [depth, bpRaw] : order) {
            BodyProxy& bp = *bpRaw;
            Rigidbody& rb = *bp.rb;
            const btTransform& t = bp.body->getWorldTransform();
            // Setting a parent's pose carries its children along. A nested body is handled later
            // and then gets its own world pose from Bullet.
            rb.transform().SetPosition(FromBt(t.getOrigin()));
            rb.transform().SetRotation(FromBt(t.getRotation()));
            rb.velocity_ = FromBt(bp.body->getLinearVelocity());
            rb.angularVelocity_ = FromBt(bp.body->getAngularVelocity());
        }
        // Read back from the transform instead of taken from Bullet, since the trip through parent
        // transforms can round the values. Sync would otherwise see a teleport.
        for (auto& [depth, bpRaw] : order) bpRaw->written = ObjectPose(bpRaw->rb->transform());
        // Brings the new poses into the collision world, so that trigger detection and any query
        // made from a callback see where things are after the step.
        Sync();
        ++steps;
        ReportContacts();
        ReportTriggers(owner);
    }

    // Bullet keeps a pair's last contacts while the pair is filtered out, and would still solve
    // them: a pair ignored while touching lets go at once.
    void ClearIgnoredManifolds() {
        if (ignoredPairs.empty()) return;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Asks the full rule, so a touching pair whose layers were switched off is cleared
            // here too. The early return above means this happens only while some collider pair is
            // ignored.
            if (m->getNumContacts() > 0 && !dispatcher.needsCollision(m->getBody0(), m->getBody1())) m->clearManifold();
        }
    }

    // Collects the collider pairs that touch now and compares them with contactPairs: a pair
    // missing now gives an exit and a new one gives an enter. A pair that goes on touching sends
    // nothing.
    void ReportContacts() {
        struct Found {
            ColliderProxy* a;
            ColliderProxy* b;
            std::vector<ContactPoint> contactsForA;  // normals toward a
        };
        std::map<PairKey, Found> touching;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            bool dynamic0 = o0->getUserIndex() == TagBody && !o0->isStaticOrKinematicObject();
            bool dynamic1 = o1->getUserIndex() == TagBody && !o1->isStaticOrKinematicObject();
            // At least one side must be a dynamic body. A kinematic body moving into a static
            // collider is not reported.
            if (!dynamic0 && !dynamic1) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // Bullet also keeps points where the surfaces are merely close. A gap of 0.005
                // counts as touching and one of 0.02 does not.
                if (pt.getDistance() > Physics::DefaultContactOffset) continue;
                ColliderProxy* c0 = ColliderOf(o0, pt.m_index0);
                ColliderProxy* c1 = ColliderOf(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                PairKey key = MakeKey(c0->id, c1->id);
                if (ignoredPairs.count(key)) continue;
                // The stored pair has the lower id as a. With c0 as id 9 and c1 as id 4, a is c1,
                // and the normal, which points toward c0, must be turned around to point toward a.
                bool flip = c0->id > c1->id;
                // The first point creates the entry and later ones add to it, even when they come
                // from another manifold of the same two colliders.
                auto [it, added] = touching.try_emplace(key, Found{flip ? c1 : c0, flip ? c0 : c1, {}});
                Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 toward body0
                Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                it->second.contactsForA.push_back({point, flip ? -normal : normal, pt.getDistance()});
            }
        }
        struct Event {
            bool enter;
            ContactPair pair;
            std::vector<ContactPoint> contactsForA;
        };
        std::vector<Event> events;
        // Exits are queued before enters, so a listener that counts its contacts drops the old
        // ones first.
        for (auto it = contactPairs.begin(); it != contactPairs.end();) {
            if (!touching.count(it->first)) {
                events.push_back({false, std::move(it->second), {}});
                it = contactPairs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [key, f] : touching) {
            if (contactPairs.count(key)) continue;
            ContactPair pair{Ref<Collider>(f.a->collider), Ref<Collider>(f.b->collider), Receivers(*f.a->collider),
                             Receivers(*f.b->collider)};
            contactPairs[key] = pair;
            events.push_back({true, pair, f.contactsForA});
        }
        // Callbacks run after contactPairs is up to date and work on copies, because a listener
        // may destroy a collider and so change contactPairs through FlushPairs.
        for (Event& e : events) DeliverContact(e.pair, e.enter, e.contactsForA);
    }

    // The velocity going into the step, as the solver has already taken the impact out of the
    // current one. Colliders without a body count as standing still, and so do kinematic bodies.
    Vector3 VelocityOf(Collider* c) const {
        Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
        if (!rb || !rb->proxy_) return Vector3::Zero();
        return rb->proxy_->stepVelocity;
    }

    void DeliverContact(const ContactPair& pair, bool enter, const std::vector<ContactPoint>& contactsForA) {
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        Vector3 va = VelocityOf(a), vb = VelocityOf(b);
        auto make = [&](Collider* other, bool otherIsB) {
            Collision col;
            col.collider = other;
            col.rigidbody = other ? other->attachedRigidbody() : nullptr;
            col.gameObject = other ? &other->gameObject() : nullptr;
            col.otherIsTrigger = other && other->isTrigger;
            // Each side gets its own velocity relative to the other. If a moves at 5 toward a
            // resting b, listeners on a see 5 and listeners on b see -5. The normals are turned
            // around in the same way below.
            col.relativeVelocity = otherIsB ? va - vb : vb - va;
            if (enter) {
                col.contacts = contactsForA;
                if (!otherIsB)
                    for (auto& p : col.contacts) p.normal = -p.normal;
            }
            return col;
        };
        const char* name = enter ? "OnCollisionEnter" : "OnCollisionExit";
        // A side is told only while the other collider still exists, because the report is about
        // that collider.
        if (b) {
            Collision toA = make(b, true);
            Deliver<ICollisionListener>(pair.receiversA, name, [&](ICollisionListener& l) {
                enter ? l.OnCollisionEnter(toA) : l.OnCollisionExit(toA);
            });
        }
        if (a) {
            Collision toB = make(a, false);
            Deliver<ICollisionListener>(pair.receiversB, name, [&](ICollisionListener& l) {
                enter ? l.OnCollisionEnter(toB) : l.OnCollisionExit(toB);
            });
        }
    }

    // Finds the pairs that overlap now, works out enter, stay and exit against triggerPairs, and
    // delivers the events at the end. It relies on the sync that Step runs after writing the poses
    // back.
    void ReportTriggers(PhysicsWorld& owner) {
        std::map<PairKey, std::pair<ColliderProxy*, ColliderProxy*>> touching;
        // Broadphase pairs appear and vanish here, not when an AABB is set.
        queryBroadphase.calculateOverlappingPairs(&queryDispatcher);
        for (auto& cpPtr : colliders) {
            ColliderProxy& cp = *cpPtr;
            if (!cp.trigger || !cp.queryObject) continue;
            auto* ghost = static_cast<btPairCachingGhostObject*>(cp.queryObject.get());
            btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
            // Runs the narrow phase on this ghost's pairs, which fills the manifolds read below.
            // Broadphase pairs alone would mean just that the boxes overlap.
            queryDispatcher.dispatchAllCollisionPairs(cache, queryWorld.getDispatchInfo(), &queryDispatcher);
            btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
            btManifoldArray manifolds;
            for (int i = 0; i < pairs.size(); ++i) {
                btBroadphasePair& pair = pairs[i];
                auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
                auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
                ColliderProxy* other = QueryProxy(o0 == ghost ? o1 : o0);
                if (!other || other == &cp) continue;
                PairKey key = MakeKey(cp.id, other->id);
                // Two overlapping triggers list each other, so the pair turns up twice and is
                // handled once.
                if (touching.count(key)) continue;
                // Static-only pairs never report; the character controller counts as moving.
                if (!cp.body && !other->body && !IsCharacter(cp) && !IsCharacter(*other)) continue;
                // A body's own sensors overlap its other colliders by design (a reach or a foot
                // sensor on the player); they are one thing and never trigger each other.
                if (cp.body && cp.body == other->body) continue;
                if (ignoredPairs.count(key)) continue;
                if (!owner.LayersCollide(cp.collider->gameObject().layer(), other->collider->gameObject().layer()))
                    continue;
                // Bullet sets no algorithm when its dispatcher rejects the pair, and there is then
                // nothing to ask for contacts.
                if (!pair.m_algorithm) continue;
                manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(manifolds);
                // At least one point has to touch or overlap, with a distance of 0 or less. That
                // is stricter than ReportContacts, which accepts a small gap.
                bool contact = false;
                for (int m = 0; m < manifolds.size() && !contact; ++m)
                    for (int p = 0; p < manifolds[m]->getNumContacts() && !contact; ++p)
                        contact = manifolds[m]->getContactPoint(p).getDistance() <= 0;
                if (!contact) continue;
                ColliderProxy* lo = cp.id < other->id ? &cp : other;
                ColliderProxy* hi = lo == &cp ? other : &cp;
                touching[key] = {lo, hi};
            }
        }
        enum Kind { Enter, Stay, Exit };
        struct Event {
            PairKey key;
            Kind kind;
            TriggerPair pair;
        };
        std::vector<Event> events;
        for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
            if (!touching.count(it->first)) {
                // The exit goes to the receivers recorded in the last step, as the colliders may
                // have been reattached or destroyed since.
                events.push_back({it->first, Exit, std::move(it->second)});
                it = triggerPairs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [key, sides] : touching) {
            TriggerPair pair{Ref<Collider>(sides.first->collider), Ref<Collider>(sides.second->collider),
                             Receivers(*sides.first->collider), Receivers(*sides.second->collider)};
            auto it = triggerPairs.find(key);
            Kind kind = it == triggerPairs.end() ? Enter : Stay;
            // Stored again at every step, also for a stay, so that a later exit reaches the
            // receivers that are current now.
            triggerPairs[key] = pair;
            events.push_back({key, kind, pair});
        }
        // Events go out in the order of the pair ids, with exits mixed in among enters and stays,
        // so the order does not depend on how they were found.
        std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
        for (const Event& e : events) DeliverTrigger(e.pair, e.kind == Enter ? 0 : e.kind == Stay ? 1 : 2);
    }

    static void DeliverTrigger(const TriggerPair& pair, int kind) {
        static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        auto call = [kind](ITriggerListener& l, Collider& other) {
            if (kind == 0) l.OnTriggerEnter(other);
            else if (kind == 1) l.OnTriggerStay(other);
            else l.OnTriggerExit(other);
        };
        if (pair.b.Get())
            Deliver<ITriggerListener>(pair.receiversA, names[kind], [&](ITriggerListener& l) {
                // Looked up again for each listener, since the one before may have destroyed the
                // other collider.
                if (Collider* other = pair.b.Get()) call(l, *other);
            });
        if (pair.a.Get())
            Deliver<ITriggerListener>(pair.receiversB, names[kind], [&](ITriggerListener& l) {
                if (Collider* other = pair.a.Get()) call(l, *other);
            });
    }

    // Ends every trigger and contact pair of one collider and sends the exits right away. The
    // pairs are first moved out of both maps, because a listener may remove another collider and
    // come back into this function.
    void FlushPairs(uint64_t id) {
        std::vector<TriggerPair> exits;
        for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
            if (it->first.first == id || it->first.second == id) {
                exits.push_back(std::move(it->second));
                it = triggerPairs.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<ContactPair> contactExits;
        for (auto it = contactPairs.begin(); it != contactPairs.end();) {
            if (it->first.first == id || it->first.second == id) {
                contactExits.push_back(std::move(it->second));
                it = contactPairs.erase(it);
            } else {
                ++it;
            }
        }
        // An unloading scene hears no exits: its listeners have already been disabled.
        if (Runtime::Get().IsTearingDownScene()) return;
        for (const auto& p : contactExits) DeliverContact(p, false, {});
        for (const auto& p : exits) DeliverTrigger(p, 2);
    }

    // ---- Queries

    bool Accept(const ColliderProxy* cp, uint32_t mask, QueryTriggerInteraction triggers) const {
        if (!cp || !cp->collider) return false;
        int layer = cp->collider->gameObject().layer();
        // Checking the range first keeps the shift within 32 bits, and a collider on a layer
        // outside it matches no mask. Mask 8 accepts layer 3 alone.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
        // Triggers are left out for Ignore alone; UseGlobal lets them through like the remaining
        // values.
        if (cp->trigger && triggers == QueryTriggerInteraction::Ignore) return false;
        return true;
    }

    RaycastHit MakeHit(ColliderProxy* cp, Vector3 point, Vector3 normal, float distance) const {
        RaycastHit h;
        h.point = point;
        h.normal = normal.Normalized();
        h.distance = distance;
        h.collider = cp->collider;
        h.rigidbody = cp->collider->attachedRigidbody();
        h.gameObject = &cp->collider->gameObject();
        return h;
    }

    std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                QueryTriggerInteraction triggers, bool all) {
        std::vector<RaycastHit> out;
        Vector3 dir = direction.Normalized();
        // A zero direction finds nothing, nor does a distance that is zero, negative or not a
        // number; the last is why the comparison is negated.
        if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return out;
        // Far ends beyond this lose float precision in the broadphase.
        float length = std::min(maxDistance, 1e6f);
        Sync();
        struct Collector : btCollisionWorld::RayResultCallback {
            const Impl* impl = nullptr;
            Vector3 origin;
            uint32_t mask = 0;
            QueryTriggerInteraction triggers{};
            bool all = false;
            std::map<ColliderProxy*, std::pair<float, Vector3>> hits;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* cp = QueryProxy(static_cast<btCollisionObject*>(proxy->m_clientObject));
                // Leaves out a collider that contains the origin before Bullet tests its shape.
                return impl->Accept(cp, mask, triggers) && !cp->collider->ContainsPoint(origin);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                ColliderProxy* cp = QueryProxy(r.m_collisionObject);
                btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                // A triangle mesh can report several hits along one ray, so the nearest one per
                // collider is kept.
                auto it = hits.find(cp);
                if (it == hits.end() || r.m_hitFraction < it->second.first) hits[cp] = {r.m_hitFraction, FromBt(n)};
                m_collisionObject = r.m_collisionObject;
                // In nearest-only mode the limit shrinks with each hit, so Bullet can skip what
                // lies farther away. When all hits are wanted the limit stays at its start value,
                // or colliders behind the first would be lost.
                if (!all) m_closestHitFraction = r.m_hitFraction;
                return all ? m_closestHitFraction : r.m_hitFraction;
            }
        } cb;
        cb.impl = this;
        cb.origin = origin;
        cb.mask = mask;
        cb.triggers = triggers;
        cb.all = all;
        // Triangles are hit from their front side only, so a ray that leaves a mesh through the
        // back of a face does not report it.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        Vector3 to = origin + dir * length;
        queryWorld.rayTest(ToBt(origin), ToBt(to), cb);
        // Bullet gives a fraction of the ray: 0.25 of a length of 40 is a hit at distance 10.
        for (auto& [cp, h] : cb.hits) out.push_back(MakeHit(cp, origin + dir * (length * h.first), h.second, length * h.first));
        // The hits come out of a map ordered by address, which differs between runs. Sorting by
        // distance and then by id gives equal hits a fixed order.
        std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
            if (x.distance != y.distance) return x.distance < y.distance;
            return x.collider->Id() < y.collider->Id();
        });
        // Farther hits may have been recorded before the nearest was found, so the list is cut
        // after sorting.
        if (!all && out.size() > 1) out.resize(1);
        return out;
    }

    std::optional<RaycastHit> Sweep(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                                    QueryTriggerInteraction triggers) {
        Vector3 dir = direction.Normalized();
        if (dir.SqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
        float length = std::min(maxDistance, 1e6f);
        Sync();
        struct Collector : btCollisionWorld::ConvexResultCallback {
            const Impl* impl = nullptr;
            Vector3 origin;
            float radius = 0;
            uint32_t mask = 0;
            QueryTriggerInteraction triggers{};
            ColliderProxy* best = nullptr;
            Vector3 point, normal;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* cp = QueryProxy(static_cast<btCollisionObject*>(proxy->m_clientObject));
                if (!impl->Accept(cp, mask, triggers)) return false;
                // Colliders the sphere already overlaps at its start are not reported.
                return (cp->collider->ClosestPoint(origin) - origin).SqrMagnitude() >= radius * radius;
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
                // Bullet may still report a hit behind the best one so far; returning the current
                // limit leaves that one in place.
                if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
                best = QueryProxy(r.m_hitCollisionObject);
                btVector3 n = normalInWorldSpace
                                  ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                // Used as a world position in spite of the member's name, which is how Bullet's
                // convex sweep fills it.
                point = FromBt(r.m_hitPointLocal);
                normal = FromBt(n);
                m_closestHitFraction = r.m_hitFraction;
                return r.m_hitFraction;
            }
        } cb;
        cb.impl = this;
        cb.origin = origin;
        cb.radius = radius;
        cb.mask = mask;
        cb.triggers = triggers;
        btSphereShape sphere(radius);
        btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
        queryWorld.convexSweepTest(&sphere, from, to, cb, 0);
        if (!cb.best) return std::nullopt;
        // The distance is how far the sphere's centre travelled, not how far the hit point is from
        // the origin. A fraction of 0.3 over a length of 10 gives 3.
        return MakeHit(cb.best, cb.point, cb.normal, length * cb.m_closestHitFraction);
    }

    // ---- Character controller sweeps

    bool Obstacle(const ColliderProxy* cp, const Collider& self, int selfLayer) const {
        // The rule for what blocks a character: never itself, triggers or colliders without a
        // shape. Ignored pairs and the layer matrix are applied after that, so the controller and
        // the simulation agree on what can be walked through.
        if (!cp || !cp->collider || cp->collider == &self || cp->trigger || !cp->shape) return false;
        if (ignoredPairs.count(MakeKey(cp->id, self.Id()))) return false;
        int layer = cp->collider->gameObject().layer();
        // Layers outside 0 to 31 have no place in the matrix and block. The check also guards the
        // array index and the shift below.
        if (selfLayer < 0 || selfLayer > 31 || layer < 0 || layer > 31) return true;
        return !((ignoreMatrix[selfLayer] >> layer) & 1u);
    }

    std::optional<CapsuleSweepHit> SweepCapsule(const Collider& self, float radius, float height, Vector3 from,
                                                Vector3 to) {
        Vector3 d = to - from;
        float length = d.Magnitude();
        // A sweep shorter than this is treated as no movement and hits nothing.
        if (!(length > 1e-6f) || !(radius > 0)) return std::nullopt;
        Sync();
        struct Collector : btCollisionWorld::ConvexResultCallback {
            const Impl* impl = nullptr;
            const Collider* self = nullptr;
            int layer = 0;
            ColliderProxy* best = nullptr;
            btVector3 point, normal;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return impl->Obstacle(QueryProxy(static_cast<btCollisionObject*>(proxy->m_clientObject)), *self, layer);
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
                if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
                best = QueryProxy(r.m_hitCollisionObject);
                normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                point = r.m_hitPointLocal;
                m_closestHitFraction = r.m_hitFraction;
                return r.m_hitFraction;
            }
        } cb;
        cb.impl = this;
        cb.self = &self;
        cb.layer = self.gameObject().layer();
        // The height includes both caps, as in BuildShape, and the sweep keeps the capsule upright
        // because both transforms have no rotation.
        btCapsuleShape shape(radius, std::max(height - 2 * radius, 0.0f));
        btTransform a(btQuaternion::getIdentity(), ToBt(from));
        btTransform b(btQuaternion::getIdentity(), ToBt(to));
        queryWorld.convexSweepTest(&shape, a, b, cb, 0);
        if (!cb.best) return std::nullopt;
        CapsuleSweepHit hit;
        hit.collider = cb.best->collider;
        hit.point = FromBt(cb.point);
        hit.normal = FromBt(cb.normal).Normalized();
        // The contact normal at an edge leans between the two faces. The surface normal found here
        // is that of the face below, so a caller can tell a step from a slope.
        hit.surfaceNormal = SurfaceUnder(*cb.best, hit.point, hit.normal);
        hit.distance = length * cb.m_closestHitFraction;
        return hit;
    }

    // A short ray straight down just inside the contact finds the face there: the top of a step
    // under an edge contact, the slope itself under a slope contact.
    static Vector3 SurfaceUnder(ColliderProxy& cp, Vector3 point, Vector3 normal) {
        // A normal that is level or points down belongs to a wall or a ceiling, with no ground to
        // look for.
        if (normal.y <= 0 || !cp.queryObject) return normal;
        Vector3 inward{-normal.x, 0, -normal.z};
        float h = inward.Magnitude();
        // Moves the ray 0.05 toward the surface: the normal (-0.6, 0.8, 0) gives the shift (0.05,
        // 0, 0). An almost vertical normal has no clear sideways direction, so the ray stays at
        // the contact point.
        inward = h > 0.01f ? inward * (0.05f / h) : Vector3::Zero();
        Vector3 from = point + inward + Vector3{0, 0.1f, 0};
        Vector3 to = point + inward - Vector3{0, 0.1f, 0};
        btCollisionWorld::ClosestRayResultCallback ray(ToBt(from), ToBt(to));
        btTransform rf(btQuaternion::getIdentity(), ToBt(from)), rt(btQuaternion::getIdentity(), ToBt(to));
        // Tests this one collider, so nothing lying on or above it can answer instead. The ray
        // runs from 0.1 above the contact to 0.1 below.
        btCollisionWorld::rayTestSingle(rf, rt, cp.queryObject.get(), cp.shape.get(), cp.queryObject->getWorldTransform(),
                                        ray);
        // If the ray misses or meets a face that does not point up, the contact normal is the best
        // answer left.
        if (!ray.hasHit() || ray.m_hitNormalWorld.y() <= 0) return normal;
        return FromBt(ray.m_hitNormalWorld).Normalized();
    }

    std::optional<CapsuleOverlap> DeepestCapsuleOverlap(const Collider& self, float radius, float height, Vector3 center) {
        if (!(radius > 0)) return std::nullopt;
        Sync();
        btCapsuleShape shape(radius, std::max(height - 2 * radius, 0.0f));
        // A temporary object that is not added to the world; contactTest compares it with the
        // colliders around it.
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        struct Collector : btCollisionWorld::ContactResultCallback {
            const Impl* impl = nullptr;
            const Collider* self = nullptr;
            const btCollisionObject* probe = nullptr;
            int layer = 0;
            std::optional<CapsuleOverlap> best;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return impl->Obstacle(QueryProxy(static_cast<btCollisionObject*>(proxy->m_clientObject)), *self, layer);
            }
            btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                float depth = -pt.getDistance();
                // Bullet's distance is negative inside, so depth is its opposite. Mere touching is
                // not an overlap, and of several points the deepest is kept.
                if (!(depth > 0) || (best && depth <= best->depth)) return 0;
                // The normal on B points from B toward A: out of the other collider when the probe is A.
                bool probeIsA = w0->getCollisionObject() == probe;
                const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
                ColliderProxy* cp = QueryProxy(other);
                if (!cp) return 0;
                // Ends up pointing out of the obstacle toward the capsule, so moving by depth
                // along it resolves this contact.
                btVector3 n = probeIsA ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                best = CapsuleOverlap{cp->collider, FromBt(n).Normalized(), depth};
                return 0;
            }
        } cb;
        cb.impl = this;
        cb.self = &self;
        cb.probe = &probe;
        cb.layer = self.gameObject().layer();
        queryWorld.contactTest(&probe, cb);
        return cb.best;
    }

    std::vector<Collider*> Overlap(Vector3 center, float radius, uint32_t mask, QueryTriggerInteraction triggers,
                                   bool firstOnly) {
        std::vector<Collider*> out;
        // A radius of 0 is allowed and tests a single point. Negative values and those that are
        // not numbers find nothing.
        if (!(radius >= 0)) return out;
        Sync();
        struct Candidates : btBroadphaseAabbCallback {
            std::vector<ColliderProxy*> found;
            bool process(const btBroadphaseProxy* proxy) override {
                found.push_back(QueryProxy(static_cast<btCollisionObject*>(proxy->m_clientObject)));
                return true;
            }
        } cb;
        btVector3 r(radius, radius, radius);
        // The box around the sphere gives the candidates, and the closest point of each collider
        // decides. A collider near a corner of the box can be found here and still be rejected
        // below.
        queryBroadphase.aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
        // The broadphase returns colliders in the order of its tree. Sorting by id makes the
        // result repeatable, and makes firstOnly pick the accepted collider with the lowest id.
        std::sort(cb.found.begin(), cb.found.end(), [](ColliderProxy* x, ColliderProxy* y) { return x->id < y->id; });
        for (ColliderProxy* cp : cb.found) {
            if (!Accept(cp, mask, triggers)) continue;
            // A collider at exactly the radius still counts, as nothing but a larger distance is
            // rejected.
            if ((cp->collider->ClosestPoint(center) - center).SqrMagnitude() > radius * radius) continue;
            out.push_back(cp->collider);
            if (firstOnly) break;
        }
        return out;
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders freed during process exit may still unregister.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}
PhysicsWorld::~PhysicsWorld() = default;

// Adding a collider that is already registered does nothing. The component gets a raw pointer to
// its proxy, which stays valid until RemoveCollider.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.proxy_) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = &c;
    cp->id = c.Id();
    c.proxy_ = cp.get();
    // Built at the next sync, so a collider added and changed within a frame is built once.
    impl_->colliders.push_back(std::move(cp));
}

// Sends no exit events and keeps the ignored pairs. FlushPairs and DropIgnoredPairs do those
// parts, and both go by the collider's id, so they do not need the proxy.
void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.proxy_) impl_->DropCollider(*c.proxy_);
}

void PhysicsWorld::FlushPairs(Collider& c) { impl_->FlushPairs(c.Id()); }

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.proxy_) return;
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = &b;
    bp->id = b.Id();
    b.proxy_ = bp.get();
    impl_->bodies.push_back(std::move(bp));
}

// The body's colliders stay registered; the next sync rebuilds them as static or attaches them to
// another body.
void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.proxy_) impl_->DropBody(*b.proxy_);
}

void PhysicsWorld::AddJoint(ConeTwistJoint& j) {
    if (j.proxy_) return;
    auto jp = std::make_unique<JointProxy>();
    jp->joint = &j;
    j.proxy_ = jp.get();
    impl_->joints.push_back(std::move(jp));
}

void PhysicsWorld::RemoveJoint(ConeTwistJoint& j) {
    if (j.proxy_) impl_->DropJoint(*j.proxy_);
}

// Syncs first, so a joint that was just added or whose body was just disabled gives the current
// answer. A registered joint without a constraint is inactive.
bool PhysicsWorld::IsJointActive(const ConeTwistJoint& j) {
    impl_->Sync();
    return j.proxy_ && j.proxy_->constraint;
}

void PhysicsWorld::AddHinge(HingeJoint& h) {
    if (h.proxy_) return;
    auto hp = std::make_unique<HingeProxy>();
    hp->hinge = &h;
    h.proxy_ = hp.get();
    impl_->hinges.push_back(std::move(hp));
}

void PhysicsWorld::RemoveHinge(HingeJoint& h) {
    if (h.proxy_) impl_->DropHinge(*h.proxy_);
}

bool PhysicsWorld::IsHingeActive(const HingeJoint& h) {
    impl_->Sync();
    return h.proxy_ && h.proxy_->constraint;
}

// The angle in degrees from the rest pose. An inactive hinge also returns 0, so IsHingeActive is
// needed to tell the two apart.
float PhysicsWorld::HingeAngle(const HingeJoint& h) {
    if (!IsHingeActive(h)) return 0;
    btHingeConstraint& c = *h.proxy_->constraint;
    return c.getHingeAngle() * 180.0f / SIMD_PI;
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt, *this); }
void PhysicsWorld::Sync() { impl_->Sync(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                                QueryTriggerInteraction triggers) {
    auto hits = impl_->Ray(origin, direction, maxDistance, mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                                 QueryTriggerInteraction triggers) {
    return impl_->Ray(origin, direction, maxDistance, mask, triggers, true);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   uint32_t mask, QueryTriggerInteraction triggers) {
    return impl_->Sweep(origin, radius, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t mask,
                                                   QueryTriggerInteraction triggers, bool firstOnly) {
    return impl_->Overlap(center, radius, mask, triggers, firstOnly);
}

std::optional<PhysicsWorld::CapsuleSweepHit> PhysicsWorld::SweepCapsule(const Collider& self, float radius, float height,
                                                                      Vector3 from, Vector3 to) {
    return impl_->SweepCapsule(self, radius, height, from, to);
}

std::optional<PhysicsWorld::CapsuleOverlap> PhysicsWorld::DeepestCapsuleOverlap(const Collider& self, float radius,
                                                                              float height, Vector3 center) {
    return impl_->DeepestCapsuleOverlap(self, radius, height, center);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogError("Physics", "IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) + " and " +
                                std::to_string(b));
        return;
    }
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 sets bit 5 in row 3
        // and bit 3 in row 5.
        impl_->ignoreMatrix[a] |= 1u << b;
        impl_->ignoreMatrix[b] |= 1u << a;
    } else {
        impl_->ignoreMatrix[a] &= ~(1u << b);
        impl_->ignoreMatrix[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers outside the matrix count as not ignored, so LayersCollide returns true for them.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->ignoreMatrix[a] >> b) & 1u;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    // Stored by id, so the pair can be set before either collider is registered and survives a
    // collider being removed and added again.
    PairKey key = MakeKey(a.Id(), b.Id());
    if (ignore) impl_->ignoredPairs.insert(key);
    else impl_->ignoredPairs.erase(key);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->ignoredPairs.count(MakeKey(a.Id(), b.Id())) > 0;
}

// Drops all pairs that name this collider. Without it the entries would stay until ResetState,
// because removing a collider leaves them in place.
void PhysicsWorld::DropIgnoredPairs(const Collider& c) {
    uint64_t id = c.Id();
    std::erase_if(impl_->ignoredPairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
}

int PhysicsWorld::ignoredPairCount() const { return static_cast<int>(impl_->ignoredPairs.size()); }

bool PhysicsWorld::LayersCollide(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

// Counts the colliders that really take part: it syncs so that new ones are built, then leaves out
// those without a shape. bodyCount, by contrast, returns the registered bodies as they are.
int PhysicsWorld::colliderCount() {
    impl_->Sync();
    int n = 0;
    for (auto& cp : impl_->colliders) n += cp->shape ? 1 : 0;
    return n;
}
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::triggerPairCount() const { return static_cast<int>(impl_->triggerPairs.size()); }
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// Forgets pairs, ignore rules and the step count without sending any exit events. Registered
// colliders, bodies and joints stay, so a pair that still touches is reported as entered again in
// the next step.
void PhysicsWorld::ResetState() {
    impl_->triggerPairs.clear();
    impl_->contactPairs.clear();
    std::fill(std::begin(impl_->ignoreMatrix), std::end(impl_->ignoreMatrix), 0u);
    impl_->ignoredPairs.clear();
    impl_->steps = 0;
}

}  // namespace engine
