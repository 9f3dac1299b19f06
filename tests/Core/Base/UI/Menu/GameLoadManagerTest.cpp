/*
 * Checks the save list of the menu from files on disk to shown rows, and then what loading,
 * continuing or starting a new game hands to the loader scene through the preferences. A test
 * writes its saves, calls MakeMenu, and then List, which runs frames until the worker tasks have
 * delivered. Only then do rows, selection and buttons have their final state. The preferences and
 * the save reader are shared beyond one test object, so SetUp clears the first and installs its
 * own version of the second.
 */
#include "Core/Base/UI/Menu/GameLoadManager.h"

#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/SceneManagment/SceneManagmentTypes.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/UI/Menu/SaveGameExtension.h"
#include "Core/Base/UI/Menu/SavedGame.h"
#include "Core/Helpers/Prefs.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include "Engine/Storage/Files.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/Tasks/RunOnWorker.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::GameLoadManager;
using Vorlun::Systems::SavedGame;
using Vorlun::Systems::SaveGameExtension;

// A menu over a save folder of plain JSON files. The save files' own store is not what is tested
// here, so the list reads them through a plain reader; a file named in `failing` cannot be read.
class GameLoadManagerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSceneManagmentTypes();
        // Keys left by an earlier test would change the result of the checks for absent keys and
        // of the continue button.
        engine::Prefs().DeleteAll();
        // Just the menu and the loader scene are registered. Levels such as OfficeScene appear as
        // a preference value, and the tests stop once SceneLoader is active.
        engine::Runtime::Get().SetSceneRegistry({{"Menu", "", 0}, {"SceneLoader", "", 1}});
        // Reports success without building anything, so a scene change works with empty scenes.
        engine::Runtime::Get().SetSceneBuilder(
            [](const engine::SceneEntry&, engine::Scene&, std::string&) { return true; });
        NewScene("Menu");
        auto* helper = Spawn("Serialization")->AddComponent<Kestrane::Helpers::SerializationHelper>();
        helper->serializationSettings = std::make_shared<Kestrane::Helpers::SerializationSettings>();
        folder = dataDir / "Data" / "SavedGame";
        SaveGameExtension::SetSaveReader([this](std::string dir, std::string file) -> engine::Task<engine::IoResult<std::string>> {
            // Decided here and copied into the work together with the path, so the worker does not
            // read the fixture's fields while the test may change them.
            const bool fail = file == failing;
            // The directory and file name are simply joined, so the directory must end with a
            // separator.
            auto work = [path = dir + file, fail] {
                if (fail) {
                    engine::IoResult<std::string> r;
                    r.status = engine::IoStatus::Failure(engine::IoCode::IoError, "cannot decrypt " + path);
                    return r;
                }
                return engine::Files::ReadText(path, 1 << 20);
            };
            auto task = engine::RunOnWorker(std::move(work));
            co_return co_await task;
        });
    }

    // The document is put together as text without escaping, so the arguments must not contain
    // quotes or backslashes.
    void WriteSave(const std::string& name, const std::string& time, const std::string& level = "Street",
                   const std::string& scene = "StreetScene") {
        WriteRaw(name, R"({"scene": ")" + scene + R"(", "levelName": ")" + level + R"(", "levelNameKey": "", "dateTime": ")" +
                           time + R"(", "playerData": {}})");
    }
    // Creates the folder on the first write, so a test that writes no save has no folder at all. A
    // failed assertion here leaves this helper, not the calling test.
    void WriteRaw(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(engine::Files::WriteTextAtomic(folder / name, text).Ok());
    }

    // The object is inactive until its references and flags are set, because activating it leads
    // to the first listing. Saves that this listing should find have to be written beforehand.
    GameLoadManager* MakeMenu(bool selectFirst = true, bool isMainMenu = false) {
        engine::GameObject* object = Spawn("Saves");
        object->SetActive(false);
        menu = object->AddComponent<GameLoadManager>();
        content = Spawn("Content", object);
        engine::GameObject* row = Spawn("SaveRow", object);
        // The template is inactive, and it sits beside the content object and not under it, so
        // Rows does not count it.
        row->SetActive(false);
        row->AddComponent<engine::Button>();
        auto* saved = row->AddComponent<SavedGame>();
        saved->sceneName = Spawn("Level", row)->AddComponent<engine::Text>();
        saved->dateTime = Spawn("Time", row)->AddComponent<engine::Text>();
        menu->SavedGamePrefab = row;
        menu->SavedGameContent = content;
        emptyText = Spawn("EmptyText", object)->AddComponent<engine::Text>();
        menu->EmptyText = emptyText;
        deleteButton = Spawn("DeleteSaveButton", object)->AddComponent<engine::Button>();
        continueButton = Spawn("ContinueButton", object)->AddComponent<engine::Button>();
        newGameButton = Spawn("NewGameButton", object)->AddComponent<engine::Button>();
        menu->SaveDeleteButton = deleteButton;
        menu->ContinueButton = continueButton;
        menu->NewGameButton = newGameButton;
        menu->SelectFirstSave = selectFirst;
        menu->isMainMenu = isMainMenu;
        menu->NewGameBuildName = "StreetScene";
        object->SetActive(true);
        return menu;
    }
    // Lets the listing run to its end on the deterministic workers.
    void List() {
        // Without this frame IsListing could still be false because nothing has begun, and the
        // wait below would end at once.
        Step();  // the listing starts with the component
        RunUntil([&] { return !menu->IsListing(); }, 20, "listing");
        Step();
    }

    // The rows as shown, top first: "file time".
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* child = content->GetChild(i);
            // A deleted row remains a child until the frame ends. Skipping it lets a test read the
            // list directly after a delete.
            if (child->IsPendingDestroy()) continue;
            auto* row = child->GetComponent<SavedGame>();
            out.push_back(row->save + " " + row->dateTime->text());
        }
        return out;
    }
    // The selection is a reference that can become invalid when its row is destroyed, so it is
    // tested before use.
    std::string Selected() const { return menu->selectedSave.IsValid() ? menu->selectedSave->save : "none"; }
    std::string ActiveScene() const { return engine::Runtime::Get().activeScene()->name(); }

    std::filesystem::path folder;
    std::string failing;
    GameLoadManager* menu = nullptr;
    engine::GameObject* content = nullptr;
    engine::Text* emptyText = nullptr;
    engine::Button *deleteButton = nullptr, *continueButton = nullptr, *newGameButton = nullptr;
};

// Two saves are listed with the newer on top, and that row is selected. A second listing then
// shows that existing rows are updated and not built again in a new order.
TEST_F(GameLoadManagerTest, TheNewestSaveIsTheTopRowAndIsSelected) {
    WriteSave("Save0.sav", "2026-01-05 11:00:00", "Office", "OfficeScene");
    WriteSave("Save1.sav", "2026-01-05 10:00:00");
    MakeMenu();
    List();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save0.sav 2026-01-05 11:00:00", "Save1.sav 2026-01-05 10:00:00"}));
    EXPECT_EQ(Selected(), "Save0.sav");
    EXPECT_TRUE(deleteButton->interactable());
    EXPECT_FALSE(emptyText->gameObject().activeSelf());
    auto* top = content->GetChild(0)->GetComponent<SavedGame>();
    EXPECT_EQ(top->scene, "OfficeScene");
    EXPECT_EQ(top->sceneName->text(), "Office");

    WriteSave("Save1.sav", "2026-01-05 12:00:00");  // listing again updates rows by file name
    menu->LoadSaves();
    List();
    // Save1.sav now has the later time, 12:00 against 11:00, yet stays second: its row is found by
    // file name and updated where it stands.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save0.sav 2026-01-05 11:00:00", "Save1.sav 2026-01-05 12:00:00"}));

    auto* older = content->GetChild(1)->GetComponent<SavedGame>();
    older->gameObject().GetComponent<engine::Button>()->Press();  // a click on a row selects it
    EXPECT_EQ(Selected(), "Save1.sav");
}

TEST_F(GameLoadManagerTest, NoSaveFolderShowsTheEmptyTextAndNothingIsSelected) {
    MakeMenu();
    // Hidden by hand, so that the listing itself has to show it again.
    emptyText->gameObject().SetActive(false);
    List();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(emptyText->gameObject().activeSelf());
    EXPECT_EQ(Selected(), "none");
    EXPECT_FALSE(deleteButton->interactable());
    // A folder that does not exist yet is a normal state for a new player, not an error.
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0) << logs.Dump();
}

struct BadFileCase {
    const char* name;
    const char* content;  // null: the reader fails on it
    // A part of the expected message. It is matched together with a total of one error, so the
    // same file may not be reported twice.
    const char* error;
};

class GameLoadManagerBadFileTest : public GameLoadManagerTest, public ::testing::WithParamInterface<BadFileCase> {};

// The bad file lies between two good ones by name, so the case also shows that the listing goes on
// after it.
TEST_P(GameLoadManagerBadFileTest, IsLeftOutWithOneErrorNamingItAndTheOthersAreListed) {
    const BadFileCase& c = GetParam();
    WriteSave("Save0.sav", "2026-01-05 10:00:00");
    if (c.content) {
        WriteRaw("Save1.sav", c.content);
    } else {
        // The file itself is valid and has the latest time, so it would be the top row if the
        // failed read were ignored.
        WriteSave("Save1.sav", "2026-01-05 12:00:00");
        failing = "Save1.sav";
    }
    WriteSave("Save2.sav", "2026-01-05 11:00:00");
    MakeMenu();
    List();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save2.sav 2026-01-05 11:00:00", "Save0.sav 2026-01-05 10:00:00"}));
    EXPECT_EQ(Selected(), "Save2.sav");
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
    EXPECT_EQ(logs.Count(c.error), 1) << logs.Dump();
}

// The text "[1, 2]" is valid JSON but no object, and it gets the same message as a document that
// breaks off.
INSTANTIATE_TEST_SUITE_P(
    Files, GameLoadManagerBadFileTest,
    ::testing::Values(
        BadFileCase{"truncated", R"({"scene": "StreetSc)", "\"Save1.sav\" is not a save document"},
        BadFileCase{"not an object", "[1, 2]", "\"Save1.sav\" is not a save document"},
        BadFileCase{"unreadable", nullptr, "\"Save1.sav\" could not be read and is not listed: cannot decrypt"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return testhost::CaseName(info.index, info.param.name); });

// Starts with Save1.sav selected at 11:00. Deleting it moves the selection to Save0.sav at 10:00,
// the newest one left.
TEST_F(GameLoadManagerTest, DeletingTheSelectedSaveRemovesFileAndRowAndSelectsTheNewestLeft) {
    WriteSave("Save0.sav", "2026-01-05 10:00:00");
    WriteSave("Save1.sav", "2026-01-05 11:00:00");
    WriteSave("Save2.sav", "2026-01-05 09:00:00");
    MakeMenu();
    List();
    ASSERT_EQ(Selected(), "Save1.sav");
    menu->DeleteSelectedSave();
    EXPECT_FALSE(std::filesystem::exists(folder / "Save1.sav"));
    // Read without a step in between, so the row must already count as removed when the call
    // returns.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save0.sav 2026-01-05 10:00:00", "Save2.sav 2026-01-05 09:00:00"}));
    EXPECT_EQ(Selected(), "Save0.sav");

    // With this off, a delete leaves the selection empty and the delete button locked, although
    // another save is still listed.
    menu->SelectFirstSave = false;
    menu->DeleteSelectedSave();
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save2.sav 2026-01-05 09:00:00"}));
    EXPECT_EQ(Selected(), "none");
    EXPECT_FALSE(deleteButton->interactable());
    menu->DeleteSelectedSave();  // nothing selected: nothing happens
    EXPECT_TRUE(std::filesystem::exists(folder / "Save2.sav"));
}

TEST_F(GameLoadManagerTest, AFailedDeleteKeepsItsRowAndSelectionWithOneError) {
    WriteSave("Save0.sav", "2026-01-05 10:00:00");
    MakeMenu();
    List();
    // The name now holds something the delete cannot remove.
    std::filesystem::remove(folder / "Save0.sav");
    // A plain delete cannot remove a directory that has something in it, so the file system
    // refuses and the menu must keep the row.
    std::filesystem::create_directories(folder / "Save0.sav" / "inside");
    menu->DeleteSelectedSave();
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save0.sav 2026-01-05 10:00:00"}));
    EXPECT_EQ(Selected(), "Save0.sav");
    // The message appears once, and the row and selection stay, so the player could try again.
    EXPECT_EQ(logs.Count("[GameLoadManager] The save \"Save0.sav\" could not be deleted and stays listed"), 1)
        << logs.Dump();
}

struct ContinueCase {
    const char* name;
    const char* lastSave;  // null: the key is absent
    // The button's state after the listing. The test turns it on first, so false shows that the
    // listing switched it off.
    bool interactable;
    const char* error;
};

class GameLoadManagerContinueTest : public GameLoadManagerTest, public ::testing::WithParamInterface<ContinueCase> {};

// The button depends on the stored name of the last save and on that file being on disk, not on
// whether the save could be listed.
TEST_P(GameLoadManagerContinueTest, TheContinueButtonFollowsTheLastSave) {
    const ContinueCase& c = GetParam();
    WriteSave("Save0.sav", "2026-01-05 10:00:00");
    // This file exists but cannot be parsed, so it gives a save that is on disk and missing from
    // the list.
    WriteRaw("Broken.sav", "{");
    // With a null name the key is not written at all, which is a different case from an empty
    // name.
    if (c.lastSave) Prefs::Game_SaveName(c.lastSave);
    MakeMenu(true, true);
    continueButton->SetInteractable(true);  // as authored
    List();
    EXPECT_EQ(continueButton->interactable(), c.interactable);
    if (c.error) {
        EXPECT_EQ(logs.Count(c.error), 1) << logs.Dump();
    }
}

// Broken.sav keeps the button on because the file exists, while Save7.sav was not written and
// turns it off. NewGame stores an empty name, which also turns it off. A name with a path in it is
// refused with an error and counts as missing.
INSTANTIATE_TEST_SUITE_P(
    LastSaves, GameLoadManagerContinueTest,
    ::testing::Values(ContinueCase{"listed", "Save0.sav", true, nullptr},
                      ContinueCase{"on disk but not listed", "Broken.sav", true, nullptr},
                      ContinueCase{"deleted", "Save7.sav", false, nullptr},
                      ContinueCase{"empty after a new game", "", false, nullptr},
                      ContinueCase{"key absent keeps the authored state", nullptr, true, nullptr},
                      ContinueCase{"not a plain name", "../Data/SavedGame/Save0.sav", false,
                                   "is not a plain file name; it counts as missing"}),
    [](const ::testing::TestParamInfo<ContinueCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(GameLoadManagerTest, ContinueLoadsAtOnceWithTheListedSaveOrTheCarriedState) {
    WriteSave("Save0.sav", "2026-01-05 10:00:00", "Office", "OfficeScene");
    Prefs::Game_SaveName("Save0.sav");
    // Nothing is selected automatically here, so Continue has to find the save through the stored
    // name.
    MakeMenu(false, true);
    List();
    ASSERT_TRUE(menu->isSaveGame);
    menu->Continue();
    // Read before the next step, so Continue must write the keys during the call. The default of
    // -1 keeps an absent key apart from state 0, which a new game uses.
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 1);
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "OfficeScene");
    Step();
    EXPECT_EQ(ActiveScene(), "SceneLoader");
}

// Save4.sav is stored as the last save but was not written to disk. Continue then uses state 2 in
// place of 1 and leaves the stored level, ShipScene, as it was.
TEST_F(GameLoadManagerTest, ContinueWithoutAListedSaveCarriesTheStateAndKeepsTheLevel) {
    Prefs::Game_SaveName("Save4.sav");
    Prefs::Game_LevelName("ShipScene");
    MakeMenu(false, true);
    List();
    menu->Continue();
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 2);
    EXPECT_EQ(engine::Prefs().GetString("LoadSaveName"), "Save4.sav");
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "ShipScene");
}

// With a save handler that has a fade panel, loading waits for the fade. The keys may not be
// written before it ends, in contrast to Continue above, which has no handler and acts at once.
TEST_F(GameLoadManagerTest, LoadingAChosenSaveFadesFirstThenWritesTheKeys) {
    WriteSave("Save0.sav", "2026-01-05 10:00:00", "Office", "OfficeScene");
    auto* handler = Spawn("SaveGame")->AddComponent<Vorlun::Systems::SaveGameHandler>();
    auto* fade = Spawn("Fade")->AddComponent<UIFadePanel>();
    fade->FadeInSpeed = 2;
    handler->fadeControl = fade;
    MakeMenu();
    List();
    menu->LoadSelectedSave();
    // Ten frames are too few for the fade to finish at this speed.
    Step(10);
    EXPECT_FALSE(engine::Prefs().HasKey("LevelToLoad"));  // still fading
    RunUntil([&] { return ActiveScene() == "SceneLoader"; }, 60, "loader");
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 1);
    EXPECT_EQ(engine::Prefs().GetString("LoadSaveName"), "Save0.sav");
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "OfficeScene");
}

TEST_F(GameLoadManagerTest, NewGameWritesAFreshStartAndAnEmptySceneIsRefused) {
    MakeMenu();
    List();
    menu->NewGameBuildName = "";
    menu->NewGame();
    EXPECT_EQ(logs.Count("[GameLoadManager] New Game scene is empty!"), 1);
    // A refused start must leave no trace in the preferences, or the loader could later act on
    // half-written keys.
    EXPECT_FALSE(engine::Prefs().HasKey("LoadState"));
    menu->NewGameBuildName = "StreetScene";
    menu->NewGame();
    EXPECT_EQ(engine::Prefs().GetInt("LoadState", -1), 0);
    // The default "x" would come back if the key were absent, so this proves that an empty name
    // was really written.
    EXPECT_EQ(engine::Prefs().GetString("LoadSaveName", "x"), "");
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "StreetScene");
    Step();
    EXPECT_EQ(ActiveScene(), "SceneLoader");
}

TEST_F(GameLoadManagerTest, OnTheMainMenuWithoutASaveTheNewGameButtonStartsAtOnce) {
    MakeMenu(false, true);
    // Set after the object became active but before the first frame, in time for the listing that
    // sets up the button.
    menu->setStartNewGame = true;
    int authored = 0;
    // Stands for what the button was set up to do in the scene. It must not run, since without a
    // save the press starts the new game directly.
    newGameButton->onClick.AddListener([&] { ++authored; });
    List();
    newGameButton->Press();
    EXPECT_EQ(authored, 0);
    EXPECT_EQ(engine::Prefs().GetString("LevelToLoad"), "StreetScene");
}

struct StoreCase {
    const char* name;
    bool encrypt;
};

class GameLoadManagerStoreTest : public GameLoadManagerTest, public ::testing::WithParamInterface<StoreCase> {};

// The list reads through the same store that wrote the saves, so an encrypted folder lists like a
// plain one and nothing is reported unreadable.
TEST_P(GameLoadManagerStoreTest, ListsTheSavesTheStoreWrote) {
    const StoreCase& c = GetParam();
    // The shared settings of the helper made in SetUp, so the changes below reach both the writing
    // store and the reading menu.
    std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings = Kestrane::Helpers::SerializationHelper::Settings();
    ASSERT_TRUE(settings);
    settings->EncryptData = c.encrypt;
    settings->EncryptionKey = c.encrypt ? "0123456789abcdef" : "";
    // Drops the plain reader that SetUp installed; otherwise the list would read the files as bare
    // text and miss the decryption.
    SaveGameExtension::Reset();
    std::filesystem::create_directories(folder);
    // The trailing slash is needed because file names are appended directly, here and in the
    // store.
    const std::string dir = folder.generic_string() + "/";
    // Writes a document with the same fields as WriteSave, but through the real store. The write
    // is asynchronous, so frames are run until its task is done and its result can be read.
    auto write = [&](const std::string& name, const std::string& scene, const std::string& level, const std::string& time) {
        Kestrane::Json::JsonManager store(*settings, dir, false);
        store.Add("scene", scene);
        store.Add("levelName", level);
        store.Add("levelNameKey", "");
        store.Add("dateTime", time);
        store.Add("playerData", nlohmann::ordered_json::object());
        engine::Task<engine::IoStatus> task = store.SerializeJsonDataAsync(dir + name, false, true);
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 30, "save write"));
        ASSERT_TRUE(task.Result().Ok());
    };
    write("Save0.sav", "OfficeScene", "Office", "2026-01-05 10:00:00");
    write("Save1.sav", "StreetScene", "Street", "2026-01-05 11:00:00");
    const std::string stored = engine::Files::ReadText(folder / "Save0.sav", 1 << 20).value;
    // Both sides must agree. In the plain case the scene name is found and both are false; in the
    // encrypted case it is absent from the file and both are true.
    EXPECT_EQ(stored.find("OfficeScene") == std::string::npos, c.encrypt) << stored;

    MakeMenu();
    List();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Save1.sav 2026-01-05 11:00:00", "Save0.sav 2026-01-05 10:00:00"}));
    // The second row is the older save, whose scene name was hidden in the encrypted file, so
    // reading it back shows that its content was decoded.
    EXPECT_EQ(content->GetChild(1)->GetComponent<SavedGame>()->scene, "OfficeScene");
    // A reader that did not match the writer would report the files as unreadable, so no error may
    // be logged.
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 0) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, GameLoadManagerStoreTest, ::testing::Values(StoreCase{"Plain", false}, StoreCase{"Encrypted", true}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
