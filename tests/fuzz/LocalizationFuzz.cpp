/*
 * Loads the input as a localisation table, then switches to each language on offer and translates
 * a few of the table's terms in it. When the load gives no table, the languages are still
 * switched.
 */
#include <cstddef>
#include <cstdint>

#include "engine/Content/Localization.h"
#include "engine/Content/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

// A localisation table under Resources/Localization: the languages it offers, each picked, and the
// table's first terms translated.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    fuzzing::Write(fuzzing::ContentFolder() / "Resources" / "Localization" / "Fuzz.json",
                   fuzzing::Text(data, size));
    const engine::LocalizationTable* table =
        engine::Resources::Load<engine::LocalizationTable>("Localization/Fuzz");
    for (const std::string& language : engine::Localization::Languages()) {
        engine::Localization::SetCurrentLanguage(language);
        if (!table) continue;
        // The count restarts for each language, so a huge table costs at most eight translations
        // per language.
        int asked = 0;
        for (const auto& [term, text] : table->GetTerms()) {
            if (++asked > 8) break;
            (void)engine::Localization::Translate(term);
        }
    }
    return 0;
}
