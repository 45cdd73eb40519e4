/*
 * Keeps a chosen index into a list of options, mirrors that option in a caption, and opens a
 * pop-up list to choose another. Opening copies the template, makes one item per option, then
 * moves the copy to the root canvas above a blocker that covers everything else. Items and blocker
 * hold a reference back to the dropdown and end in its Hide, which destroys both objects and takes
 * the selection back. The template itself stays inactive and is only ever copied.
 */
#include "engine/Widgets/Dropdown.h"

#include <algorithm>
#include <optional>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/Toggle.h"
#include "engine/Widgets/UiImage.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Dropdown)
CAMPER_REGISTER_TYPE(Dropdown)

namespace {
// An item of a shown list: choosing it (click or submit) sets the dropdown's value; cancel closes.
class DropdownItem final : public FrameFreeBehaviour, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    Ref<Dropdown> owner;
    int index = 0;

    void OnPointerClick(PointerEventData& eventData) override {
        if (eventData.button == PointerButton::Left) Choose();
    }
    void OnSubmit(BaseEventData&) override { Choose(); }
    void OnCancel(BaseEventData&) override {
        if (Dropdown* dropdown = owner.Get()) dropdown->Hide();
    }

private:
    // Choosing the current value still closes the list. The owner is looked up on each use, so an
    // item that outlives its dropdown does nothing.
    void Choose() {
        if (Dropdown* dropdown = owner.Get()) {
            dropdown->SetValue(index);
            dropdown->Hide();
        }
    }
};

// Covers the canvas under a shown list: a click anywhere else closes it.
class DropdownBlocker final : public FrameFreeBehaviour, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;

    void OnPointerClick(PointerEventData&) override {
        if (Dropdown* dropdown = owner.Get()) dropdown->Hide();
    }
};

// The child indices leading from `from` down to `to`; nothing when `to` is not at or below `from`.
std::optional<std::vector<size_t>> PathBetween(const SceneObject& from, const SceneObject& to) {
    // Climbs from `to` and collects indices bottom up, hence the reverse: the second child of the
    // first child gives 1, 0 and becomes 0, 1. When both are the same object the path is empty,
    // which is not the same as no path.
    std::vector<size_t> path;
    for (const SceneObject* o = &to; o != &from; o = o->Parent()) {
        const SceneObject* parent = o->Parent();
        if (!parent) return std::nullopt;
        for (size_t i = 0; i < parent->ChildCount(); ++i)
            if (parent->ChildAt(i) == o) path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// An empty path leads to `from` itself; a missing path or an index beyond the children gives null.
SceneObject* Follow(SceneObject& from, const std::optional<std::vector<size_t>>& path) {
    if (!path) return nullptr;
    SceneObject* o = &from;
    for (size_t i : *path) {
        if (i >= o->ChildCount()) return nullptr;
        o = o->ChildAt(i);
    }
    return o;
}

template <class T>
T* FoundAlong(SceneObject& from, const std::optional<std::vector<size_t>>& path) {
    SceneObject* o = Follow(from, path);
    return o ? o->GetComponent<T>() : nullptr;
}

void DeactivateAndDestroy(Ref<SceneObject>& object) {
    if (SceneObject* o = object.Get()) {
        o->SetActive(false);
        Object::Destroy(o);
    }
    // Cleared even when the object was already gone, so the dropdown counts as closed from here
    // on.
    object = nullptr;
}
}  // namespace

void Dropdown::OnCreate() {
    Selectable::OnCreate();
    if (RectTransform* templateRect = _template.Get()) templateRect->GetSceneObject().SetActive(false);
    // The value loaded from content may lie outside the options, so it is brought into range
    // before use.
    _value = Clamped(_value);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

// ---- value and options ----

int Dropdown::Clamped(int value) const {
    // The empty case is separate because clamp needs its upper bound, here -1, not to be below its
    // lower one. With three options, 7 becomes 2 and -1 becomes 0.
    return _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    // Clamped before comparing: with three options and 2 chosen, asking for 9 changes nothing and
    // notifies nobody.
    value = Clamped(value);
    if (value == _value) return;
    _value = value;
    // The caption is updated before the listeners run, so they see the dropdown already showing
    // the new value.
    RefreshShownValue();
    if (!notify) return;
    onValueChanged.Raise(value);
    _onValueChanged.Invoke(ActionArgument(value));
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    _options = std::move(options);
    // Fewer options can move the value without an event: 4 becomes 1 when two options are left.
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    // Adding at the end keeps the chosen index on the same option; the refresh matters when the
    // list was empty before.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) _options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const DropdownOption* shown = _options.empty() ? nullptr : &_options[static_cast<size_t>(Clamped(_value))];
    if (Text* caption = _captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (UiImage* image = _captionImage.Get()) {
        Sprite* sprite = shown ? shown->image.Get() : nullptr;
        image->SetSprite(sprite);
        // Without a sprite the image is switched off rather than drawn blank.
        image->SetEnabled(sprite != nullptr);
    }
}

void Dropdown::SetTemplate(RectTransform* templateRect) {
    _template = templateRect;
    if (templateRect) templateRect->GetSceneObject().SetActive(false);
}

void Dropdown::SetCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(UiImage* image) {
    _captionImage = image;
    RefreshShownValue();
}

// ---- the list ----

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::Show() {
    if (!IsActiveAndEnabled() || !IsInteractable() || _list) return;
    SceneObject* list = BuildList();
    if (!list) return;
    // Stored before the list is raised, so Hide can remove it even where RaiseToTop finds no
    // canvas and leaves it beside the template.
    _list = list;
    RaiseToTop(*list);
    // Keys carry on in the list, from the chosen item.
    if (!_items.empty())
        if (EventSystem* events = EventSystem::Current())
            if (Toggle* chosen = _items[static_cast<size_t>(Clamped(_value))].Get())
                SelectThrough(*events, &chosen->GetSceneObject());
}

SceneObject* Dropdown::BuildList() {
    RectTransform* templateRect = _template.Get();
    Toggle* templateItem = templateRect ? templateRect->GetSceneObject().GetComponentInChildren<Toggle>(true) : nullptr;
    if (!templateItem) {
        Log::Error("A dropdown's list needs a template holding an item with a toggle; nothing is shown.", this);
        return nullptr;
    }
    SceneObject& templateObject = templateRect->GetSceneObject();
    SceneObject& itemObject = templateItem->GetSceneObject();
    // The template's references point at its own objects, not at those of a copy. Child indices
    // hold for both, so they are taken here and followed again in each copy.
    const auto itemPath = PathBetween(templateObject, itemObject);
    const auto textPath = _itemText ? PathBetween(itemObject, _itemText->GetSceneObject()) : std::nullopt;
    const auto imagePath = _itemImage ? PathBetween(itemObject, _itemImage->GetSceneObject()) : std::nullopt;

    SceneObject* parent = templateObject.Parent();
    SceneObject* list = Instantiate(templateObject, parent ? &parent->GetTransform() : nullptr);
    list->SetName("Dropdown List");
    SceneObject* prototype = Follow(*list, itemPath);
    RectTransform* prototypeRect = prototype ? prototype->GetComponent<RectTransform>() : nullptr;
    SceneObject* content = prototype ? prototype->Parent() : nullptr;
    if (!prototypeRect || !content) {
        // Show gets null and leaves the dropdown closed, so the unusable copy must go here.
        Object::DestroyImmediate(list);
        return nullptr;
    }
    list->SetActive(true);
    // Items are copied from an inactive prototype and switched on only once their owner, index and
    // texts are set.
    prototype->SetActive(false);

    // Items step down by one height: at height 20 with the first at y -10, the third sits at -50.
    // The content already has room for one, so five items add 80.
    const float itemHeight = prototypeRect->Size().y;
    const Vector2 first = prototypeRect->AnchoredPosition();
    _items.clear();
    for (size_t i = 0; i < _options.size(); ++i) {
        const DropdownOption& option = _options[i];
        SceneObject* item = Instantiate(*prototype, &content->GetTransform());
        item->SetName("Item " + std::to_string(i) + ": " + option.text);
        if (Text* text = FoundAlong<Text>(*item, textPath)) text->SetText(option.text);
        if (UiImage* image = FoundAlong<UiImage>(*item, imagePath)) {
            image->SetSprite(option.image.Get());
            image->SetEnabled(static_cast<bool>(option.image));
        }
        if (RectTransform* rect = item->GetComponent<RectTransform>())
            rect->SetAnchoredPosition(first - Vector2(0.0f, itemHeight * static_cast<float>(i)));
        auto* chooser = item->AddComponent<DropdownItem>();
        chooser->owner = this;
        chooser->index = static_cast<int>(i);
        item->SetActive(true);
        Toggle* toggle = item->GetComponent<Toggle>();
        // Marks the current choice without telling the toggle's listeners, since nobody chose
        // anything yet. The toggle is there because the prototype was found by it.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == _value);
        // The order must match the options: Show picks the item to select by the value.
        _items.emplace_back(toggle);
    }
    Object::Destroy(prototype);
    // The content keeps its margins around the items.
    if (RectTransform* contentRect = content->GetComponent<RectTransform>(); contentRect && !_options.empty())
        contentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                               contentRect->Size().y + itemHeight * static_cast<float>(_options.size() - 1));
    return list;
}

void Dropdown::RaiseToTop(SceneObject& list) {
    RectTransform* rect = list.GetComponent<RectTransform>();
    const RectTransform* own = Rect();
    Canvas* canvas = own ? own->DrawingCanvas() : nullptr;
    if (!rect || !canvas) return;
    // Drawn last in the root canvas, over every other element, where it stood below the dropdown.
    RectTransform& root = canvas->GetRectTransform();
    Transform& rootTransform = root.GetTransform();
    // Measured before the list changes parent, and in the root's own space, so the list keeps its
    // place and size on screen.
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 low(rootTransform.InverseTransformPoint(corners[0]));
    const Vector2 high(rootTransform.InverseTransformPoint(corners[2]));

    // Created before the list joins the root, so the list is the later sibling and lies over it.
    SceneObject* blocker = SceneObject::Create("Dropdown Blocker", &rootTransform);
    auto* cover = blocker->AddComponent<UiImage>();
    cover->SetColor(Color::Clear);
    RectTransform& coverRect = cover->GetRectTransform();
    // Anchors at opposite corners and no extra size stretch the cover over the whole root,
    // whatever its size.
    coverRect.SetAnchors(Vector2(0.0f), Vector2(1.0f));
    coverRect.SetSizeDelta(Vector2(0.0f));
    coverRect.SetAnchoredPosition(Vector2(0.0f));
    blocker->AddComponent<DropdownBlocker>()->owner = this;
    _blocker = blocker;

    list.GetTransform().SetParent(&rootTransform, false);
    // With anchors and pivot at the lower left, the position counts from the root's lower-left
    // corner. If that is (-640, -360) and the list's low corner (-100, -50), the position is (540,
    // 310).
    rect->SetAnchors(Vector2(0.0f), Vector2(0.0f));
    rect->SetPivot(Vector2(0.0f));
    rect->SetSizeDelta(high - low);
    rect->SetAnchoredPosition(low - root.Rect().Min());
}

void Dropdown::Hide() {
    // Disabling and cancelling come here with no list open too; returning early keeps them from
    // taking the selection.
    if (!_list && !_blocker) return;
    DeactivateAndDestroy(_list);
    DeactivateAndDestroy(_blocker);
    _items.clear();
    // The selection may have been on an item just destroyed, so it returns to the dropdown, unless
    // that is inactive itself.
    if (IsActiveAndEnabled()) Select();
}

}  // namespace engine
