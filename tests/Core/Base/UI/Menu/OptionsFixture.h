/*
 * Builds a small scene with a settings helper, four widgets and an OptionsController whose
 * sections point at those widgets, for options tests to derive from. BuildKit has to run before
 * Start, because Start hands the sections to the controller and then steps the engine until the
 * settings file has been read; a file meant to be loaded must therefore be written before Start.
 * Two listeners count option updates and collect file observations. Both capture the fixture, so
 * their registration in SetUp is paired with removal in TearDown.
 */
#pragma once

#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/UI/Menu/OptionsController.h"
#include "Core/Base/UI/Selectables/DropdownUI.h"
#include "Core/Base/UI/Selectables/SliderUI.h"
#include "Core/Base/UI/Selectables/ToggleUI.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/Observations.h"
#include "Engine/Rendering/QualitySettings.h"
#include "Engine/Storage/Files.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/Slider.h"
#include "tests/Host/TestHost.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A scene with serialization settings and the bundled kit's options: "Audio" master_volume on a
// slider, "Graphics" vsync on a toggle, texture_quality and antialiasing on dropdowns.
class OptionsTest : public testhost::EngineTest {
protected:
    using Type = OptionObject::OptionType;

    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        auto* helper = Spawn("Systems")->AddComponent<Kestrane::Helpers::SerializationHelper>();
        helper->serializationSettings = std::make_shared<Kestrane::Helpers::SerializationSettings>();
        // The static event outlives this test, so the returned handle is kept for TearDown;
        // "updates" is that handle, while "updated" is the number of times the event was raised.
        updates = OptionsController::OnOptionsUpdated.Subscribe([this] { ++updated; });
        // Other kinds of observation are dropped, so the list holds file texts alone, in the order
        // they arrived.
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::File) files.push_back(text);
        });
    }
    // The listeners go before the base teardown, so nothing raised while the scene comes down
    // reaches this fixture's counter or list.
    void TearDown() override {
        OptionsController::OnOptionsUpdated.Unsubscribe(updates);
        engine::RemoveObservationListener(observer);
        EngineTest::TearDown();
    }

    // Widgets are made on inactive objects so their control is in place before their creation.
    SliderUI* MakeSlider(const char* name, float value) {
        auto* object = Spawn(name);
        object->SetActive(false);
        auto* s = object->AddComponent<engine::Slider>();
        s->SetValueWithoutNotify(value);
        auto* w = object->AddComponent<SliderUI>();
        w->slider = s;
        object->SetActive(true);
        return w;
    }
    DropdownUI* MakeDropdown(const char* name, std::vector<std::string> entries, int value) {
        auto* object = Spawn(name);
        object->SetActive(false);
        auto* d = object->AddComponent<engine::Dropdown>();
        // The entries go in before the value: index 3 of a four-entry list must already refer to
        // an entry when it is set.
        d->AddOptions(entries);
        d->SetValueWithoutNotify(value);
        auto* w = object->AddComponent<DropdownUI>();
        w->dropdown = d;
        object->SetActive(true);
        return w;
    }
    // The default is passed as text whatever the option's type, for example "1" for the slider,
    // "True" for the toggle and "3" for a dropdown index.
    static OptionObject Option(std::string prefix, OptionBehaviour* widget, Type type, std::string defaultValue) {
        OptionObject o;
        o.Prefix = std::move(prefix);
        o.Instance = widget;
        o.Option = type;
        o.DefaultValue = std::move(defaultValue);
        return o;
    }

    // The kit's widgets and options, as authored; the controller is created (and starts) by Start.
    void BuildKit() {
        // The widgets come first because the sections below store their pointers. Their starting
        // values agree with the defaults given there: slider 1, toggle on, texture entry 3
        // ("Ultra") and antialiasing entry 1 ("2x").
        volume = MakeSlider("VolumeSlider", 1);
        volumeSlider = volume->slider.Get();
        vsync = Spawn("VSyncToggle")->AddComponent<ToggleUI>();
        vsync->isOn = true;
        texture = MakeDropdown("TextureDropdown", {"Low", "Medium", "High", "Ultra"}, 3);
        textureDropdown = texture->dropdown.Get();
        antialiasing = MakeDropdown("AADropdown", {"Off", "2x", "4x", "8x"}, 1);
        aaDropdown = antialiasing->dropdown.Get();
        sections = {
            {"Audio", {Option("master_volume", volume, Type::Volume, "1")}},
            {"Graphics",
             {Option("vsync", vsync, Type::VSync, "True"), Option("texture_quality", texture, Type::TextureQuality, "3"),
              Option("antialiasing", antialiasing, Type::Antialiasing, "1")}},
        };
    }

    // Created inactive so the authored fields are in place before its creation runs; the read of
    // the settings file has finished when this returns.
    OptionsController* Start(OptionsController::PlatformMode mode = OptionsController::PlatformMode::Console) {
        auto* object = Spawn("GameManager");
        object->SetActive(false);
        options = object->AddComponent<OptionsController>();
        options->platformMode = mode;
        options->GameOptions = sections;
        object->SetActive(true);
        Step(3);
        return options;
    }

    std::filesystem::path SettingsPath() const { return dataDir / "Data" / "Settings.xml"; }
    // The folder is created first, as a fresh data directory may lack it. A failed write is a
    // fatal failure that leaves only this helper; the calling test still runs on.
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(dataDir / "Data");
        ASSERT_TRUE(engine::Files::WriteTextAtomic(SettingsPath(), text).Ok());
    }
    // Any failed read gives "<missing>", which keeps it apart from a file that exists but is
    // empty.
    std::string ReadSettings() const {
        auto r = engine::Files::ReadText(SettingsPath());
        return r.Ok() ? r.value : std::string("<missing>");
    }
    // The pair must name an option the static lookup knows, such as "Graphics" and "vsync", since
    // the result is dereferenced as it is.
    OptionObject& Find(const char* section, const char* prefix) { return *OptionsController::GetOptionBehaviour(section, prefix); }

    std::vector<OptionSection> sections;
    OptionsController* options = nullptr;
    // The widget and control pointers stay null until BuildKit fills them.
    engine::Slider* volumeSlider = nullptr;
    SliderUI* volume = nullptr;
    ToggleUI* vsync = nullptr;
    engine::Dropdown* textureDropdown = nullptr;
    DropdownUI* texture = nullptr;
    engine::Dropdown* aaDropdown = nullptr;
    DropdownUI* antialiasing = nullptr;
    int updated = 0;
    int updates = 0;
    int observer = 0;
    std::vector<std::string> files;
};
