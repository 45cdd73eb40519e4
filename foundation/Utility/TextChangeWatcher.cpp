/*
 * Polls a label from a routine started on enable and raises an event when the text differs from
 * the last one seen.
 */
#include "foundation/Utility/TextChangeWatcher.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(TextChangeWatcher)

void TextChangeWatcher::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
    StartRoutine(Watch());
}

engine::Routine TextChangeWatcher::Watch() {
    for (;;) {
        co_await engine::Seconds(CHECK_INTERVAL);
        const engine::Text* label = text.Get();
        // lastText starts empty, so a label that already shows something raises the event at the
        // first look.
        if (!label || label->GetText() == lastText) continue;
        // Stored before the event, so listeners reading LastText get the new text.
        lastText = label->GetText();
        onTextChanged.Invoke();
    }
}

CAMPER_DEFINE_FIELDS(TextChangeWatcher)
