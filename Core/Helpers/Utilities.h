#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Terrain;
class Texture;
}  // namespace engine

namespace Vorlun::Systems {
struct SaveableDataPair;
}

namespace Kestrane::Utility {

// Which root a folder is formed from.
enum class FilePath { GameDataPath = 0, DocumentsPath = 1 };

// Shared static helpers of the base layer. The bracket helpers scan the text themselves rather
// than building regular expressions from data, so a bracket or tag character is always literal.
class Utilities {
public:
    // ---- Components and objects
    // On the object, or with includeChildren on it or its active descendants, depth first.
    template <typename T>
    static bool HasComponent(const engine::GameObject& object, T*& instance, bool includeChildren = false) {
        instance = includeChildren ? object.GetComponentInChildren<T>(false) : object.GetComponent<T>();
        return instance != nullptr;
    }
    template <typename T>
    static bool HasComponent(const engine::Transform& transform, T*& instance, bool includeChildren = false) {
        return HasComponent(transform.gameObject(), instance, includeChildren);
    }
    // Bit `layer` (modulo 32) of the mask.
    static bool CompareLayer(int layerMask, int layer) { return ((static_cast<unsigned>(layerMask) >> (layer & 31)) & 1u) != 0; }
    // "null" for a root; otherwise the names from the root, joined by "/" (inactive links skipped).
    static std::string GameObjectPath(const engine::GameObject& object);
    // The player rig's main camera; none when the scene has no rig.
    static engine::Camera* MainPlayerCamera();
    // The saveable blocks of the object's own components, each with a new key: the ISaveable
    // blocks in component order, then the marked-field blocks. None (logged) when it has none.
    static std::optional<std::vector<Vorlun::Systems::SaveableDataPair>> GetSaveables(const engine::GameObject& obj);

    // ---- Angles and ranges
    // Both bounds exclusive.
    static bool IsInRange(engine::Vector2 range, float value) { return range.x < value && value < range.y; }
    // Signed horizontal angle of the point from the transform's forward, right positive, degrees.
    static int RealSignedAngle(const engine::Transform& tr, engine::Vector3 point);
    // One step each way: below -360 add 360, then above 360 subtract 360.
    static float FixAngle(float angle);
    static engine::Color MoveTowards(engine::Color color, engine::Color target, float maxDelta);
    static engine::Vector3 Clamp(engine::Vector3 v, float min, float max);

    // ---- One-shot sounds
    // A new object "OneShotAudio" at the position plays the clip once, flat (2D) or fully
    // positional (3D), and is destroyed after the clip's length. None, with an error, without a clip.
    static engine::AudioSource* PlayOneShot2D(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                              float volume);
    static engine::AudioSource* PlayOneShot3D(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                              float volume);

    // ---- Random choices (the global generator)
    static float Random(engine::Vector2 range);
    // The type's default for an empty list.
    template <typename T>
    static T Random(const std::vector<T>& items) {
        if (items.empty()) return T{};
        return items[static_cast<size_t>(engine::GlobalRandom().Range(0, static_cast<int>(items.size())))];
    }
    // min when the range holds fewer than two values; otherwise uniform over [min, max) without `last`.
    static int RandomUnique(int min, int max, int last);
    // The integers of [min, max) in random order, the first `count` of them.
    static std::vector<int> RandomArray(int min, int max, int count);

    // ---- Bracket texts
    // The text between the first `start` and the next `end` split point; empty when there is none.
    static std::string GetBetween(std::string_view str, char start, char end);
    // Every occurrence of the first start..end stretch replaced.
    static std::string ReplacePart(std::string_view str, char start, char end, std::string_view replace);
    // Inner text of the first bracketed token (shortest, on one line); `str` when there is none.
    static std::string RegexBetween(std::string_view str, char start, char end);
    static std::vector<std::string> RegexBetweens(std::string_view str, char start, char end);
    static bool RegexMatch(std::string_view str, char start, char end, std::string_view tag);
    // Every token of `start`, one or more characters other than `end`, and `end` replaced.
    static std::string RegexReplace(std::string_view str, char start, char end, std::string_view replace);
    static std::string RegexReplaceTag(std::string_view str, char start, char end, std::string_view tag,
                                       std::string_view replace);
    // Whole word, ignoring letter case.
    static bool RegexMatchWord(std::string_view str, std::string_view word);
    // An action name in brackets replaced by its binding's display text (unchanged when the
    // facade is missing or not ready, or the default map lacks the action).
    static std::string GetStringWithInput(std::string_view str, char start, char end);
    static std::string GetStringWithInput(std::string_view str, char start, char end, char before, char after);
    // First letter of each word upper case, the rest lower; words wholly in capitals kept.
    static std::string TitleCase(std::string_view text);

    // ---- Folders
    static std::string GetFolderPath(FilePath filepath, bool root);

    // ---- Terrain
    // The diffuse texture of the heaviest layer under the point (the first on a tie, the first
    // when every weight is 0); none without a terrain or layers.
    static std::shared_ptr<engine::Texture> TerrainPosToTex(const engine::Terrain* terrain, engine::Vector3 worldPos);

private:
    // One weight per layer at the alphamap cell under the point.
    static std::vector<float> TerrainTextureMix(const engine::Terrain& terrain, engine::Vector3 worldPos);
    static engine::AudioSource* PlayOneShot(engine::Vector3 position, const std::shared_ptr<engine::AudioClip>& clip,
                                            float volume, float spatialBlend);
    static std::string WithInput(std::string_view str, char start, char end, std::string_view before,
                                 std::string_view after);
};

}  // namespace Kestrane::Utility
