/*
 * Holds a plank in place until it is used, then turns it into a loose body that is pulled toward
 * the player's camera and can't be used again. The rigid body's flags carry the state: kinematic
 * without gravity while fixed, the reverse once loose. Saving stores these flags with the pose and
 * the enabled state, and a restore may come before or after creation, so `restored_` keeps
 * OnCreate from fixing a loose plank again.
 */
#include "Core/Base/DynamicObjects/DynamicObjectPlank.h"

#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Helpers/SaveBlockValues.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"

#include <cmath>
#include <string>

namespace Vorlun::Systems {

namespace {

using Json = nlohmann::ordered_json;

using Kestrane::Helpers::SaveBlock::ReadBool;
using Kestrane::Helpers::SaveBlock::ReadVector;
using Kestrane::Helpers::SaveBlock::ToJson;

}  // namespace

void DynamicObjectPlank::OnCreate() {
    body_ = gameObject().GetComponent<engine::Rigidbody>();
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    if (engine::Rigidbody* rb = body_.Get(); rb && !restored_) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
}

void DynamicObjectPlank::OnStart() {
    // Without a game manager there is no player to find, and the plank keeps colliding with
    // everything.
    if (!Vorlun_GameManager::HasReference()) return;
    engine::GameObject* playerObject = Vorlun_GameManager::Instance()->m_PlayerObj.Get();
    engine::Collider* own = gameObject().GetComponent<engine::Collider>();
    engine::Collider* player = playerObject ? playerObject->GetComponent<engine::Collider>() : nullptr;
    // Keeps the plank and the player from pushing each other, fixed or loose. Both need a collider
    // on their own object, or the pair is skipped.
    if (own && player) engine::Physics::IgnoreCollision(*own, *player);
}

void DynamicObjectPlank::UseObject() {
    engine::Rigidbody* rb = body_.Get();
    if (!rb) return;
    // Must come before the push below, since forces do not move a kinematic body.
    rb->isKinematic = false;
    rb->useGravity = true;
    if (!woodCrack.empty()) {
        std::shared_ptr<engine::AudioClip> clip = Kestrane::Utility::Utilities::Random(woodCrack);
        if (engine::AudioSource* source = audio_.Get(); source && clip) source->PlayOneShot(clip);
    }
    if (engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera())
        rb->AddForce(camera->transform().forward() * -(strenght * 10), engine::ForceMode::Force);
    gameObject().SetTag("Untagged");
    gameObject().SetLayer(0);
    SetEnabled(false);
}

std::optional<nlohmann::ordered_json> DynamicObjectPlank::OnSave() {
    Json block = Json::object();
    const engine::Rigidbody* rb = body_.Get();
    block["isEnabled"] = enabled();
    block["position"] = ToJson(transform().position());
    block["rotation"] = ToJson(transform().eulerAngles());
    // A plank without a body is saved with the values of a fixed one, so the block has all its
    // keys either way.
    block["rigidbody_kinematic"] = rb ? rb->isKinematic : true;
    block["rigidbody_gravity"] = rb ? rb->useGravity : false;
    block["rigidbody_freeze"] = rb ? rb->freezeRotation() : false;
    return block;
}

void DynamicObjectPlank::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object()) {
        engine::LogError("DynamicObjectPlank", "The saved block of " + gameObject().Path() + " is not an object; it was skipped.");
        return;
    }
    // Set only after the block proved to be an object; a skipped block leaves OnCreate free to fix
    // the plank as usual.
    restored_ = true;
    // The body is still unset when the restore runs before OnCreate.
    if (!body_.Get()) body_ = gameObject().GetComponent<engine::Rigidbody>();
    engine::Rigidbody* rb = body_.Get();
    std::string missed;
    // Collects the failed keys as a quoted list, such as "position", "rotation", for a single log
    // entry at the end.
    auto miss = [&](const char* key) { missed += (missed.empty() ? "\"" : ", \"") + std::string(key) + "\""; };

    bool flag = false;
    if (ReadBool(token, "isEnabled", flag))
        SetEnabled(flag);
    else
        miss("isEnabled");
    engine::Vector3 v;
    if (ReadVector(token, "position", v))
        transform().SetPosition(v);
    else
        miss("position");
    if (ReadVector(token, "rotation", v))
        transform().SetEulerAngles(v);
    else
        miss("rotation");
    // The key is read even without a body, so a gap in the block is reported all the same. A
    // failed key leaves the present value untouched.
    if (!ReadBool(token, "rigidbody_kinematic", flag))
        miss("rigidbody_kinematic");
    else if (rb)
        rb->isKinematic = flag;
    if (!ReadBool(token, "rigidbody_gravity", flag))
        miss("rigidbody_gravity");
    else if (rb)
        rb->useGravity = flag;
    if (!ReadBool(token, "rigidbody_freeze", flag))
        miss("rigidbody_freeze");
    else if (rb)
        rb->SetFreezeRotation(flag);
    if (!missed.empty())
        engine::LogError("DynamicObjectPlank", "The saved block of " + gameObject().Path() + " lacks or mistypes " +
                                                   missed + "; the rest of it was restored.");
}

void DynamicObjectPlank::Reflect(engine::TypeBuilder<DynamicObjectPlank>& type) {
    type.Field("strenght", &DynamicObjectPlank::strenght);
    type.Field("woodCrack", &DynamicObjectPlank::woodCrack);
    // Registered by name, so the plank can be used through the string "UseObject".
    type.Method("UseObject", &DynamicObjectPlank::UseObject);
}

}  // namespace Vorlun::Systems
