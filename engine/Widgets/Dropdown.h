#pragma once

#include <string>
#include <vector>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Selectable.h"
#include "engine/Widgets/Sprite.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/Toggle.h"
#include "engine/Widgets/UiImage.h"

namespace engine {

// One entry of a dropdown: a text and an optional sprite.
struct DropdownOption {
    std::string text;
    Ref<Sprite> image;
    CAMPER_RECORD(DropdownOption, text, image)
};

// Picks one of a list of options. The caption (a text and an optional image) shows the chosen one; a
// click or a submit shows the list, built from the template (an inactive child holding an item with a
// toggle, and under it optionally the item's text and image): one item per option, the chosen one on,
// laid out downwards from the template's item, over the rest of the canvas. Choosing an item sets the
// value and hides the list; a click outside it or a cancel hides it too. The value is always an index
// into the options (0 with none, when the caption shows nothing). Every change raises
// `onValueChanged`, then the designer's calls with the index; `SetValueWithoutNotify` changes it quietly.
class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
    CAMPER_FIELDS(Dropdown, Selectable, _template, _captionText, _captionImage, _itemText, _itemImage, _value, _options,
                  _onValueChanged)

public:
    Event<int> onValueChanged;
    DesignerEvent& OnValueChangedCalls() { return _onValueChanged; }

    int Value() const { return _value; }
    // Clamped to the options.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    const std::vector<DropdownOption>& Options() const { return _options; }
    // The value is clamped to the new options quietly.
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<DropdownOption>& options);
    void AddOptions(const std::vector<std::string>& texts);
    // No options, value 0, nothing shown.
    void ClearOptions();
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }

    RectTransform* Template() const { return _template.Get(); }
    void SetTemplate(RectTransform* templateRect);
    Text* CaptionText() const { return _captionText.Get(); }
    void SetCaptionText(Text* text);
    UiImage* CaptionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(UiImage* image);
    // Inside the template's item: where each item shows its option.
    void SetItemText(Text* text) { _itemText = text; }
    void SetItemImage(UiImage* image) { _itemImage = image; }

    // The list's items, first option first; empty while hidden.
    const std::vector<Ref<Toggle>>& Items() const { return _items; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    int Clamped(int value) const;
    SceneObject* BuildList();
    void RaiseToTop(SceneObject& list);

    Ref<RectTransform> _template;
    Ref<Text> _captionText;
    Ref<UiImage> _captionImage;
    Ref<Text> _itemText;
    Ref<UiImage> _itemImage;
    int _value = 0;
    std::vector<DropdownOption> _options;
    DesignerEvent _onValueChanged;

    Ref<SceneObject> _list;
    Ref<SceneObject> _blocker;
    std::vector<Ref<Toggle>> _items;
};

}  // namespace engine
