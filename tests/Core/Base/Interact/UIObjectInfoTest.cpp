/*
 * Checks that an info component rewrites its use text or its title from a bool member of another
 * component, found by name, on each engine step.
 */
#include "Core/Base/DynamicObjects/DynamicObject.h"
#include "Core/Base/Interact/UIObjectInfo.h"

#include "Engine/Core/GameObject.h"
#include "tests/Host/TestHost.h"

using Vorlun::Systems::UIObjectInfo;

class UIObjectInfoTest : public testhost::EngineTest {
protected:
    // A door whose "hasKey" flag stands in for its open state, and its info reading that flag.
    UIObjectInfo* Make(bool dynamicUseText, bool upper) {
        engine::GameObject* o = Spawn("Door");
        // The object stays inactive until the components are filled in, so activation finds the
        // reference and both flags already set.
        o->SetActive(false);
        door = o->AddComponent<Vorlun::Systems::DynamicObject>();
        auto* info = o->AddComponent<UIObjectInfo>();
        info->ObjectTitle = "Door";
        info->DynamicTitle.Instance = door;
        info->DynamicTitle.ReflectName = "hasKey";
        info->dynamicUseText = dynamicUseText;
        info->isUppercased = upper;
        o->SetActive(true);
        return info;
    }
    // Points at the door of the latest Make call.
    Vorlun::Systems::DynamicObject* door = nullptr;
};

TEST_F(UIObjectInfoTest, TheMembersValuePicksTheWordEachFrame) {
    UIObjectInfo* info = Make(true, false);
    Step();
    EXPECT_EQ(info->UseText, "Open");
    EXPECT_EQ(info->ObjectTitle, "Door");
    door->hasKey = true;
    Step();
    EXPECT_EQ(info->UseText, "Close");

    // This second door is a new object with its flag still false, so the word is the open one
    // again, now in capitals and in the title.
    UIObjectInfo* title = Make(false, true);
    Step();
    EXPECT_EQ(title->ObjectTitle, "OPEN");
    EXPECT_EQ(title->UseText, "Use");
}

TEST_F(UIObjectInfoTest, WithoutAMemberTheTextsStayAsAuthored) {
    UIObjectInfo* info = Make(true, false);
    // Cleared before the first step, so no word has replaced the default yet.
    info->DynamicTitle.ReflectName.clear();
    Step();
    EXPECT_EQ(info->UseText, "Use");
}
