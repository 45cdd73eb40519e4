/*
 * Checks how terms are translated from the JSON tables in the Localization folder. Tables are read
 * when the language or a translation is first needed and then stay in use until
 * Localization::Reload or Resources::Reset. The current language and the change listeners are
 * shared state of the run, so a reset drops both. The tests write their tables first, then ask
 * Localization, and read the log where something should be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/Localization.h"
#include "engine/Content/Resources.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using testing_support::BadFile;
using testing_support::NestedJson;
using testing_support::RefusedNaming;

class LocalizationTest : public ContentFolderTest {
protected:
    // Pastes its arguments into the JSON unescaped: terms has to be a complete JSON object, and
    // language must not contain quotes. The file name and the language are independent, which lets
    // several files serve one language.
    void WriteTable(const std::string& file, const std::string& language, const std::string& terms) {
        Write("Localization/" + file + ".json", R"({"$type": "LocalizationTable", "_language": ")" +
                                                    language + R"(", "_terms": )" + terms + "}");
    }
};

TEST_F(LocalizationTest, TranslatesTermsOfTheCurrentLanguage) {
    WriteTable("A_Deutsch", "Deutsch", R"({"PickedUpKey": "Aufgehoben"})");
    WriteTable("B_English", "English", R"({"PickedUpKey": "Picked up", "Empty": ""})");
    // PickedUpKey is in both English tables. B_English comes first in path order, so "Picked up"
    // wins over "Late", while DreamsKey is still added from this one.
    WriteTable("C_English_More", "English",
               R"({"DreamsKey": "Too thirsty to dream", "PickedUpKey": "Late"})");

    // English is preferred when nothing was chosen, even though the German table comes first in
    // path order.
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"Deutsch", "English"}));
    // The two lookups differ for an unknown term only: Translate gives back the term itself,
    // TranslateOrEmpty gives an empty text.
    struct Case {
        const char* term;
        const char* translated;
        const char* orEmpty;
    };
    // A language split over tables reads them in path order; an empty text is still a translation.
    for (Case c : {Case{"PickedUpKey", "Picked up", "Picked up"},
                   Case{"DreamsKey", "Too thirsty to dream", "Too thirsty to dream"}, Case{"Empty", "", ""},
                   Case{"UnknownKey", "UnknownKey", ""}, Case{"", "", ""}}) {
        EXPECT_EQ(Localization::Translate(c.term), c.translated) << c.term;
        EXPECT_EQ(Localization::TranslateOrEmpty(c.term), c.orEmpty) << c.term;
    }
}

TEST_F(LocalizationTest, SwitchingLanguageRaisesTheChangeOnceAndRefusesUnknownOnes) {
    WriteTable("Deutsch", "Deutsch", R"({"PickedUpKey": "Aufgehoben"})");
    WriteTable("English", "English", R"({"PickedUpKey": "Picked up"})");
    std::vector<std::string> heard;
    Localization::LanguageChanged().Add([&](const std::string& language) { heard.push_back(language); });

    EXPECT_TRUE(Localization::SetCurrentLanguage("Deutsch"));
    // Choosing the current language again succeeds but raises nothing, which is why heard holds a
    // single entry at the end.
    EXPECT_TRUE(Localization::SetCurrentLanguage("Deutsch"));
    EXPECT_EQ(Localization::Translate("PickedUpKey"), "Aufgehoben");
    // A refused language leaves the current one in place and reaches no listener.
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_TRUE(log.Contains("Localization: there is no table for the language 'Klingon'.", LogLevel::Error));
    EXPECT_EQ(Localization::CurrentLanguage(), "Deutsch");
    EXPECT_EQ(heard, std::vector<std::string>{"Deutsch"});
}

TEST_F(LocalizationTest, WithoutEnglishTheFirstTableSetsTheLanguage) {
    // Written in the reverse of path order, so the result shows that the path decides and not the
    // time of writing.
    WriteTable("B_Francais", "Francais", R"({"PickedUpKey": "Ramasse"})");
    WriteTable("A_Deutsch", "Deutsch", R"({"PickedUpKey": "Aufgehoben"})");
    EXPECT_EQ(Localization::CurrentLanguage(), "Deutsch");
    EXPECT_EQ(Localization::Translate("PickedUpKey"), "Aufgehoben");
}

TEST_F(LocalizationTest, WithoutTablesTermsStandForThemselves) {
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(Localization::Languages().empty());
    EXPECT_EQ(Localization::Translate("PickedUpKey"), "PickedUpKey");
    EXPECT_EQ(Localization::TranslateOrEmpty("PickedUpKey"), "");
    // Even the language reported as current is refused while no table exists for it.
    EXPECT_FALSE(Localization::SetCurrentLanguage("English"));

    // Tables that show up later are found, without a restart.
    auto table = DataAsset::CreateInstance<LocalizationTable>();
    // The table is given no language, yet its term is found while English is current: a new table
    // counts as English.
    table->SetTerm("PickedUpKey", "Picked up");
    Resources::AddManual("Localization/English", std::move(table));
    EXPECT_EQ(Localization::Translate("PickedUpKey"), "Picked up");
}

TEST_F(LocalizationTest, TheLanguageAndItsListenersBelongToTheRun) {
    // Empty term lists are enough here, since a language needs a table to be selectable but no
    // terms.
    WriteTable("Deutsch", "Deutsch", "{}");
    WriteTable("English", "English", "{}");
    int heard = 0;
    Localization::LanguageChanged().Add([&](const std::string&) { ++heard; });
    ASSERT_TRUE(Localization::SetCurrentLanguage("Deutsch"));
    Resources::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Deutsch"));
    // The first switch was heard. The second was a real change too, from English to Deutsch, but
    // the reset had removed the listener, so the count stays at 1.
    EXPECT_EQ(heard, 1);
}

TEST_F(LocalizationTest, ReloadPicksUpChangedContentAndKeepsTheLanguage) {
    WriteTable("Deutsch", "Deutsch", R"({"PickedUpKey": "Aufgehoben"})");
    WriteTable("English", "English", "{}");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Deutsch"));
    auto extra = DataAsset::CreateInstance<LocalizationTable>();
    extra->SetLanguage("Deutsch");
    extra->SetTerm("DreamsKey", "Zu durstig");
    Resources::AddManual("Localization/Deutsch_Extra", std::move(extra));
    // Setting the language above already read the tables, so one added afterwards stays unseen
    // until Reload. This differs from the case where no table had been found at all.
    EXPECT_EQ(Localization::TranslateOrEmpty("DreamsKey"), "");
    Localization::Reload();
    EXPECT_EQ(Localization::CurrentLanguage(), "Deutsch");
    EXPECT_EQ(Localization::Translate("DreamsKey"), "Zu durstig");
}

TEST_F(LocalizationTest, EveryBadTableIsRefusedByNameAndTheOtherTablesStillTranslate) {
    Write("Localization/Valid.json", testing_support::ValidFixture("localisation"));
    std::vector<BadFile> files = testing_support::BadReaderFiles("localisation");
    // Puts JSON nested 100000 levels deep where the text of a term belongs; the reader has to
    // refuse it by name rather than fail on its depth.
    files.push_back({"term-nested-100000-deep", R"({"$type": "LocalizationTable", "_terms": {"PickedUpKey": )" +
                                                    NestedJson(100000) + "}}"});
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        // Bad.json comes before Valid.json in path order, so the good table is reached only if
        // reading goes on past the refused one.
        Write("Localization/Bad.json", bad.bytes);
        // Without the reset the tables of the previous round would still be in use and the new
        // Bad.json would not be read. The log is cleared afterwards so that it holds this round's
        // messages.
        Resources::Reset();
        log.Clear();
        EXPECT_TRUE(Localization::SetCurrentLanguage("Deutsch"));
        EXPECT_EQ(Localization::Translate("PickedUpKey"), "Aufgehoben");
        EXPECT_TRUE(RefusedNaming(log, "Localization/Bad.json"));
    }
}
