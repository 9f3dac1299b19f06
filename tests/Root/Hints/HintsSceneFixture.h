/*
 * Builds the scene shared by the hint tests and offers helpers to add labels and read markers
 * back. SetUp wires it in order: camera, marker factory with its template, then the manager that
 * points to the factory. Tests then call the factory or the manager directly and step frames to
 * let the markers act.
 */
#pragma once

#include "Root/Hints/Scripts/HintTargetController.h"
#include "Root/Hints/Scripts/HintTargetLabel.h"
#include "Root/Hints/Scripts/HintsManagerController.h"
#include "Root/Hints/Scripts/HintsManagerUIController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Text.h"
#include "tests/Host/TestHost.h"

#include <string>
#include <vector>

// A scene with its main camera, the hint markers' manager and factory, whose template carries its label on a child
// named "Marker" as the scenes do; printed HUD lines are collected.
class HintsSceneTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene is opened before anything is spawned, under the name a derived fixture may
        // override.
        NewScene(SceneName());
        token_ = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            // Other kinds of observation are dropped, so tests can compare the whole list with the
            // marker lines they expect.
            if (kind == engine::ObservationKind::Hud) hud.push_back(text);
        });
        engine::GameObject* eye = Spawn("MainCamera");
        eye->SetTag(engine::Camera::DefaultMainCameraTag);
        camera = eye->AddComponent<engine::Camera>();
        engine::GameObject* canvas = Spawn("HUD");
        factory = Spawn("Markers", canvas)->AddComponent<Root::Hints::Scripts::HintsManagerUIController>();
        engine::GameObject* prefab = Spawn("HintMarker", canvas);
        auto* marker = prefab->AddComponent<Root::Hints::Scripts::HintTargetController>();
        marker->textLabel = Spawn("Marker", prefab)->AddComponent<engine::Text>();
        // The template stays inactive so that it does not act as a marker itself. It hangs under
        // the canvas and not under the factory, so the factory's child count covers only the
        // markers made from it.
        prefab->SetActive(false);
        factory->hintTargetPrefab = prefab;
        hints = Spawn("Systems")->AddComponent<Root::Hints::Scripts::HintsManagerController>();
        hints->hintsManagerUIController = factory;
    }

    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::RemoveObservationListener(token_);
        EngineTest::TearDown();
    }

    virtual std::string SceneName() const { return "StreetScene"; }

    // Leaves the label's target unset; a test that wants another object followed sets it
    // afterwards.
    Root::Hints::Scripts::HintTargetLabel* Label(const std::string& id, engine::Vector3 at = {}) {
        engine::GameObject* object = Spawn("Label " + id);
        object->transform().SetPosition(at);
        auto* label = object->AddComponent<Root::Hints::Scripts::HintTargetLabel>();
        label->id = id;
        return label;
    }

    // The live markers, in creation order.
    std::vector<Root::Hints::Scripts::HintTargetController*> Markers() const {
        std::vector<Root::Hints::Scripts::HintTargetController*> out;
        // Skips references that no longer resolve and markers awaiting destruction, which would
        // otherwise be counted until the next step.
        for (const auto& ref : hints->_currentCreatedControllers)
            if (auto* marker = ref.Get(); marker && !marker->IsPendingDestroy()) out.push_back(marker);
        return out;
    }

    static std::string TextOf(const Root::Hints::Scripts::HintTargetController& marker) {
        const engine::Text* label = marker.textLabel.Get();
        return label ? label->text() : std::string("<no label>");
    }

    engine::Camera* camera = nullptr;  // at the origin, looking along +z
    Root::Hints::Scripts::HintsManagerUIController* factory = nullptr;
    Root::Hints::Scripts::HintsManagerController* hints = nullptr;
    std::vector<std::string> hud;

private:
    int token_ = 0;
};
