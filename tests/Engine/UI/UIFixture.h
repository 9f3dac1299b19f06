/*
 * Sets up the scene that UI tests share and builds objects in it. SetUp has to run before Rect or
 * Picture, because a null parent there stands for the canvas object it spawns. Picture is Rect
 * with an image added, and widget tests put their components on the object it returns.
 */
#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UILayout.h"
#include "Engine/UI/UITypes.h"
#include "tests/Host/TestHost.h"

#include <string>

// A 1920×1080 overlay canvas with an event system, and helpers to add rectangles and images.
class UIFixture : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The types are registered and the UI installed before the first UI component is added.
        engine::RegisterUITypes();
        engine::InstallUI();
        engine::GameObject* es = Spawn("EventSystem");
        eventSystem = es->AddComponent<engine::EventSystem>();
        canvasObject = Spawn("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // A rectangle of `size` whose centre sits at `center` from the parent's centre.
    engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                engine::Vector2 size) {
        // Without a parent the rectangle hangs from the canvas, so its centre is measured from the
        // middle of the screen.
        engine::GameObject* o = Spawn(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return rt;
    }
    engine::Image* Picture(const std::string& name, engine::GameObject* parent, engine::Vector2 center, engine::Vector2 size) {
        return Rect(name, parent, center, size)->gameObject().AddComponent<engine::Image>();
    }
    // Drops z, which leaves the point in the form pointer events take.
    static engine::Vector2 Screen(engine::Vector3 v) { return {v.x, v.y}; }

    engine::EventSystem* eventSystem = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
