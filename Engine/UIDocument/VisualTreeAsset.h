#pragma once

#include "Engine/UIDocument/VisualElement.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A layout file of the document tree, in our own XML form:
//
//   <Layout>
//     <VisualElement name="Root" class="backdrop" style="width: 100%; flex-direction: row">
//       <Label name="Title" text="Hello" style="font-size: 20px; color: #ffffff"/>
//       <My.Kind name="Panel" custom-attribute="90" picking-mode="Ignore"/>
//     </VisualElement>
//   </Layout>
//
// Tags are registered element kinds. Every element takes name, class (space-separated), style
// (inline "property: value" pairs), picking-mode and, on texts, text; custom kinds add their own.
// Files are unsafe input: read with a size bound, depth and element count checked, every problem
// reported in one error naming the file. Unknown kinds drop their subtree; bad values keep the
// element's default.
class VisualTreeAsset {
public:
    static constexpr std::uint64_t MaxLayoutBytes = 256 * 1024;
    static constexpr int MaxDepth = 32;
    static constexpr std::size_t MaxElements = 4096;

    // The layout at an asset path (".xml" under the assets root). None, with one logged error naming
    // the file, when it is missing, too large or not a layout; a usable layout with bad parts loads
    // with one logged error listing them.
    static std::shared_ptr<VisualTreeAsset> Load(std::string_view path);
    // The same from text; `problems` gets the problems (empty when there are none).
    static std::shared_ptr<VisualTreeAsset> FromText(std::string_view text, std::string_view name,
                                                     std::vector<std::string>& problems);

    const std::string& name() const { return name_; }
    // A new tree: a container holding the layout's top elements.
    std::shared_ptr<VisualElement> Instantiate() const;

    // Applies one "property: value; ..." style text; false with the reasons for the parts it skipped.
    static bool ApplyStyleText(VisualElement& element, std::string_view text, std::vector<std::string>* problems);

private:
    std::shared_ptr<VisualElement> Build(const pugi::xml_node& node, int depth, std::size_t& count,
                                         std::vector<std::string>* problems) const;

    std::string name_;
    pugi::xml_document doc_;
};

}  // namespace engine
