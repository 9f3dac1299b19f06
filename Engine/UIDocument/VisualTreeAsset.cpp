/*
 * Turns layout XML into trees of VisualElement. Load reads a file and hands its text to FromText,
 * which parses it into the asset's document and walks it once with Build to collect problems;
 * Instantiate walks the same stored document again, making new elements on each call. Build
 * recurses over the XML nodes, sending style attributes through ApplyStyleText and custom ones to
 * the setters found through ElementFactory. The small text parsers write their result only on
 * success, which is how a bad value leaves the element's default in place.
 */
#include "Engine/UIDocument/VisualTreeAsset.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Xml.h"
#include "Engine/UIDocument/ElementFactory.h"
#include "Engine/UIDocument/TextElement.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// The result is a view into the caller's characters, so it lives only as long as they do. The
// casts matter because std::isspace is undefined for negative char values, which UTF-8 bytes can
// be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size test comes first; without it the subtraction would wrap for a text shorter than the
    // suffix, and substr would throw.
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

// A finite number, the whole text.
bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    // std::from_chars does not take a leading plus sign, so it is stripped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Three ways to fail: not a number or out of range for float, text left over as in "12abc",
    // and "inf" or "nan", which from_chars accepts.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Reads "auto", "50%" as Percent(50), and "12px" or plain "12" as Px(12). A space before the unit
// is accepted, since ParseFloat trims again. Negative lengths pass.
bool ParseLength(std::string_view text, Length& out) {
    text = Trim(text);
    if (SameText(text, "auto")) {
        out = Length::Auto();
        return true;
    }
    float v = 0;
    if (EndsWith(text, "%")) {
        if (!ParseFloat(text.substr(0, text.size() - 1), v)) return false;
        out = Length::Percent(v);
        return true;
    }
    if (EndsWith(text, "px")) text.remove_suffix(2);
    if (!ParseFloat(text, v)) return false;
    out = Length::Px(v);
    return true;
}

// Takes the value paired with the first name that matches, ignoring case and outer spaces. The
// value need not be an enum: visibility uses it with bool.
template <typename E>
bool ParseEnum(std::string_view text, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    text = Trim(text);
    for (const auto& [n, v] : names)
        if (SameText(text, n)) {
            out = v;
            return true;
        }
    return false;
}

bool ParseColor(std::string_view text, Color& out) {
    ColorParseResult r = ParseHtmlColor(Trim(text));
    if (!r.ok) return false;
    out = r.color;
    return true;
}

// Element text for messages: "<Label name="Title">".
std::string Describe(const pugi::xml_node& node) {
    std::string s = "<" + std::string(node.name());
    if (const char* n = node.attribute("name").value(); *n) s += " name=\"" + std::string(n) + "\"";
    return s + ">";
}

constexpr std::size_t MaxProblemsKept = 5;

// Keeps the list short whatever the layout holds: seven problems leave five texts and the closing
// notice, six entries, and the seventh adds nothing. A null list drops the text.
void Problem(std::vector<std::string>* problems, std::string text) {
    if (!problems) return;
    if (problems->size() < MaxProblemsKept) problems->push_back(std::move(text));
    else if (problems->size() == MaxProblemsKept) problems->push_back("more problems not listed");
}

}  // namespace

// Parts are applied in order straight to the element's style, so a later "width" replaces an
// earlier one, and good parts stay even when the result is false. Property names must match
// exactly, in lower case, while keyword values ignore case. Empty text is a success.
bool VisualTreeAsset::ApplyStyleText(VisualElement& element, std::string_view text, std::vector<std::string>* problems) {
    bool ok = true;
    Style& s = element.style();
    std::size_t pos = 0;
    // The test is <= so that text ending in ';' takes one more pass at pos == size, where substr
    // gives an empty part that is skipped. When no further ';' is found, pos becomes size + 1,
    // which ends the loop.
    while (pos <= text.size()) {
        std::size_t semi = text.find(';', pos);
        std::string_view part = Trim(text.substr(pos, semi == std::string_view::npos ? std::string_view::npos : semi - pos));
        pos = semi == std::string_view::npos ? text.size() + 1 : semi + 1;
        if (part.empty()) continue;
        std::size_t colon = part.find(':');
        if (colon == std::string_view::npos) {
            Problem(problems, "style part \"" + std::string(part) + "\" has no ':'");
            ok = false;
            continue;
        }
        std::string_view prop = Trim(part.substr(0, colon));
        std::string_view value = Trim(part.substr(colon + 1));
        bool good = true;
        bool known = true;
        float f = 0;
        Color c;
        // Length and enum parsers may write into the style directly, since they leave it alone on
        // failure. Numbers with a range limit go through f first, because ParseFloat would already
        // have stored a value that the range test then refuses.
        if (prop == "width") good = ParseLength(value, s.width);
        else if (prop == "height") good = ParseLength(value, s.height);
        else if (prop == "left") good = ParseLength(value, s.left);
        else if (prop == "top") good = ParseLength(value, s.top);
        else if (prop == "position")
            good = ParseEnum(value, {{"relative", Style::Position::Relative}, {"absolute", Style::Position::Absolute}}, s.position);
        else if (prop == "flex-grow") {
            good = ParseFloat(value, f) && f >= 0;
            if (good) s.flexGrow = f;
        } else if (prop == "flex-direction")
            good = ParseEnum(value, {{"column", Style::FlexDirection::Column}, {"row", Style::FlexDirection::Row}}, s.flexDirection);
        else if (prop == "justify-content")
            good = ParseEnum(value, {{"flex-start", Style::Justify::FlexStart}, {"center", Style::Justify::Center},
                                     {"flex-end", Style::Justify::FlexEnd}}, s.justifyContent);
        else if (prop == "align-items")
            good = ParseEnum(value, {{"stretch", Style::Align::Stretch}, {"flex-start", Style::Align::FlexStart},
                                     {"center", Style::Align::Center}, {"flex-end", Style::Align::FlexEnd}}, s.alignItems);
        else if (prop == "display")
            good = ParseEnum(value, {{"flex", Style::Display::Flex}, {"none", Style::Display::None}}, s.display);
        else if (prop == "visibility")
            good = ParseEnum(value, {{"visible", true}, {"hidden", false}}, s.visible);
        else if (prop == "white-space")
            good = ParseEnum(value, {{"normal", Style::WhiteSpace::Normal}, {"nowrap", Style::WhiteSpace::NoWrap}}, s.whiteSpace);
        else if (prop == "scale") {
            // One number scales both axes: "2" gives {2, 2}, "1 0.5" gives {1, 0.5}. "1 2 3" is
            // refused, as "2 3" is not one whole number.
            std::size_t space = value.find(' ');
            float x = 0, y = 0;
            if (space == std::string_view::npos) {
                good = ParseFloat(value, x);
                y = x;
            } else {
                good = ParseFloat(value.substr(0, space), x) && ParseFloat(value.substr(space + 1), y);
            }
            if (good) s.scale = {x, y};
        } else if (prop == "rotate") {
            std::string_view v = value;
            if (EndsWith(v, "deg")) v.remove_suffix(3);
            good = ParseFloat(v, f);
            if (good) s.rotation = f;
        } else if (prop == "background-color") {
            good = ParseColor(value, c);
            if (good) s.backgroundColor = c;
        } else if (prop == "-unity-background-image-tint-color" || prop == "background-image-tint-color") {
            good = ParseColor(value, c);
            if (good) s.backgroundImageTint = c;
        } else if (prop == "color") {
            good = ParseColor(value, c);
            if (good) s.color = c;
        } else if (prop == "font-size") {
            std::string_view v = value;
            if (EndsWith(v, "px")) v.remove_suffix(2);
            good = ParseFloat(v, f) && f >= 0;
            if (good) s.fontSize = f;
        } else if (prop == "opacity") {
            // Opacity is pulled into 0 to 1 without a report, so "1.5" becomes 1; a negative
            // font-size or flex-grow is a reported problem instead.
            good = ParseFloat(value, f);
            if (good) s.opacity = std::clamp(f, 0.0f, 1.0f);
        } else {
            known = false;
        }
        if (!known) {
            Problem(problems, "unknown style property \"" + std::string(prop) + "\"");
            ok = false;
        } else if (!good) {
            Problem(problems, "bad value \"" + std::string(value) + "\" for style property \"" + std::string(prop) + "\"");
            ok = false;
        }
    }
    return ok;
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::Load(std::string_view path) {
    auto file = Assets::Resolve(path, ".xml");
    if (!file) {
        LogError("UIDocument", "layout \"" + std::string(path) + "\": not a path under the assets root");
        return nullptr;
    }
    IoResult<std::string> text = Files::ReadText(*file, MaxLayoutBytes);
    if (!text.Ok()) {
        LogError("UIDocument", "layout \"" + std::string(path) + "\" cannot be read: " + text.status.message);
        return nullptr;
    }
    std::vector<std::string> problems;
    auto asset = FromText(text.value, path, problems);
    if (!problems.empty()) {
        std::string line = "layout \"" + std::string(path) + "\" (" + file->generic_string() + ")";
        line += asset ? " loaded without its bad parts: " : " is not a usable layout: ";
        for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
        LogError("UIDocument", line);
    }
    return asset;
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::FromText(std::string_view text, std::string_view name,
                                                           std::vector<std::string>& problems) {
    auto asset = std::shared_ptr<VisualTreeAsset>(new VisualTreeAsset());
    asset->name_ = std::string(name);
    XmlStatus status = Xml::Parse(text, asset->doc_, MaxLayoutBytes);
    if (!status) {
        problems.push_back("XML: " + status.message);
        return nullptr;
    }
    // A document without a root element gives a null node whose name is empty, so the same test
    // refuses it.
    pugi::xml_node top = asset->doc_.document_element();
    if (std::string_view(top.name()) != "Layout") {
        problems.push_back("the top element is <" + std::string(top.name()) + ">, not <Layout>");
        return nullptr;
    }
    // One dry build finds every problem once, at load.
    std::size_t count = 0;
    // Top elements share one count, so MaxElements bounds the whole layout and not each branch.
    // The scratch elements are thrown away, and a layout whose elements were all dropped still
    // loads, giving an empty container later.
    for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) asset->Build(child, 1, count, &problems);
    return asset;
}

// The null problem list makes Build create real elements and stay silent, as the load has reported
// already. The container itself counts toward neither MaxDepth nor MaxElements.
std::shared_ptr<VisualElement> VisualTreeAsset::Instantiate() const {
    auto container = std::make_shared<VisualElement>();
    container->SetKind("TemplateContainer");
    container->SetName(name_);
    std::size_t count = 0;
    pugi::xml_node top = doc_.document_element();
    for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            if (auto e = Build(child, 1, count, nullptr)) container->Add(e);
    return container;
}

std::shared_ptr<VisualElement> VisualTreeAsset::Build(const pugi::xml_node& node, int depth, std::size_t& count,
                                                      std::vector<std::string>* problems) const {
    // Top elements have depth 1, so level 32 is built and level 33 is dropped, which also bounds
    // the recursion.
    if (depth > MaxDepth) {
        Problem(problems, Describe(node) + " is nested deeper than " + std::to_string(MaxDepth) + " levels: dropped");
        return nullptr;
    }
    // With 4096 elements made, the next one is reported and pushes count to 4097; later ones then
    // fail the equality and are dropped without another message.
    if (count >= MaxElements) {
        if (count == MaxElements) Problem(problems, "more than " + std::to_string(MaxElements) + " elements: the rest dropped");
        ++count;
        return nullptr;
    }
    // The dry build at load (with `problems`) checks on a scratch element: custom kinds are only
    // made, and told their attributes, for real trees.
    const bool dry = problems != nullptr;
    const ElementFactory::Kind* kind = ElementFactory::Find(node.name());
    if (!kind) {
        Problem(problems, "unknown element kind " + Describe(node) + ": dropped with what it holds");
        return nullptr;
    }
    std::shared_ptr<VisualElement> e = dry ? std::make_shared<TextElement>() : ElementFactory::Create(node.name());
    if (!e) return nullptr;
    ++count;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view attr = a.name();
        std::string value = a.value();
        // The common names are tested before the kind's own, so a custom attribute called "name",
        // "class", "style" or "picking-mode" would never be reached.
        if (attr == "name") {
            e->SetName(value);
        } else if (attr == "class") {
            std::istringstream words(value);
            for (std::string w; words >> w;) e->AddToClassList(w);
        } else if (attr == "style") {
            std::vector<std::string> styleProblems;
            if (!ApplyStyleText(*e, value, problems ? &styleProblems : nullptr))
                for (auto& p : styleProblems) Problem(problems, Describe(node) + ": " + p);
        } else if (attr == "picking-mode") {
            if (!ParseEnum(value, {{"Position", VisualElement::PickingMode::Position}, {"Ignore", VisualElement::PickingMode::Ignore}},
                           e->pickingMode))
                Problem(problems, Describe(node) + ": bad picking-mode \"" + value + "\"");
        } else if (attr == "text" && dynamic_cast<TextElement*>(e.get())) {
            static_cast<TextElement&>(*e).SetText(value);
        } else if (const ElementFactory::Attribute* custom = kind->FindAttribute(attr)) {
            switch (custom->type) {
                case ElementFactory::Attribute::Type::Float: {
                    float v = 0;
                    if (!ParseFloat(value, v)) {
                        Problem(problems, Describe(node) + ": " + std::string(attr) + " \"" + value + "\" is not a number");
                        break;
                    }
                    // A number under the attribute's minimum is raised to it without a report:
                    // with a minimum of 0, "-5" is set as 0.
                    if (!dry) custom->setFloat(*e, std::max(v, custom->minimum));
                    break;
                }
                case ElementFactory::Attribute::Type::Text:
                    if (!dry) custom->setText(*e, value);
                    break;
                case ElementFactory::Attribute::Type::Enum: {
                    // setEnum gets the position of the matching name, so the third name arrives as
                    // 2. Reordering enumNames changes what existing layouts mean.
                    auto it = std::find_if(custom->enumNames.begin(), custom->enumNames.end(),
                                           [&](const std::string& n) { return SameText(Trim(value), n); });
                    if (it == custom->enumNames.end()) {
                        Problem(problems, Describe(node) + ": " + std::string(attr) + " \"" + value + "\" is not one of its values");
                        break;
                    }
                    if (!dry) custom->setEnum(*e, static_cast<int>(it - custom->enumNames.begin()));
                    break;
                }
            }
        } else {
            Problem(problems, Describe(node) + ": unknown attribute \"" + std::string(attr) + "\"");
        }
    }
    // The dry build still descends, to find problems below, but attaches nothing. A dropped child
    // gives null and is passed over while its siblings go on.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            if (auto c = Build(child, depth + 1, count, problems); c && !dry) e->Add(c);
    // Runs after the element's attributes are set and its children added, and before its parent
    // adds it; the children have had their own call by then.
    if (!dry) e->OnAttributesRead();
    return e;
}

}  // namespace engine
