/*
 * Turns authored rows into a keyed table and serves texts from it to static callers. OnEnable
 * loads the table, then raises OnInitTexts so that subscribers can read their words. Look-ups go
 * through Find, which gives nothing when there is no source, no loaded table or no such key, and
 * each GetText then picks its fallback.
 */
#include "Core/Base/UI/Game/TextsSource.h"

#include "Engine/Core/Log.h"

namespace Vorlun::Systems {

void TextData::Reflect(engine::TypeBuilder<TextData>& type) {
    type.Field("Key", &TextData::Key);
    type.Field("Text", &TextData::Text);
    type.Field("IsUppercase", &TextData::IsUppercase);
}

std::map<std::string, TextSourceTable> TextTableScriptable::GetTextTable() const {
    std::map<std::string, TextSourceTable> table;
    for (const TextData& row : textTables) {
        if (row.Key.empty()) {
            engine::LogWarning("TextsSource", "A text row without a key in " + assetPath() + " was skipped.");
            continue;
        }
        // emplace leaves an existing key alone, so the first row wins, as it does in GetText
        // below.
        if (!table.emplace(row.Key, TextSourceTable{row.Text, row.IsUppercase}).second)
            engine::LogWarning("TextsSource", "The key \"" + row.Key + "\" appears twice in " + assetPath() +
                                                  "; the first text is kept.");
    }
    return table;
}

std::string TextTableScriptable::GetText(std::string_view key) const {
    for (const TextData& row : textTables)
        if (row.Key == key) return row.Text;
    return {};
}

void TextTableScriptable::Reflect(engine::TypeBuilder<TextTableScriptable>& type) {
    type.Base<TextTableAsset>();
    type.Field("textTables", &TextTableScriptable::textTables);
}

void TextsSource::OnEnable() {
    if (textTableAsset) {
        textTable = textTableAsset->GetTextTable();
        tableLoaded = true;
    } else {
        engine::LogError("TextsSource", "No text table asset is assigned on " + gameObject().Path() + ".");
        textTable.clear();
        tableLoaded = false;
    }
    // Raised even when no table is assigned, so subscribers still run and can show their default
    // texts.
    OnInitTexts.Invoke();
    IsInitialized = true;
}

void TextsSource::Subscribe(const engine::HandleTarget& owner, std::function<void()> callback) {
    if (!callback) return;
    if (HasReference()) {
        OnInitTexts.Subscribe(owner, callback);
        // IsInitialized outlives a scene, so a callback may run now and again when this scene's
        // table loads; it must bear repeated calls.
        if (IsInitialized) callback();
    } else {
        // With no source there is no load to wait for: the callback runs once and is not
        // subscribed.
        callback();
    }
}

// The pointer leads into the source's table, so use it at once; the next OnEnable replaces or
// clears that table.
const TextSourceTable* TextsSource::Find(std::string_view key) {
    if (!HasReference()) return nullptr;
    const TextsSource* source = Reference.Get();
    if (!source || !source->tableLoaded) return nullptr;
    auto it = source->textTable.find(std::string(key));
    return it == source->textTable.end() ? nullptr : &it->second;
}

std::string TextsSource::GetText(std::string_view key, std::string_view defaultText) {
    const TextSourceTable* entry = Find(key);
    // An empty text counts as missing here, while the overload without a default returns it as it
    // is.
    if (!entry || entry->Text.empty()) return std::string(defaultText);
    return entry->Text;
}

std::string TextsSource::GetText(std::string_view key) {
    const TextSourceTable* entry = Find(key);
    return entry ? entry->Text : std::string();
}

void TextsSource::Reflect(engine::TypeBuilder<TextsSource>& type) {
    type.Field("textTableAsset", &TextsSource::textTableAsset);
}

}  // namespace Vorlun::Systems
