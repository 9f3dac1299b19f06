#pragma once

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/InputTypes.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"

#include "Engine/Input/InputSystem.h"
#include "Engine/Storage/Files.h"
#include "tests/Host/TestHost.h"

#include <memory>
#include <string>
#include <vector>

// A scene with serialization settings, an Xbox pad, and a facade over the bundled action asset.
class InputHandlerTest : public testhost::EngineTest {
protected:
    using InputHandler = Kestrane::Input::InputHandler;
    using Device = InputHandler::Device;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterCoreInputTypes();
        auto* helperObject = Spawn("Serialization");
        auto* helper = helperObject->AddComponent<Kestrane::Helpers::SerializationHelper>();
        helper->serializationSettings = std::make_shared<Kestrane::Helpers::SerializationSettings>();
        pad = engine::Input().AddDevice(engine::InputDeviceClass::XInputController);
        Step();  // present before the facade, so it is not among the devices it hears connect
    }
    void TearDown() override {
        engine::Files::SetFailBeforeRenameForTesting(false);
        EngineTest::TearDown();
    }

    // Created inactive so the editor fields are in place before its creation runs.
    InputHandler* MakeFacade(std::string defaultMap = "Default", bool applyManually = false) {
        auto* object = Spawn("InputHandler");
        object->SetActive(false);
        auto* h = object->AddComponent<InputHandler>();
        h->inputActionAsset = "Input/InputActions";
        h->defaultMapString = std::move(defaultMap);
        h->defaultMapID = 0;
        h->applyManually = applyManually;
        h->debugMode = true;
        object->SetActive(true);
        return h;
    }
    InputHandler* ReadyFacade(std::string defaultMap = "Default", bool applyManually = false) {
        InputHandler* h = MakeFacade(std::move(defaultMap), applyManually);
        RunUntil([] { return InputHandler::InputIsInitialized(); }, 10, "input ready");
        Step();  // the routine raises the events at the frame check after the flag
        return h;
    }
    void Restart(InputHandler*& h) {
        engine::Destroy(&h->gameObject());
        Step();
        h = ReadyFacade();
    }
    std::string OverridesPath() const { return (dataDir / "Data" / "UserInputs.xml").string(); }
    void WriteOverrides(const std::string& text) {
        std::filesystem::create_directories(dataDir / "Data");
        ASSERT_TRUE(engine::Files::WriteTextAtomic(OverridesPath(), text).Ok());
    }
    std::string ReadOverrides() const {
        auto r = engine::Files::ReadText(OverridesPath());
        return r.Ok() ? r.value : std::string("<missing>");
    }
    void Hold(const char* path) { engine::Input().Press(path); }
    void Let(const char* path) { engine::Input().Release(path); }

    int pad = 0;
};
