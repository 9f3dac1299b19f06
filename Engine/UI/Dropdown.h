#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
class Text;

// A pick-one list. Opening copies `listTemplate` (activated, named "Dropdown List") next to the
// dropdown so components on the list hear its enable and destroy; closing destroys the copy.
// onValueChanged fires only when the value really changes.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
        static void Reflect(TypeBuilder<OptionData>& type);
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<GameObject> listTemplate;
    UIEvent<int> onValueChanged;

    // Clamped to the options (0 when there are none).
    int value() const;
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // Puts the chosen option's text and image on the caption.
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_; }
    GameObject* list() const { return list_.Get(); }
    // What a tap on an entry of the open list does.
    void SelectOption(int index);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCancel(BaseEventData& data) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Dropdown>& type);

private:
    int Clamp(int v) const;
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
    Ref<GameObject> list_;
};

}  // namespace engine
