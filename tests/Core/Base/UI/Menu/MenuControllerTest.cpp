#include "Core/Base/UI/Menu/MenuController.h"

#include "tests/Host/TestHost.h"

namespace {

class MenuControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewScene();
        menu = Spawn("GameManager")->AddComponent<MenuController>();
        general = Spawn("GeneralPanel");
        saves = Hidden("SavesPanel");
        savesHint = Hidden("SavesHint");
        settings = Hidden("SettingsPanel");
        menu->GeneralPanel = general;
        menu->panelViewDatas.push_back({"Saves", saves, {savesHint}, false});
        menu->panelViewDatas.push_back({"Settings", settings, {}, true});
        menu->panelViewDatas.push_back({"Saves", Hidden("SecondSaves"), {}, false});
        Step();
    }
    engine::GameObject* Hidden(const char* name) {
        engine::GameObject* o = Spawn(name);
        o->SetActive(false);
        return o;
    }
    MenuController* menu = nullptr;
    engine::GameObject *general = nullptr, *saves = nullptr, *savesHint = nullptr, *settings = nullptr;
};

TEST_F(MenuControllerTest, ShowPanelOpensTheFirstTaggedPanelWithItsHintsAndLeavesTheRest) {
    general->SetActive(true);
    menu->ShowPanel("Saves");
    EXPECT_EQ(menu->currentPanel(), "Saves");
    EXPECT_TRUE(saves->activeSelf());
    EXPECT_TRUE(savesHint->activeSelf());
    EXPECT_TRUE(general->activeSelf());  // the authored buttons hide the page
    EXPECT_FALSE(menu->optionsShown);
    EXPECT_FALSE(engine::Runtime::Get().Find("SecondSaves"));  // only the first record opens

    menu->ShowPanel("NoSuchPanel");
    EXPECT_EQ(menu->currentPanel(), "Saves");
}

TEST_F(MenuControllerTest, ResetPanelsClosesTheOpenPanelAndShowsTheGeneralPage) {
    menu->ShowPanel("Settings");
    EXPECT_TRUE(menu->optionsShown);
    general->SetActive(false);
    menu->ResetPanels();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(general->activeSelf());
    EXPECT_EQ(menu->currentPanel(), "");
    EXPECT_FALSE(menu->optionsShown);

    menu->ShowPanel("Saves");
    general->SetActive(false);
    menu->ResetPanels();
    EXPECT_FALSE(saves->activeSelf());
    EXPECT_FALSE(savesHint->activeSelf());
    EXPECT_TRUE(general->activeSelf());
}

}  // namespace
