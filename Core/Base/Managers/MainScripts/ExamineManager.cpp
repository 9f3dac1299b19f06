#include "Core/Base/Managers/MainScripts/ExamineManager.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"

namespace Vorlun::Player {

bool ExamineManager::ActedThisFrame() const { return actedFrame == engine::Time::frameCount(); }

void ExamineManager::CancelExamine() { isExamining = false; }

void ExamineManager::ExamineObject(engine::GameObject* obj, engine::Vector3 rotation) {
    if (!obj) return;
    auto* item = obj->GetComponent<Systems::InteractiveItem>();
    if (!item) {
        engine::LogError("ExamineManager", obj->name() + " does not have an InteractiveItem; it is not examined.");
        return;
    }
    if (engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera()) {
        const engine::Transform& view = camera->transform();
        obj->transform().SetRotation(view.rotation() * engine::Quaternion::Euler(rotation));
        obj->transform().SetPosition(view.position() + view.forward() * InspectDistance);
    }
    obj->SetName("Inspect: " + item->examineTitle);
    if (auto* body = obj->GetComponent<engine::Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = false;
    }
    isExamining = true;
    if (Systems::Vorlun_GameManager::HasReference()) Systems::Vorlun_GameManager::Reference->isExamining = true;
}

}  // namespace Vorlun::Player
