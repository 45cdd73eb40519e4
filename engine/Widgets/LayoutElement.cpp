/*
 * Stores a designer's layout sizes, each setter going through SetProperty so that only a real
 * change asks for a new layout.
 */
#include "engine/Widgets/LayoutElement.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/LayoutUtility.h"

namespace engine {

CAMPER_DEFINE_FIELDS(LayoutElement)
CAMPER_REGISTER_TYPE(LayoutElement)

void LayoutElement::Set(float& field, float value) {
    // The check comes first because a NaN never equals itself: once stored, it would make every
    // later set look like a change.
    if (!RefusedNotFinite(value, "element size")) SetProperty(field, value);
}

void LayoutElement::SetIgnoreLayout(bool ignore) { SetProperty(_ignoreLayout, ignore); }

void LayoutElement::SetMinWidth(float width) { Set(_minWidth, width); }
void LayoutElement::SetMinHeight(float height) { Set(_minHeight, height); }
void LayoutElement::SetPreferredWidth(float width) { Set(_preferredWidth, width); }
void LayoutElement::SetPreferredHeight(float height) { Set(_preferredHeight, height); }
void LayoutElement::SetFlexibleWidth(float width) { Set(_flexibleWidth, width); }
void LayoutElement::SetFlexibleHeight(float height) { Set(_flexibleHeight, height); }

void LayoutElement::SetLayoutPriority(int priority) { SetProperty(_layoutPriority, priority); }

bool LayoutElement::Ignores(const SceneObject& object) {
    bool ignores = false;
    // One enabled element with the flag is enough, even beside others without it; with no enabled
    // element the answer is false.
    LayoutUtility::ForEachEnabled<LayoutElement>(object, [&](LayoutElement& e) { ignores = ignores || e._ignoreLayout; });
    return ignores;
}

}  // namespace engine
