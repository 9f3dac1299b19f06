/*
 * Gives the rest of the program small stateless helpers for scene lookups, angles, one-shot
 * sounds, random picks, text tokens, folders and terrain. The functions hold no data between
 * calls; the random ones draw from the engine's global generator, while the camera and input ones
 * go through managers that may be absent and are checked first. The text helpers build on each
 * other: the input lookup extracts a token, resolves it to a binding and writes the result back
 * through the token replacer. Failure is reported in the return value, as a null, an empty
 * optional or the text unchanged.
 */
#include "Core/Helpers/Utilities.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/SaveLoad/SaveableDataPair.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Rounding.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/Storage/Guid.h"
#include "Engine/Storage/NumberText.h"
#include "Engine/Storage/Paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Kestrane::Utility {

namespace {
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
// ASCII only, so each byte of a multi-byte UTF-8 letter counts as a non-word character and forms a
// word boundary next to an ASCII letter.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Changes only A to Z, so the result does not depend on the locale and bytes above 127 pass
// through untouched.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

engine::Camera* Utilities::MainPlayerCamera() {
    using Vorlun::Systems::ScriptManager;
    // The reference must be tested before it is dereferenced on the next line.
    if (!ScriptManager::HasReference()) return nullptr;
    return ScriptManager::Reference.Get()->MainCamera.Get();
}

std::optional<std::vector<Vorlun::Systems::SaveableDataPair>> Utilities::GetSaveables(const engine::GameObject& obj) {
    using Vorlun::Systems::SaveableDataPair;
    const engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    std::vector<SaveableDataPair> saveables;
    // Kept apart from the ISaveable blocks so that these can be appended last, whatever the
    // component order.
    std::vector<SaveableDataPair> attributes;
    for (const std::unique_ptr<engine::Component>& owned : obj.components()) {
        engine::Component* component = owned.get();
        if (!component) continue;
        const engine::TypeInfo* info = registry.OfComponent(*component);
        // Without a registered name the block could never be found again.
        if (!info) continue;
        // Each call draws a fresh GUID, so a component that is an ISaveable and also has marked
        // fields yields two blocks with different keys. The keys differ between runs too, so a
        // caller must keep the returned ones to find a block again.
        auto newKey = [&] { return info->name + "_" + engine::Guid::NewGuid().ToString(); };
        if (dynamic_cast<Vorlun::Systems::ISaveable*>(component))
            saveables.emplace_back(SaveableDataPair::DataBlockType::ISaveable, newKey(), component,
                                   std::vector<std::string>{});
        std::vector<std::string> fields;
        registry.ForEachField(*component, [&](const engine::FieldInfo& field, void*) {
            if (field.saveable) fields.push_back(field.name);
        });
        if (!fields.empty())
            attributes.emplace_back(SaveableDataPair::DataBlockType::Attribute, newKey(), component, std::move(fields));
    }
    if (saveables.empty() && attributes.empty()) {
        engine::LogError("Utilities", "There are no saveables in specified object!");
        return std::nullopt;
    }
    // Appending after the scan keeps component order within each of the two groups.
    for (SaveableDataPair& block : attributes) saveables.push_back(std::move(block));
    return saveables;
}

std::string Utilities::GameObjectPath(const engine::GameObject& object) {
    // The parent is tested before activity, so a root gives "null" even when it is active.
    if (!object.parent()) return "null";
    std::vector<const engine::GameObject*> chain;
    // Collected from the object up to the root, then read backwards. For A/B/C where only C is
    // inactive, the result is "A/B".
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (o->activeInHierarchy()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->name();
    return path;
}

int Utilities::RealSignedAngle(const engine::Transform& tr, engine::Vector3 point) {
    engine::Vector3 local = tr.InverseTransformPoint(point);
    // x comes before z so that zero lies on the forward axis and not on the right one: local (1,
    // 0, 1) gives 45 and (-1, 0, 0) gives -90. Height is ignored, and 57.29578 turns radians into
    // degrees.
    return engine::RoundToInt(std::atan2(local.x, local.z) * 57.29578f);
}

float Utilities::FixAngle(float angle) {
    // A single correction, not a full wrap: 400 becomes 40, but 800 becomes 440. Values from -360
    // to 360 are returned as they are.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

engine::Color Utilities::MoveTowards(engine::Color color, engine::Color target, float maxDelta) {
    // Each channel moves on its own by up to maxDelta, so channels closer to their target arrive
    // earlier and the hue can shift on the way.
    return {engine::Mathf::MoveTowards(color.r, target.r, maxDelta), engine::Mathf::MoveTowards(color.g, target.g, maxDelta),
            engine::Mathf::MoveTowards(color.b, target.b, maxDelta), engine::Mathf::MoveTowards(color.a, target.a, maxDelta)};
}

engine::Vector3 Utilities::Clamp(engine::Vector3 v, float min, float max) {
    // std::clamp requires min to be no greater than max; the same two bounds apply to all three
    // axes.
    return {std::clamp(v.x, min, max), std::clamp(v.y, min, max), std::clamp(v.z, min, max)};
}

engine::AudioSource* Utilities::PlayOneShot(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                            float volume, float spatialBlend) {
    if (!clip) {
        engine::LogError("Utilities", "PlayOneShot has no audio clip to play");
        return nullptr;
    }
    engine::GameObject* object = engine::Runtime::Get().CreateObject("OneShotAudio");
    if (!object) return nullptr;
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->spatialBlend = spatialBlend;
    source->clip = clip;
    source->volume = volume;
    source->Play();
    // The delayed destroy ends the object's life, so a caller must not keep the returned source
    // beyond the clip's length. A length that is negative, infinite or not a number becomes a
    // delay of 0.
    engine::Destroy(object, std::isfinite(clip->length) ? std::max(0.0f, clip->length) : 0.0f);
    return source;
}

engine::AudioSource* Utilities::PlayOneShot2D(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                              float volume) {
    return PlayOneShot(position, clip, volume, 0);
}

engine::AudioSource* Utilities::PlayOneShot3D(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                              float volume) {
    return PlayOneShot(position, clip, volume, 1);
}

float Utilities::Random(engine::Vector2 range) { return engine::GlobalRandom().Range(range.x, range.y); }

int Utilities::RandomUnique(int min, int max, int last) {
    // With one value or none there is nothing else to choose, so min is returned even if it equals
    // `last`.
    if (min + 1 >= max) return min;
    // A `last` outside the range, such as -1 before a first pick, excludes nothing, so the whole
    // range is drawn from.
    if (last < min || last >= max) return engine::GlobalRandom().Range(min, max);
    // Draws from one value fewer, then shifts results at or above `last` up by one to step over
    // it. For [0, 4) with last 2, the draw is 0, 1 or 2 and becomes 0, 1 or 3, each equally likely
    // without a retry.
    int r = engine::GlobalRandom().Range(min, max - 1);
    return r >= last ? r + 1 : r;
}

std::vector<int> Utilities::RandomArray(int min, int max, int count) {
    std::vector<int> values;
    for (int i = min; i < max; ++i) values.push_back(i);
    // Fisher-Yates shuffle from the back: slot i - 1 swaps with a random slot in [0, i), itself
    // included, which makes every order equally likely.
    for (size_t i = values.size(); i > 1; --i) {
        size_t j = static_cast<size_t>(engine::GlobalRandom().Range(0, static_cast<int>(i)));
        std::swap(values[i - 1], values[j]);
    }
    // A negative count would turn into a huge size_t in the cast below and return the full list
    // instead of an empty one. A count above the range size returns all the values.
    if (count < 0) count = 0;
    if (values.size() > static_cast<size_t>(count)) values.resize(static_cast<size_t>(count));
    return values;
}

std::string Utilities::GetBetween(std::string_view str, char start, char end) {
    // Either character counts as a split point, whichever comes first: "a[b]c" gives "b". With
    // only one split point, the rest of the text is returned, so "a[b" also gives "b".
    size_t first = str.find_first_of(std::string{start, end});
    if (first == std::string_view::npos) return {};
    size_t second = str.find_first_of(std::string{start, end}, first + 1);
    return std::string(str.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

std::string Utilities::ReplacePart(std::string_view str, char start, char end, std::string_view replace) {
    size_t open = str.find(start);
    if (open == std::string_view::npos) return std::string(str);
    size_t close = str.find(end, open + 1);
    if (close == std::string_view::npos) return std::string(str);
    // The stretch includes both brackets and is then matched literally. With "-" as the
    // replacement, "x[a]y[a][b]" becomes "x-y-[b]", because "[b]" is different text.
    const std::string part(str.substr(open, close - open + 1));
    std::string out;
    for (size_t i = 0; i < str.size();) {
        if (str.compare(i, part.size(), part) == 0) {
            out += replace;
            i += part.size();
        } else {
            out += str[i++];
        }
    }
    return out;
}

std::vector<std::string> Utilities::RegexBetweens(std::string_view str, char start, char end) {
    std::vector<std::string> out;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] != start) continue;
        // Shortest match on one line, as "." does not cross a line break.
        for (size_t j = i + 1; j < str.size() && !IsLineBreak(str[j]); ++j) {
            if (str[j] == end) {
                out.emplace_back(str.substr(i + 1, j - i - 1));
                // Resumes after the closing character, so tokens never overlap. An opening
                // character without a close on its line is skipped, and the scan goes on from the
                // next character.
                i = j;
                break;
            }
        }
    }
    return out;
}

std::string Utilities::RegexBetween(std::string_view str, char start, char end) {
    std::vector<std::string> all = RegexBetweens(str, start, end);
    return all.empty() ? std::string(str) : all.front();
}

bool Utilities::RegexMatch(std::string_view str, char start, char end, std::string_view tag) {
    // A literal, case-sensitive search for the tag with its brackets directly around it, so "[ Use
    // ]" does not match the tag "Use".
    return str.find(std::string(1, start) + std::string(tag) + std::string(1, end)) != std::string_view::npos;
}

std::string Utilities::RegexReplace(std::string_view str, char start, char end, std::string_view replace) {
    std::string out;
    for (size_t i = 0; i < str.size();) {
        // An empty pair such as "[]" is copied through, since a token needs at least one inner
        // character. Unlike in RegexBetweens, a token here may run across line breaks.
        if (str[i] == start && i + 1 < str.size() && str[i + 1] != end) {
            size_t close = str.find(end, i + 1);
            if (close != std::string_view::npos) {
                out += replace;
                i = close + 1;
                continue;
            }
        }
        out += str[i++];
    }
    return out;
}

std::string Utilities::RegexReplaceTag(std::string_view str, char start, char end, std::string_view tag,
                                       std::string_view replace) {
    // The two bracket characters keep the token non-empty even for an empty tag, so the loop below
    // moves forward on each match.
    const std::string token = std::string(1, start) + std::string(tag) + std::string(1, end);
    std::string out;
    for (size_t i = 0; i < str.size();) {
        if (str.compare(i, token.size(), token) == 0) {
            out += replace;
            i += token.size();
        } else {
            out += str[i++];
        }
    }
    return out;
}

bool Utilities::RegexMatchWord(std::string_view str, std::string_view word) {
    // True where exactly one side of position p is a word character; the ends of the text count as
    // non-word. So "key" is found in "a key." but not in "keys".
    auto boundary = [&](size_t p) {
        bool before = p > 0 && IsWordChar(str[p - 1]);
        bool after = p < str.size() && IsWordChar(str[p]);
        return before != after;
    };
    for (size_t i = 0; i + word.size() <= str.size(); ++i) {
        bool same = true;
        for (size_t k = 0; k < word.size() && same; ++k) same = Lower(str[i + k]) == Lower(word[k]);
        if (same && boundary(i) && boundary(i + word.size())) return true;
    }
    return false;
}

std::string Utilities::WithInput(std::string_view str, char start, char end, std::string_view before,
                                 std::string_view after) {
    using Kestrane::Input::InputHandler;
    if (!InputHandler::HasReference() || !InputHandler::InputIsInitialized()) return std::string(str);
    // RegexBetween returns the whole text when it finds no token, so without this test plain text
    // would be looked up as an action name.
    if (str.find(start) == std::string_view::npos || str.find(end) == std::string_view::npos) return std::string(str);
    const std::string name = RegexBetween(str, start, end);
    if (!InputHandler::IsActionExist(name, "Default")) return std::string(str);
    auto part = InputHandler::CompositeOf(name, "Default");
    if (!part) return std::string(str);
    // With display text E and the markers ( and ), "Press [Use]" becomes "Press (E)"; the brackets
    // go with the token.
    return RegexReplace(str, start, end, std::string(before) + part->displayString + std::string(after));
}

std::string Utilities::GetStringWithInput(std::string_view str, char start, char end) {
    return WithInput(str, start, end, {}, {});
}

std::string Utilities::GetStringWithInput(std::string_view str, char start, char end, char before, char after) {
    return WithInput(str, start, end, std::string(1, before), std::string(1, after));
}

std::string Utilities::TitleCase(std::string_view text) {
    // Bytes from 0x80 up stay inside a word so that UTF-8 letters are not split, and the
    // apostrophe keeps "don't" as one word, giving "Don't".
    auto separator = [](unsigned char c) { return c < 0x80 && !std::isalnum(c) && c != '\''; };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (separator(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < text.size() && !separator(static_cast<unsigned char>(text[j]))) ++j;
        std::string_view word = text.substr(i, j - i);
        // Text that upper-casing leaves unchanged is copied, which covers plain numbers as well as
        // capitals: "open DOOR 12" becomes "Open DOOR 12".
        if (engine::NumberText::ToUpperInvariant(word) == word) {
            out += word;
        } else {
            const auto lead = static_cast<unsigned char>(word[0]);
            // The lead byte of a UTF-8 sequence tells its length, so the whole first letter is
            // upper-cased and not just part of it. The min below guards against a sequence cut off
            // at the end of the word.
            size_t first = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            first = std::min(first, word.size());
            out += engine::NumberText::ToUpperInvariant(word.substr(0, first));
            out += engine::NumberText::ToLowerInvariant(word.substr(first));
        }
        i = j;
    }
    return out;
}

std::string Utilities::GetFolderPath(FilePath filepath, bool root) {
    // The root form is the engine's folder as it stands; the other forms end in a slash, so a file
    // name can be appended directly.
    if (root) return filepath == FilePath::DocumentsPath ? engine::Paths::DocumentsFolder() : engine::Paths::DataFolder();
    if (filepath == FilePath::GameDataPath) return engine::Paths::DataFolder() + "/Data/";
    return engine::Paths::DocumentsFolder() + "/" + engine::Paths::ProductName() + "/";
}

std::vector<float> Utilities::TerrainTextureMix(const engine::Terrain& terrain, engine::Vector3 worldPos) {
    return terrain.WeightsAt(worldPos);
}

std::shared_ptr<engine::Texture> Utilities::TerrainPosToTex(const engine::Terrain* terrain, engine::Vector3 worldPos) {
    if (!terrain) return nullptr;
    std::vector<float> mix = TerrainTextureMix(*terrain, worldPos);
    size_t index = 0;
    float best = 0;
    // The strict comparison keeps the earliest of equal weights: 0.2, 0.4, 0.4 picks index 1. With
    // no weight above 0 the index stays 0.
    for (size_t i = 0; i < mix.size(); ++i)
        if (mix[i] > best) {
            best = mix[i];
            index = i;
        }
    // The weights and the layer list are separate, so the index is checked against the layers
    // before use.
    if (terrain->layers.empty() || index >= terrain->layers.size()) return nullptr;
    return terrain->layers[index];
}

}  // namespace Kestrane::Utility
