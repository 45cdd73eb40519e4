#pragma once

#include <string>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/Text.h"

// Raises `onTextChanged` when a label's text changes, looking ten times a second (the first look 0.1 s
// after it is enabled).
class TextChangeWatcher final : public engine::Behaviour {
    CAMPER_FIELDS(TextChangeWatcher, engine::Behaviour, text, onTextChanged)

public:
    static constexpr float CHECK_INTERVAL = 0.1f;

    // The label; the one on this object when none is set.
    engine::Ref<engine::Text> text;
    engine::DesignerEvent onTextChanged;
    const std::string& LastText() const { return lastText; }

protected:
    void OnEnable() override;

private:
    engine::Routine Watch();

    std::string lastText;
};
