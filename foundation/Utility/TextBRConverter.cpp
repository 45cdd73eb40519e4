/*
 * Watches a label and rewrites its text with line breaks in place of tags. OnCreate converts what
 * the label starts with, OnUpdate compares the label with `lastRawText` and calls Convert on a
 * difference, and Convert works from that stored text.
 */
#include "foundation/Utility/TextBRConverter.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(TextBRConverter)
CAMPER_REGISTER_TYPE(RunesetTextBRConverter)

std::string TextBRConverter::ReplaceLineBreakTags(std::string text) {
    for (const std::string_view tag : {std::string_view("<br>"), std::string_view("<br/>"), std::string_view("<br />")}) {
        std::string replaced;
        replaced.reserve(text.size());
        size_t from = 0;
        for (size_t at; (at = text.find(tag, from)) != std::string::npos; from = at + tag.size()) {
            // Copies the text between tags: in "a<br>b" the tag is found at 1, "a" and a line
            // break are added, and the search goes on from 5, leaving "b" for the last append.
            replaced.append(text, from, at - from);
            replaced += '\n';
        }
        replaced.append(text, from, std::string::npos);
        text = std::move(replaced);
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
    // Converting makes the label differ from lastRawText, so the next update stores the converted
    // text and converts once more; no tag is left then, and it settles.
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
