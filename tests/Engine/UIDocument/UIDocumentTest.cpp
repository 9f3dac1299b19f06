/*
 * Covers UI documents from layout file to screen: reading the file, laying out the tree, measuring
 * text, routing presses and ending tweens with their document. Most tests build a document from
 * inline layout text, run a Step for its layout and then read rectangles or send presses. Style
 * reads, coordinate conversions and hit tests use the current state at once, but a size comes only
 * from a frame's layout. Until the first one, rectangles hold NaN, which the tests use to tell
 * "not yet laid out" from an empty size.
 */
#include "Engine/UIDocument/UIDocument.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UIDocument/ElementFactory.h"
#include "Engine/UIDocument/ElementTweens.h"
#include "Engine/UIDocument/TextElement.h"
#include "Engine/UIDocument/UIDocumentTestDriver.h"
#include "Engine/UIDocument/VisualTreeAsset.h"
#include "tests/Engine/UIDocument/UIDocumentFixture.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Length;
using engine::Rect;
using engine::UIDocumentTestDriver;
using engine::Vector2;
using engine::VisualElement;

// A custom kind with each attribute type, as layout-facing SDK kinds have.
class GaugePanel : public VisualElement {
public:
    // The order must match the names given to Enum in SetUp, because the index is cast straight to
    // this type.
    enum class Axis { Width, Height };
    float percent = 100;
    std::string caption = "Label";
    Axis axis = Axis::Width;
    // Counts the hook's calls, so a test can show that it runs once for an element and not once
    // per attribute.
    int attributesRead = 0;
    void OnAttributesRead() override { ++attributesRead; }
};

class UIDocumentTest : public UIDocumentFixture {
protected:
    void SetUp() override {
        UIDocumentFixture::SetUp();
        // The kind has to be known before a layout that uses it is read, or its element counts as
        // unknown. No bounds are given for percent here, yet the first test expects -20 to read as
        // 0.
        engine::ElementFactory::Register<GaugePanel>("Test.GaugePanel")
            .Float("percent", [](GaugePanel& e, float v) { e.percent = v; })
            .Text("caption", [](GaugePanel& e, const std::string& v) { e.caption = v; })
            .Enum("axis", {"Width", "Height"}, [](GaugePanel& e, int v) { e.axis = static_cast<GaugePanel::Axis>(v); });
    }
};

TEST_F(UIDocumentTest, BuildsTheTreeOfALayoutFileWithKindsClassesAndTypedAttributes) {
    auto* doc = Document(R"(
        <VisualElement name="Root" class="backdrop dim">
          <Test.GaugePanel name="Panel" percent="-20" caption="Hello" axis="height">
            <Label name="Title" text="Terms"/>
            <Button name="OkButton" text="OK"/>
          </Test.GaugePanel>
          <Label name="Title" text="second of that name"/>
        </VisualElement>)");
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    VisualElement& root = doc->rootVisualElement();
    ASSERT_EQ(root.childCount(), 1u);
    // The layout brings its own container, so the file's first element is a grandchild of the
    // document's root.
    VisualElement& container = *root.children()[0];
    EXPECT_EQ(container.kind(), "TemplateContainer");
    VisualElement& backdrop = Named(doc, "Root");
    EXPECT_EQ(backdrop.parent(), &container);
    EXPECT_EQ(backdrop.classes(), (std::vector<std::string>{"backdrop", "dim"}));
    backdrop.RemoveFromClassList("dim");
    backdrop.AddToClassList("shown");
    EXPECT_TRUE(backdrop.ClassListContains("shown"));
    EXPECT_FALSE(backdrop.ClassListContains("dim"));

    auto* panel = root.Find<GaugePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind(), "Test.GaugePanel");
    EXPECT_EQ(panel->percent, 0.0f) << "a float below its lower bound reads as the bound";
    EXPECT_EQ(panel->caption, "Hello");
    // The file says "height" while the registered name is "Height", so case does not matter; index
    // 1 becomes Axis::Height.
    EXPECT_EQ(panel->axis, GaugePanel::Axis::Height);
    EXPECT_EQ(panel->attributesRead, 1);
    // Depth first: the label inside the panel comes before the later sibling of the panel.
    VisualElement* title = root.FindByName("Title");
    EXPECT_EQ(title->parent(), panel);
    // The cast is unchecked and holds because the first element named "Title" is a Label, which is
    // a TextElement.
    EXPECT_EQ(static_cast<engine::TextElement*>(title)->text(), "Terms");
    EXPECT_EQ(root.FindByKind("Button")->name(), "OkButton");
    EXPECT_EQ(root.FindByName("Missing"), nullptr);
    EXPECT_EQ(title->document(), doc);
}

TEST_F(UIDocumentTest, ADocumentLoadsTheLayoutItsDataNamesWhenItIsCreated) {
    WriteLayout("Window", R"(<Layout><Label name="Hello" text="hi"/></Layout>)");
    engine::GameObject* host = Spawn("Host");
    // The object stays inactive while sourceAsset is filled in, because the document reads it on
    // activation. The tree is there right after SetActive(true), without a Step.
    host->SetActive(false);
    auto* doc = host->AddComponent<engine::UIDocument>();
    doc->sourceAsset = "Layouts/Window";
    host->SetActive(true);
    EXPECT_NE(doc->rootVisualElement().FindByName("Hello"), nullptr);
    // A copy of the object builds a tree of its own.
    engine::GameObject* copy = engine::Instantiate(*host);
    auto* copied = copy->GetComponent<engine::UIDocument>();
    ASSERT_NE(copied, nullptr);
    // The copy must not share elements with its source, or a change to one window would show in
    // the other.
    EXPECT_NE(&copied->rootVisualElement(), &doc->rootVisualElement());
    EXPECT_NE(copied->rootVisualElement().FindByName("Hello"), nullptr);
}

struct BrokenCase {
    const char* name;
    std::string text;           // written as Layouts/Bad.xml; empty: no file
    bool loads;                 // a usable layout without the bad parts
    const char* expectInError;  // part of the one error line
};

class BrokenLayoutTest : public UIDocumentTest, public ::testing::WithParamInterface<BrokenCase> {};

// Feeds one broken file to the loader and expects exactly one error line that names the file and
// the problem. Files with a usable part still load and must keep their "Good" element.
TEST_P(BrokenLayoutTest, IsOneErrorNamingTheFile) {
    const BrokenCase& c = GetParam();
    if (!c.text.empty()) WriteLayout("Bad", c.text);
    auto asset = engine::VisualTreeAsset::Load("Layouts/Bad");
    EXPECT_EQ(asset != nullptr, c.loads);
    // Taken before Instantiate, so the count covers loading alone.
    std::vector<std::string> errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << logs.Dump();
    EXPECT_NE(errors[0].find("Layouts/Bad"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expectInError), std::string::npos) << errors[0];
    if (asset) {
        auto tree = asset->Instantiate();
        EXPECT_NE(tree->FindByName("Good"), nullptr) << "the rest of the file is kept";
    }
}

// Builds one chain of elements, each inside the one before. "Good" comes first and outside the
// chain, so cutting the chain cannot remove it.
std::string Nested(int depth) {
    std::string s = "<Layout><Label name=\"Good\"/>";
    for (int i = 0; i < depth; ++i) s += "<VisualElement>";
    for (int i = 0; i < depth; ++i) s += "</VisualElement>";
    return s + "</Layout>";
}

// Builds a flat list, which passes the element limit without coming near the depth limit. "Good"
// is first, so it is read before the limit is reached.
std::string Many(int count) {
    std::string s = "<Layout><Label name=\"Good\"/>";
    for (int i = 0; i < count; ++i) s += "<VisualElement/>";
    return s + "</Layout>";
}

// The first five rows give no asset at all, the rest lose only the bad part. An oversized file,
// here 307,200 spaces between the tags, is reported like a missing one. The "bad_style" row has
// two odd entries but still expects a single error.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLayoutTest,
    ::testing::Values(
        BrokenCase{"missing", "", false, "cannot be read"},
        BrokenCase{"not_xml", "{\"json\": true}", false, "XML"},
        BrokenCase{"unclosed", "<Layout><Label name=\"Good\">", false, "XML"},
        BrokenCase{"wrong_top", "<Window><Label name=\"Good\"/></Window>", false, "not <Layout>"},
        BrokenCase{"too_large", "<Layout>" + std::string(300 * 1024, ' ') + "</Layout>", false, "cannot be read"},
        BrokenCase{"too_deep", Nested(200), true, "nested deeper"},
        BrokenCase{"too_many", Many(5000), true, "more than 4096 elements"},
        BrokenCase{"unknown_kind", "<Layout><Label name=\"Good\"/><Nope><Label/></Nope></Layout>", true, "unknown element kind <Nope>"},
        BrokenCase{"bad_float", "<Layout><Label name=\"Good\"/><Test.GaugePanel percent=\"lots\"/></Layout>", true, "not a number"},
        BrokenCase{"bad_enum", "<Layout><Label name=\"Good\"/><Test.GaugePanel axis=\"Depth\"/></Layout>", true, "not one of its values"},
        BrokenCase{"bad_style", "<Layout><Label name=\"Good\" style=\"width: wide; glow: 3\"/></Layout>", true, "bad value \"wide\""}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// A path that climbs out of the root gives null and one error that quotes it.
TEST_F(UIDocumentTest, APathLeavingTheAssetsRootIsRefused) {
    EXPECT_EQ(engine::VisualTreeAsset::Load("../../etc/passwd"), nullptr);
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find("../../etc/passwd"), std::string::npos);
}

TEST_F(UIDocumentTest, LaysOutPercentAndPixelSizesInColumnsAndRowsAfterTheFrame) {
    auto* doc = Document(R"(
        <VisualElement name="Root" style="width: 100%; height: 100%; flex-direction: row">
          <VisualElement name="Side" style="width: 25%; height: 200px"/>
          <VisualElement name="Main" style="flex-grow: 1">
            <Label name="Top" text="abcd" style="font-size: 20px"/>
            <VisualElement name="Box" style="height: 50%"/>
          </VisualElement>
          <VisualElement name="Float" style="position: absolute; left: 10px; top: 10%; width: 30px; height: 40px"/>
        </VisualElement>)");
    VisualElement& side = Named(doc, "Side");
    EXPECT_TRUE(std::isnan(side.layout().width)) << "NaN before the first layout";
    EXPECT_TRUE(std::isnan(doc->rootVisualElement().worldBound().width));
    Step();
    EXPECT_EQ(doc->rootVisualElement().worldBound(), Rect(0, 0, 1920, 1080));
    // A quarter of 1920 is 480; the fixed height keeps the side from stretching to the full 1080.
    EXPECT_EQ(side.layout(), Rect(0, 0, 480, 200));
    // The absolute "Float" takes no room in the row, so what is left is 1920 - 480 = 1440.
    EXPECT_EQ(Named(doc, "Main").layout(), Rect(480, 0, 1440, 1080)) << "grows into the rest of the row, stretched";
    EXPECT_EQ(Named(doc, "Top").layout(), Rect(0, 0, 1440, 24)) << "auto height: one line of 20 px × 1.2";
    // Half of the parent's 1080 is 540, whatever the label above it uses, and the box starts below
    // that label's 24.
    EXPECT_EQ(Named(doc, "Box").layout(), Rect(0, 24, 1440, 540));
    // The same box in document coordinates: the parent's x of 480 is added.
    EXPECT_EQ(Named(doc, "Box").worldBound(), Rect(480, 24, 1440, 540));
    // The top is a percentage of the parent's height: 10% of 1080 is 108.
    EXPECT_EQ(Named(doc, "Float").layout(), Rect(10, 108, 30, 40));
}

TEST_F(UIDocumentTest, CentresChildrenAndDropsHiddenOnesFromTheFlow) {
    auto* doc = Document(R"(
        <VisualElement name="Root" style="width: 100%; height: 100%; justify-content: center; align-items: center">
          <VisualElement name="Gone" style="display: none; width: 100px; height: 100px"/>
          <VisualElement name="Panel" style="width: 500px; height: 300px"/>
          <VisualElement name="Ghost" style="visibility: hidden; width: 100px; height: 100px"/>
        </VisualElement>)");
    Step();
    // Only the panel and the ghost take part in the column: (1080 - 300 - 100) / 2 = 340 down and
    // (1920 - 500) / 2 = 710 across.
    EXPECT_EQ(Named(doc, "Panel").layout(), Rect(710, 340, 500, 300));
    // It starts where the panel ends, at 340 + 300 = 640.
    EXPECT_EQ(Named(doc, "Ghost").layout(), Rect(910, 640, 100, 100)) << "hidden keeps its place";
    EXPECT_EQ(Named(doc, "Gone").layout().width, 0.0f);
    EXPECT_FALSE(Named(doc, "Ghost").isShown());
}

TEST_F(UIDocumentTest, GeometryEventsFireOnTheElementAndWhenItsParentsSizeChanges) {
    auto* doc = Document(R"(
        <VisualElement name="Parent" style="width: 400px; height: 300px">
          <VisualElement name="Fixed" style="width: 50px; height: 50px"/>
        </VisualElement>)");
    VisualElement& parent = Named(doc, "Parent");
    VisualElement& fixed = Named(doc, "Fixed");
    std::vector<std::string> seen;
    // Both handlers are registered before the first layout, so they hear the step from NaN to a
    // real size. The shared list also records that the parent is told before the child.
    parent.RegisterGeometryChanged([&](const engine::GeometryChangedEvent& e) {
        seen.push_back("parent " + std::to_string(static_cast<int>(e.newRect.width)));
    });
    fixed.RegisterGeometryChanged([&](const engine::GeometryChangedEvent& e) {
        seen.push_back(std::string("fixed ") + (std::isnan(e.oldRect.width) ? "first" : "again"));
    });
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"parent 400", "fixed first"}));
    seen.clear();
    Step();
    EXPECT_TRUE(seen.empty()) << "nothing changed";
    // The child's own rectangle stays 50 by 50, so the second event it hears comes from the
    // parent's new width alone.
    parent.style().width = Length::Px(600);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"parent 600", "fixed again"})) << "the child hears its parent's new size";
}

TEST_F(UIDocumentTest, StyleWritesFromGeometryHandlersAreLaidOutInTheSameFrame) {
    // A side kept at half the other, as ratio panels do.
    auto* doc = Document(R"(<VisualElement name="Ratio" style="width: 300px; height: 10px"/>)");
    VisualElement& ratio = Named(doc, "Ratio");
    // The handler runs while the frame is being laid out, and its write must lead to another pass
    // before the Step ends. It settles because the width it reads does not depend on the height it
    // sets: 300 × 0.5 = 150.
    ratio.RegisterGeometryChanged([&ratio](const engine::GeometryChangedEvent& e) {
        ratio.style().height = Length::Px(e.newRect.width * 0.5f);
    });
    Step();
    EXPECT_EQ(ratio.layout().height, 150.0f);
}

TEST_F(UIDocumentTest, AfterTheFirstLayoutTheRootHasAWorldWidth) {
    // No layout file is involved; a bare root still takes the screen's size.
    auto* doc = Document("");
    EXPECT_TRUE(std::isnan(doc->rootVisualElement().worldBound().width));
    Step();
    EXPECT_GT(doc->rootVisualElement().worldBound().width, 0.0f);
}

TEST_F(UIDocumentTest, MeasuresTextDeterministically) {
    EXPECT_EQ(engine::TextElement::MeasureText("abcd", 20), Vector2(40, 24));
    // The longest line has 6 glyphs of 5, and two lines of 12 give 24.
    EXPECT_EQ(engine::TextElement::MeasureText("ab\nabcdef", 10), Vector2(30, 24)) << "longest line, two lines";
    // Five bytes of UTF-8 hold three glyphs, so the width is 3 × 5 = 15.
    EXPECT_EQ(engine::TextElement::MeasureText("\xC3\xA9t\xC3\xA9", 10), Vector2(15, 12)) << "glyphs, not bytes";
    // An empty text still takes up the height of one line.
    EXPECT_EQ(engine::TextElement::MeasureText("", 10), Vector2(0, 12));
    auto* doc = Document(R"(<VisualElement style="font-size: 30px; color: #ff0000"><Label name="L" text="xy"/></VisualElement>)");
    auto& label = static_cast<engine::TextElement&>(Named(doc, "L"));
    // Size and colour come from the parent's style and are resolved without a layout having run.
    EXPECT_EQ(label.resolvedFontSize(), 30.0f) << "inherited";
    EXPECT_EQ(label.MeasureText(), Vector2(30, 36));
    EXPECT_EQ(label.resolvedColor(), engine::Color(1, 0, 0, 1));
}

TEST_F(UIDocumentTest, StyleReadsAndCoordinatesFollowTheDrawnTransform) {
    auto* doc = Document(R"(
        <VisualElement name="Outer" style="position: absolute; left: 100px; top: 100px; width: 200px; height: 100px">
          <VisualElement name="Inner" style="position: absolute; left: 50px; top: 25px; width: 100px; height: 50px"/>
        </VisualElement>)");
    VisualElement& outer = Named(doc, "Outer");
    VisualElement& inner = Named(doc, "Inner");
    outer.style().backgroundColor = {0, 0, 1, 0.5f};
    outer.style().backgroundImageTint = {1, 1, 0, 1};
    EXPECT_EQ(outer.resolvedBackgroundColor(), engine::Color(0, 0, 1, 0.5f));
    EXPECT_EQ(outer.resolvedBackgroundImageTint(), engine::Color(1, 1, 0, 1));
    Step();
    EXPECT_EQ(inner.worldBound(), Rect(150, 125, 100, 50));
    // The box's half sizes of 100 and 50 double around that centre, which gives x from 0 to 400
    // and y from 50 to 250. The child is drawn along with it, and worldBound shows this without
    // another Step.
    outer.style().scale = {2, 2};  // about the centre (200, 150); layout stays
    EXPECT_EQ(outer.worldBound(), Rect(0, 50, 400, 200));
    EXPECT_EQ(inner.worldBound(), Rect(100, 100, 200, 100));
    EXPECT_EQ(outer.layout(), Rect(100, 100, 200, 100));
    // Unscaled, the point lies at (160, 135), which is (-40, -15) from the outer centre. Doubled,
    // that is (-80, -30), so it lands on (120, 120), and WorldToLocal has to undo it exactly.
    Vector2 p = inner.LocalToWorld({10, 10});
    EXPECT_EQ(p, Vector2(120, 120));
    EXPECT_EQ(inner.WorldToLocal(p), Vector2(10, 10));
    // The scale is put back first, so that the rotation is checked on the plain 200 by 100 box.
    outer.style().scale = {1, 1};
    outer.style().rotation = 90;
    ExpectNear(outer.worldBound(), Rect(150, 50, 100, 200), "a quarter turn swaps the box's sides");
    outer.style().opacity = 0.5f;
    inner.style().opacity = 0.5f;
    // Opacity multiplies down the tree: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(inner.resolvedOpacity(), 0.25f);
}

// A backdrop with a panel inside and a button in the panel, handlers recording what they hear.
class PointerTest : public UIDocumentTest {
protected:
    void SetUp() override {
        UIDocumentTest::SetUp();
        doc = Document(R"(
            <VisualElement name="Root" style="width: 100%; height: 100%; justify-content: center; align-items: center">
              <VisualElement name="PopUpPanel" style="width: 400px; height: 200px">
                <Button name="OkButton" text="OK" style="width: 100px; height: 50px"/>
              </VisualElement>
            </VisualElement>)");
        // The container fills the document, so it could be picked itself. Ignoring it leaves the
        // three named elements as the possible targets.
        doc->rootVisualElement().children()[0]->pickingMode = VisualElement::PickingMode::Ignore;
        for (const char* n : {"Root", "PopUpPanel", "OkButton"}) {
            std::string name = n;
            // The down entry also notes the event's target, which tells a press on the element
            // itself from one that bubbled up to it.
            Named(doc, n).RegisterPointerDown([this, name](engine::PointerEvent& e) {
                heard.push_back(name + " down from " + e.target->name());
            });
            Named(doc, n).RegisterPointerUp([this, name](engine::PointerEvent&) { heard.push_back(name + " up"); });
        }
        // Presses are matched against laid-out rectangles, so a frame has to pass before the first
        // one.
        Step();
    }
    engine::UIDocument* doc = nullptr;
    std::vector<std::string> heard;
};

TEST_F(PointerTest, PressesGoToTheTargetAndBubbleToTheRoot) {
    // PressNamed sends a down and then an up, and the down reaches the root before the up begins.
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("OkButton"));
    EXPECT_EQ(heard, (std::vector<std::string>{"OkButton down from OkButton", "PopUpPanel down from OkButton",
                                               "Root down from OkButton", "OkButton up", "PopUpPanel up", "Root up"}));
}

TEST_F(PointerTest, StopPropagationKeepsAPressInsideThePanelFromTheBackdrop) {
    // Registered after the recording handler on the same panel, so this test shows where the event
    // stops, not which of the two runs first. The up is an event of its own and still reaches the
    // root.
    Named(doc, "PopUpPanel").RegisterPointerDown([](engine::PointerEvent& e) { e.StopPropagation(); });
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("OkButton"));
    EXPECT_EQ(heard, (std::vector<std::string>{"OkButton down from OkButton", "PopUpPanel down from OkButton",
                                               "OkButton up", "PopUpPanel up", "Root up"}))
        << "the panel's own handlers all run; its ancestors hear nothing of the down";
    heard.clear();
    // The centred panel covers x from 760 to 1160 and y from 440 to 640, so this corner holds
    // nothing but the backdrop.
    ASSERT_TRUE(UIDocumentTestDriver::PressAt({5, 5}));
    EXPECT_EQ(heard, (std::vector<std::string>{"Root down from Root", "Root up"})) << "the backdrop itself";
}

TEST_F(PointerTest, DisabledHiddenAndIgnoringElementsAreNotPressed) {
    // A disabled button is still what the press hits and stays the event's target; only its own
    // handlers are passed over.
    Named(doc, "OkButton").SetEnabled(false);
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("OkButton"));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "PopUpPanel down from OkButton") << "a disabled element hears nothing; its parents do";
    heard.clear();
    Named(doc, "OkButton").SetEnabled(true);
    // Here the button is left out of the hit test, so the panel behind it becomes the target.
    Named(doc, "OkButton").pickingMode = VisualElement::PickingMode::Ignore;
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("OkButton"));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "PopUpPanel down from PopUpPanel") << "picking ignored: the press goes through";
    heard.clear();
    // Hiding the panel hides the button inside it as well, so a press by name fails with a log
    // line. A press at the same spot falls through to the backdrop.
    Named(doc, "PopUpPanel").style().visible = false;
    EXPECT_FALSE(UIDocumentTestDriver::PressNamed("OkButton"));
    EXPECT_TRUE(logs.Contains("not laid out or not shown"));
    ASSERT_TRUE(UIDocumentTestDriver::PressAt({960, 540}));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "Root down from Root");
    // An unknown name is reported by a false return and a log line, not by a crash.
    EXPECT_FALSE(UIDocumentTestDriver::PressNamed("NoSuchButton"));
    EXPECT_TRUE(logs.Contains("no document element named \"NoSuchButton\""));
}

TEST_F(PointerTest, TheHigherSortOrderTakesThePressAndTiesGoToTheLaterDocument) {
    std::vector<std::string> over;
    // The cover fills the screen at order 5, above the fixture's document at the default 0.
    auto* top = Document(R"(<VisualElement name="Cover" style="width: 100%; height: 100%"/>)", 5, "Top");
    Named(top, "Cover").RegisterPointerDown([&](engine::PointerEvent&) { over.push_back("cover"); });
    Step();
    ASSERT_TRUE(UIDocumentTestDriver::PressAt({960, 540}));
    EXPECT_EQ(over, std::vector<std::string>{"cover"});
    EXPECT_TRUE(heard.empty());
    // The order is read at press time, so no Step is needed between the change and the press.
    top->sortingOrder = -1;
    ASSERT_TRUE(UIDocumentTestDriver::PressAt({960, 540}));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "PopUpPanel down from PopUpPanel");
    top->sortingOrder = 0;
    EXPECT_EQ(engine::UIDocument::DocumentsTopFirst().front(), top) << "equal orders: the later document is above";
    // An element that ignores picking lets the press reach the document below.
    Named(top, "Cover").pickingMode = VisualElement::PickingMode::Ignore;
    // The cover's container fills the screen too, so it has to ignore picking along with the
    // cover, or it would take the press instead.
    top->rootVisualElement().children()[0]->pickingMode = VisualElement::PickingMode::Ignore;
    heard.clear();
    over.clear();
    ASSERT_TRUE(UIDocumentTestDriver::PressAt({960, 540}));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "PopUpPanel down from PopUpPanel");
    EXPECT_TRUE(over.empty()) << "the press went through to the document below";
}

TEST_F(PointerTest, AHandlerThatClosesTheWindowEndsThePressSafely) {
    // The document is destroyed from inside the down, and its tree is emptied from inside the up
    // while the panel's ancestors are still to be told. The press must outlive both and still
    // report success.
    Named(doc, "OkButton").RegisterPointerDown([this](engine::PointerEvent&) { engine::Destroy(&doc->gameObject()); });
    Named(doc, "PopUpPanel").RegisterPointerUp([this](engine::PointerEvent&) { doc->rootVisualElement().Clear(); });
    ASSERT_TRUE(UIDocumentTestDriver::PressNamed("OkButton"));
    // The destroyed document leaves the list with the frame, and a later press finds nothing to
    // hit.
    Step();
    EXPECT_TRUE(engine::UIDocument::DocumentsTopFirst().empty());
    EXPECT_FALSE(UIDocumentTestDriver::PressAt({960, 540}));
}

TEST_F(UIDocumentTest, ElementTweensEndSilentlyWithTheirDocument) {
    auto* doc = Document(R"(<VisualElement name="Panel" style="width: 100px; height: 100px"/>)");
    VisualElement& panel = Named(doc, "Panel");
    int updates = 0, completes = 0;
    // Runs from 1 to 0 over one second. The handle is kept so that the tween can be asked about
    // after its target is gone.
    auto scale = engine::ElementTweens::Scale(panel, 1, 0, 1);
    scale->SetEase(engine::Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    engine::ElementTweens::Opacity(panel, 1, 0, 1)->SetEase(engine::Ease::Linear);
    engine::ElementTweens::Rotation(panel, 0, 90, 1)->SetEase(engine::Ease::Linear);
    // A quarter of a second per frame puts the three tweens at a quarter of their way: 0.75, 0.75
    // and 22.5 degrees.
    frameDelta = 0.25f;
    Step();
    EXPECT_EQ(panel.style().scale, Vector2(0.75f, 0.75f));
    EXPECT_FLOAT_EQ(panel.style().opacity, 0.75f);
    EXPECT_FLOAT_EQ(panel.style().rotation, 22.5f);
    engine::Destroy(&doc->gameObject());
    Step();  // destroyed at the end of this frame
    // Counted only now, since the frame that ends with the destruction may still have updated the
    // tween.
    int seen = updates;
    // Four more frames add a full second, in which a tween left running would have updated and
    // completed.
    Step(4);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completes, 0) << "no late callback reaches the freed tree";
    EXPECT_FALSE(scale->IsActive());
    // Covers the opacity and rotation tweens, whose handles were not kept.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

}  // namespace

namespace {

// Uses bare elements without a document to check the tree's own rules: one parent at a time, no
// cycles, and children kept alive by their parent.
TEST_F(UIDocumentTest, ElementsMoveBetweenParentsAndNeverUnderThemselves) {
    auto a = std::make_shared<VisualElement>();
    auto b = std::make_shared<VisualElement>();
    auto c = std::make_shared<VisualElement>();
    a->SetName("a");
    b->SetName("b");
    c->SetName("c");
    a->Add(b);
    b->Add(c);
    a->Add(c);  // moves: one parent at a time
    EXPECT_EQ(c->parent(), a.get());
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(a->childCount(), 2u);
    // c already sits under a, so this would close a loop in which Root would climb without end.
    // The call changes nothing and logs an error.
    c->Add(a);
    EXPECT_EQ(a->parent(), nullptr) << "an ancestor is refused";
    EXPECT_TRUE(logs.Contains("cannot be added under itself"));
    EXPECT_EQ(&c->Root(), a.get());
    int calls = 0;
    // The token is what Unregister needs; the second HandlePointer then finds no handler and the
    // count stays at 1.
    int token = c->RegisterPointerDown([&](engine::PointerEvent&) { ++calls; });
    engine::PointerEvent e;
    c->HandlePointer(e);
    c->Unregister(token);
    c->HandlePointer(e);
    EXPECT_EQ(calls, 1);
    // Only the link is cut, as the test's own pointer keeps c alive.
    a->Remove(*c);
    EXPECT_EQ(c->parent(), nullptr);
    std::weak_ptr<VisualElement> weakB = b;
    // After this, a's child list holds the only strong reference to b, and Clear gives it up.
    b.reset();
    a->Clear();
    EXPECT_TRUE(weakB.expired()) << "the parent held the last reference";
}

}  // namespace

namespace {

// Records the root's width in each frame callback, which shows whether layout has run by then. doc
// must be set before the first Step, since OnFrame uses it unchecked.
class WidthWatcher : public engine::Component {
public:
    engine::UIDocument* doc = nullptr;
    std::vector<float> onFrame;
    void OnFrame() override { onFrame.push_back(doc->rootVisualElement().worldBound().width); }
};

TEST_F(UIDocumentTest, LayoutRunsAfterTheFrameCallbacksAndOnlyForLiveDocuments) {
    auto* doc = Document("");
    auto* watcher = Spawn("Watcher")->AddComponent<WidthWatcher>();
    watcher->doc = doc;
    Step(2);
    ASSERT_EQ(watcher->onFrame.size(), 2u);
    EXPECT_TRUE(std::isnan(watcher->onFrame[0])) << "the first frame's callbacks run before its layout";
    // The second frame's callback sees the size that the first frame's layout left behind.
    EXPECT_EQ(watcher->onFrame[1], 1920.0f);

    // At order 9 this cover would take the press if it were enabled. The other live document has
    // no elements under its root, so nothing else can be hit.
    auto* off = Document(R"(<VisualElement name="Cover" style="width: 100%; height: 100%"/>)", 9, "Off");
    off->SetEnabled(false);
    Step();
    EXPECT_TRUE(std::isnan(Named(off, "Cover").layout().width)) << "a disabled document is not laid out";
    EXPECT_FALSE(UIDocumentTestDriver::PressAt({10, 10})) << "nor hit";
}

}  // namespace
