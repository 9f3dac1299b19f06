/*
 * Gives UI document tests an assets folder of their own and builds documents from layout text in
 * it. Document writes the text to a file, loads it through the asset path and attaches the result,
 * so each test goes through the real loader. Elements have no rectangles until a Step has laid
 * them out.
 */
#pragma once

#include "Engine/Core/Assets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UIDocument/UIDocument.h"
#include "Engine/UIDocument/VisualTreeAsset.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// Layout files written into a temporary assets root, and documents on the 1920×1080 screen.
class UIDocumentFixture : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assetsRoot = tempRoot / "assets";
        std::filesystem::create_directories(assetsRoot / "Layouts");
        // The root has to point at the temporary folder before a layout is loaded, since asset
        // paths are resolved against it.
        engine::Assets::SetRoot(assetsRoot);
    }

    void WriteLayout(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is closed when the statement ends and a Load
        // right after it sees the whole text. Binary mode keeps line ends as given.
        std::ofstream(assetsRoot / "Layouts" / (name + ".xml"), std::ios::binary) << text;
    }
    // A document on a new object, showing the layout text (none when the text is empty).
    engine::UIDocument* Document(const std::string& layout, int sortingOrder = 0, const std::string& name = "Doc") {
        // The object's name is also the file's name, so two documents of the same name write to
        // the same file.
        auto* doc = Spawn(name)->AddComponent<engine::UIDocument>();
        doc->sortingOrder = sortingOrder;
        if (!layout.empty()) {
            WriteLayout(name, "<Layout>" + layout + "</Layout>");
            doc->SetLayout(engine::VisualTreeAsset::Load("Layouts/" + name));
            // As windows do: the layout's container fills the document.
            for (const auto& top : doc->rootVisualElement().children()) {
                top->style().width = engine::Length::Percent(100);
                top->style().height = engine::Length::Percent(100);
            }
        }
        return doc;
    }
    static engine::VisualElement& Named(engine::UIDocument* doc, const std::string& name) {
        engine::VisualElement* e = doc->rootVisualElement().FindByName(name);
        // Throwing ends the test with the missing name, where a null reference could crash the
        // whole run.
        if (!e) throw std::runtime_error("no element " + name);
        return *e;
    }

    std::filesystem::path assetsRoot;
};

inline void ExpectNear(const engine::Rect& actual, const engine::Rect& expected, const char* what = "") {
    // Rotated boxes go through sine and cosine, so they are compared within a thousandth of a
    // pixel.
    constexpr float Tolerance = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, Tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, Tolerance) << what;
}
