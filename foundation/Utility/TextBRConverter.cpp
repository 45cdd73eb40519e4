#include "foundation/Utility/TextBRConverter.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(TextBRConverter)
CAMPER_REGISTER_TYPE(RunesetTextBRConverter)

std::string TextBRConverter::ReplaceLineBreakTags(std::string text) {
    for (const std::string_view tag : {std::string_view("<br>"), std::string_view("<br/>"), std::string_view("<br />")}) {
        size_t at = 0;
        while ((at = text.find(tag, at)) != std::string::npos) {
            text.replace(at, tag.size(), "\n");
            ++at;
        }
    }
    return text;
}

void TextBRConverter::OnCreate() {
    if (!uiText) uiText = GetComponent<engine::Text>();
    if (const engine::Text* label = uiText.Get()) lastRawText = label->GetText();
    Convert();
}

void TextBRConverter::OnUpdate() {
    const engine::Text* label = uiText.Get();
    if (!label || label->GetText() == lastRawText) return;
    lastRawText = label->GetText();
    Convert();
}

void TextBRConverter::Convert() {
    engine::Text* label = uiText.Get();
    if (!label || (SkipsEmpty() && lastRawText.empty())) return;
    std::string converted = ReplaceLineBreakTags(lastRawText);
    // Left alone when nothing changes, so a plain text is not laid out again.
    if (converted != label->GetText()) label->SetText(std::move(converted));
}

CAMPER_DEFINE_FIELDS(TextBRConverter)
