#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"

namespace engine {

// The texts of one language, by term: {"$type": "LocalizationTable", "_language": "English",
// "_terms": {"PickedUpKey": "Picked up"}}. A language may be split over several tables.
class LocalizationTable final : public DataAsset {
    CAMPER_FIELDS(LocalizationTable, DataAsset, _language, _terms)

public:
    using Terms = std::map<std::string, std::string, std::less<>>;

    const std::string& Language() const { return _language; }
    void SetLanguage(std::string language) { _language = std::move(language); }
    const Terms& GetTerms() const { return _terms; }
    void SetTerm(std::string term, std::string text) { _terms[std::move(term)] = std::move(text); }
    // Null when the table does not hold the term.
    const std::string* Find(std::string_view term) const;

private:
    // The language's name as players pick it ("English", "Deutsch"); English by default because the
    // game's terms are written in it first.
    std::string _language = "English";
    // Term to text; empty until a designer fills it.
    Terms _terms;
};

// Turns terms into the current language's texts. The tables are every LocalizationTable under the
// resource folder "Localization", read on first use; the language starts as "English", or as the
// first table's language when no table is English. The tables and the language belong to the run:
// the resource cache's reset forgets them, and the subscriptions to LanguageChanged with them.
class Localization {
public:
    static constexpr std::string_view FOLDER = "Localization";
    static constexpr std::string_view DEFAULT_LANGUAGE = "English";

    static const std::string& CurrentLanguage();
    // False (and logged) for a language no table has; true, without an event, for the current one.
    static bool SetCurrentLanguage(std::string_view language);
    // Each language once, in the order of their first tables' resource paths.
    static std::vector<std::string> Languages();

    // The term itself when the current language has no text for it, so an untranslated label still
    // shows something.
    static std::string Translate(std::string_view term);
    // The empty text when the current language has no text for it, for callers that fall back on
    // their own.
    static std::string TranslateOrEmpty(std::string_view term);
    static bool TryTranslate(std::string_view term, std::string& text);

    // Reads the tables again (after content changed); keeps the language when it is still there.
    static void Reload();

    // Raised with the new language.
    static Event<const std::string&>& LanguageChanged();
};

}  // namespace engine
