#pragma once

#include "Core/Helpers/Parser.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/TypeRegistry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vorlun::Systems {

// One loaded text. The upper-case flag travels with the text; look-ups leave it to the reader.
struct TextSourceTable {
    std::string Text;
    bool IsUppercase = false;
};

// One authored row of a text table.
struct TextData {
    std::string Key;
    std::string Text;
    bool IsUppercase = false;

    static void Reflect(engine::TypeBuilder<TextData>& type);
};

// Where a scene's texts come from.
class TextTableAsset : public engine::Asset {
public:
    virtual std::map<std::string, TextSourceTable> GetTextTable() const = 0;
    virtual std::string GetText(std::string_view key) const = 0;
};

// The list-based table the game authors.
class TextTableScriptable : public TextTableAsset {
public:
    std::vector<TextData> textTables;

    // Rows without a key are skipped and a repeated key keeps its first text; both are logged,
    // since a table with them was authored by mistake.
    std::map<std::string, TextSourceTable> GetTextTable() const override;
    // The first row with exactly this key; empty when none.
    std::string GetText(std::string_view key) const override;

    static void Reflect(engine::TypeBuilder<TextTableScriptable>& type);
};

// The scene's source of on-screen words, by key.
class TextsSource : public Singleton<TextsSource> {
public:
    std::shared_ptr<TextTableAsset> textTableAsset;
    // Empty until a table was loaded by an enabling.
    std::map<std::string, TextSourceTable> textTable;
    bool tableLoaded = false;

    // Raised after each load. Subscriptions bound to a destroyed owner are dropped, never called.
    static inline engine::Event<> OnInitTexts;
    // Set after the first load and kept for the process.
    static inline bool IsInitialized = false;

    // The callback runs when the scene's table loads (and at once when one already has, or when the
    // scene has no text source). Bound to `owner`: it stops being called once the owner is gone.
    static void Subscribe(const engine::HandleTarget& owner, std::function<void()> callback);

    static std::string GetText(std::string_view key, std::string_view defaultText);
    static std::string GetText(std::string_view key);

    // The key's text converted; T's default value when the key is missing or the text does not convert.
    template <typename T>
    static T GetText(std::string_view key) {
        const TextSourceTable* entry = Find(key);
        if (!entry) return T{};
        if constexpr (std::is_same_v<T, std::string>) {
            return entry->Text;
        } else {
            return Kestrane::Helpers::Parser::Convert<T>(entry->Text).value_or(T{});
        }
    }

    // Strings: the text, or the default when it is empty. Other types: the text converted
    // (T's default value when it does not convert). A missing key gives the default.
    template <typename T>
    static T GetText(std::string_view key, std::type_identity_t<T> defaultValue) {
        const TextSourceTable* entry = Find(key);
        if (!entry) return defaultValue;
        if constexpr (std::is_same_v<T, std::string>) {
            return entry->Text.empty() ? defaultValue : entry->Text;
        } else {
            return Kestrane::Helpers::Parser::Convert<T>(entry->Text).value_or(T{});
        }
    }

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<TextsSource>& type);

private:
    // The loaded entry of `key` in the scene's text source, or none.
    static const TextSourceTable* Find(std::string_view key);
};

}  // namespace Vorlun::Systems
