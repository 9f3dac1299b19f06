/*
 * Turns one object's state into a JSON block and puts it back. PartsOf maps saveType to the groups
 * of members, and OnSave and OnLoad both go by it, which keeps the two in step; the rigidbody
 * members depend on a test of their own in each. Loading goes through the Read helpers, which give
 * nothing for an absent or wrongly typed member, and the object then keeps its present value. The
 * remaining methods switch the object, or only its visible and solid parts, on and off.
 */
#include "Core/Base/Managers/SaveLoad/SaveObject.h"

#include "Core/Base/Interact/InteractiveItem.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Vorlun::Systems {

namespace {

using json = nlohmann::ordered_json;

json Vector(engine::Vector3 v) { return json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// A stored vector; none unless all three members are numbers, so a damaged block moves nothing.
std::optional<engine::Vector3> ReadVector(const json& token, const char* key) {
    const auto it = token.find(key);
    if (it == token.end() || !it->is_object()) return std::nullopt;
    engine::Vector3 v;
    float* parts[] = {&v.x, &v.y, &v.z};
    const char* names[] = {"x", "y", "z"};
    // The parts go into a local vector, so {"x": 1, "y": 2} fails at z and the two values already
    // read are dropped with it.
    for (int i = 0; i < 3; ++i) {
        const auto m = it->find(names[i]);
        if (m == it->end() || !m->is_number()) return std::nullopt;
        *parts[i] = m->get<float>();
    }
    return v;
}

// The type test comes before get because the JSON library throws on a mismatch. A stored 1 or
// "true" gives none; it is not converted.
std::optional<bool> ReadBool(const json& token, const char* key) {
    const auto it = token.find(key);
    if (it == token.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// Integers count as numbers too, so a mass stored as 5 reads as 5.0.
std::optional<float> ReadNumber(const json& token, const char* key) {
    const auto it = token.find(key);
    if (it == token.end() || !it->is_number()) return std::nullopt;
    return it->get<float>();
}

// Filled and unpacked by position, so reordering these flags without changing PartsOf, OnSave and
// OnLoad would swap what is stored without a compile error.
struct Parts {
    bool active = false;
    bool position = false;
    bool angles = false;
};

// Which members a save type writes and reads; any other value has none.
Parts PartsOf(SaveObject::SaveType type) {
    using T = SaveObject::SaveType;
    switch (type) {
        case T::Transform:
        case T::TransformRigidbody: return {true, true, true};
        case T::Position: return {false, true, false};
        case T::Rotation: return {false, false, true};
        case T::ObjectActive: return {true, false, false};
    }
    // Reached when saveType holds a value outside the enum, such as 7. The defaults leave each
    // flag false, so OnSave returns no block and OnLoad changes nothing.
    return {};
}

}  // namespace

// An ObjectActive object with a visible mesh gives {"active_state": {"renderer": true,
// "activeSelf": true}}, and no position or angles.
std::optional<nlohmann::ordered_json> SaveObject::OnSave() {
    const auto [active, position, angles] = PartsOf(saveType);
    if (!active && !position && !angles) return std::nullopt;

    engine::GameObject& object = gameObject();
    json block = json::object();
    if (active) {
        json state = json::object();
        // Written only when there is a mesh renderer, so OnLoad has to accept a state without it.
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) state["renderer"] = renderer->enabled();
        state["activeSelf"] = object.activeSelf();
        block["active_state"] = std::move(state);
    }
    if (position) block["position"] = Vector(object.transform().position());
    if (angles) block["angles"] = Vector(object.transform().eulerAngles());
    if (saveType == SaveType::TransformRigidbody) {
        // Without a body there is nothing of it to keep.
        if (auto* body = object.GetComponent<engine::Rigidbody>()) {
            // The body's members lie flat in the block, not in an object of their own. OnLoad
            // looks up these same strings, so a renamed key makes stored blocks lose that member.
            block["rigidbody_kinematic"] = body->isKinematic;
            block["rigidbody_gravity"] = body->useGravity;
            block["rigidbody_mass"] = body->mass;
            block["rigidbody_drag"] = body->drag;
            block["rigidbody_angdrag"] = body->angularDrag;
            block["rigidbody_freeze"] = body->freezeRotation();
            block["rigidbody_velocity"] = Vector(body->velocity());
        }
    }
    return block;
}

void SaveObject::OnLoad(const nlohmann::ordered_json& token) {
    // A null, an array or an empty object leaves everything as it is.
    if (!token.is_object() || token.empty()) return;
    engine::GameObject& object = gameObject();
    // The present saveType decides what is read, not the block: a block saved as Transform and
    // loaded as Position restores the position alone.
    const auto [active, position, angles] = PartsOf(saveType);

    if (active) {
        const auto state = token.find("active_state");
        if (state != token.end() && state->is_object()) {
            if (auto renderer = ReadBool(*state, "renderer"))
                if (auto* mesh = object.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(*renderer);
            if (auto self = ReadBool(*state, "activeSelf")) object.SetActive(*self);
        }
    }
    if (position)
        if (auto p = ReadVector(token, "position")) object.transform().SetPosition(*p);
    if (angles)
        if (auto e = ReadVector(token, "angles")) object.transform().SetEulerAngles(*e);
    if (saveType != SaveType::TransformRigidbody) return;
    auto* body = object.GetComponent<engine::Rigidbody>();
    if (!body) return;
    if (auto v = ReadBool(token, "rigidbody_kinematic")) body->isKinematic = *v;
    if (auto v = ReadBool(token, "rigidbody_gravity")) body->useGravity = *v;
    if (auto v = ReadNumber(token, "rigidbody_mass")) body->mass = *v;
    if (auto v = ReadNumber(token, "rigidbody_drag")) body->drag = *v;
    if (auto v = ReadNumber(token, "rigidbody_angdrag")) body->angularDrag = *v;
    if (auto v = ReadBool(token, "rigidbody_freeze")) body->SetFreezeRotation(*v);
    // Velocity goes last, onto a body that already has its stored kinematic, mass and freeze
    // settings.
    if (auto v = ReadVector(token, "rigidbody_velocity")) body->SetVelocity(*v);
}

void SaveObject::DisableObject() { gameObject().SetActive(false); }
void SaveObject::EnableObject() { gameObject().SetActive(true); }
void SaveObject::RendererDisable() { SetRendererEnabled(false); }
void SaveObject::RendererEnable() { SetRendererEnabled(true); }

// The early return leaves an InteractiveItem's renderer and collider to the item itself. Other
// objects stay active, unlike with DisableObject, and either part may be missing: a mesh without a
// collider is just hidden.
void SaveObject::SetRendererEnabled(bool enabled) {
    engine::GameObject& object = gameObject();
    if (auto* item = object.GetComponent<InteractiveItem>()) {
        if (enabled) item->EnableObject();
        else item->DisableObject();
        return;
    }
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(enabled);
    if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

// SetRendererEnabled is not registered; RendererDisable and RendererEnable reach it by name with
// the argument already fixed.
void SaveObject::Reflect(engine::TypeBuilder<SaveObject>& type) {
    type.Field("saveType", &SaveObject::saveType);
    type.Method("DisableObject", &SaveObject::DisableObject);
    type.Method("EnableObject", &SaveObject::EnableObject);
    type.Method("RendererDisable", &SaveObject::RendererDisable);
    type.Method("RendererEnable", &SaveObject::RendererEnable);
}

}  // namespace Vorlun::Systems
