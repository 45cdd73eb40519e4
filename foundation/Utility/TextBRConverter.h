#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/Text.h"

// Shows the line-break tags of imported texts ("<br>", "<br/>", "<br />") as line breaks on the label
// of its object, whenever the label's text changes.
class TextBRConverter : public engine::Behaviour {
    CAMPER_FIELDS(TextBRConverter, engine::Behaviour, uiText)

public:
    // The tags replaced by line breaks, in this order.
    static std::string ReplaceLineBreakTags(std::string text);

    // The label; the one on this object when none is set.
    engine::Ref<engine::Text> uiText;
    const std::string& LastRawText() const { return lastRawText; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    // The rich-text converter leaves an empty text alone.
    virtual bool SkipsEmpty() const { return false; }

private:
    void Convert();

    std::string lastRawText;
};

// The same for a rich-text label, skipping empty texts.
class RunesetTextBRConverter final : public TextBRConverter {
protected:
    bool SkipsEmpty() const override { return true; }
};
