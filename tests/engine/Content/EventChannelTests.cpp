/*
 * Checks that named event channels are shared, typed and delivered in order. Most tests write JSON
 * into a content folder, fetch a channel by its short name, subscribe listeners that append to a
 * local vector, raise payloads, then compare that vector or the fixture's log with what is
 * expected. Payloads are flattened to strings first, so one comparison covers kind, value and
 * order together.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/Content/EventChannel.h"
#include "engine/Content/Resources.h"
#include "engine/Core/SceneObject.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {
// Visiting needs an overload for every alternative of the payload, so adding a kind to the variant
// stops this compiling until it is handled here.
std::string Describe(const EventPayload& payload) {
    struct {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(int v) const { return "int " + std::to_string(v); }
        std::string operator()(const std::string& v) const { return "text " + v; }
        // A null object pointer is still an object payload and reads "object null", distinct from
        // the "none" of an empty raise.
        std::string operator()(Object* v) const { return "object " + (v ? v->Name() : std::string("null")); }
        std::string operator()(const EventArgs& v) const { return "args " + std::to_string(v.size()); }
    } visitor;
    return std::visit(visitor, payload);
}
}  // namespace

class EventChannelTest : public ContentFolderTest {};

TEST_F(EventChannelTest, OneChannelPerNameFromContentOrMadeOnFirstUse) {
    Write("ScriptableEvents/ScriptableEvent_OnSleepStart.json", R"({"$type": "EventChannel"})");
    // The file has to be written before this first lookup, because a name without content gets a
    // channel made in memory, which later lookups then return.
    EventChannel* declared = EventChannel::Get("OnSleepStart");
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(declared->ResourcePath(), "ScriptableEvents/ScriptableEvent_OnSleepStart");
    EXPECT_EQ(EventChannel::Get("OnSleepStart"), declared);

    EventChannel* made = EventChannel::Get("OnRepairRequest");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(EventChannel::Get("OnRepairRequest"), made);
    // The made channel is also found under its full resource path, although no file was written
    // for it.
    EXPECT_EQ(Resources::Load<EventChannel>("ScriptableEvents/ScriptableEvent_OnRepairRequest"), made);
    EXPECT_NE(made, declared);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_THROW(EventChannel::Get(""), std::invalid_argument);
}

TEST_F(EventChannelTest, AChannelOfAnotherTypeAtTheNameIsRefused) {
    Write("ScriptableEvents/ScriptableEvent_Clash.json", R"({"$type": "IntVariable"})");
    // A wrong type at the path yields null and one error, not a fresh channel made in its place.
    EXPECT_EQ(EventChannel::Get("Clash"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(EventChannelTest, ListenersGetEveryPayloadInSubscriptionOrder) {
    EventChannel* channel = EventChannel::Get("Test");
    SceneObject* object = SceneObject::Create("crate");
    std::vector<std::string> heard;
    channel->Raised.Add([&](const EventPayload& p) { heard.push_back("a: " + Describe(p)); });
    channel->Raised.Add([&](const EventPayload& p) { heard.push_back("b: " + Describe(p)); });
    channel->Raise();
    channel->Raise(3);
    channel->Raise("hello");
    channel->Raise(object);
    channel->Raise(EventArgs{1, std::string("x")});
    EXPECT_EQ(heard, (std::vector<std::string>{"a: none", "b: none", "a: int 3", "b: int 3", "a: text hello",
                                               "b: text hello", "a: object crate", "b: object crate",
                                               "a: args 2", "b: args 2"}));
}

TEST_F(EventChannelTest, AListenerMayLeaveWhileTheChannelIsRaised) {
    EventChannel* channel = EventChannel::Get("Test");
    std::vector<std::string> heard;
    // Captured by reference because the first listener is added before the second one's token
    // exists; the value is read only when the channel is raised.
    EventToken second = 0;
    channel->Raised.Add([&](const EventPayload&) {
        heard.push_back("first");
        channel->Raised.Remove(second);
    });
    second = channel->Raised.Add([&](const EventPayload&) { heard.push_back("second"); });
    channel->Raised.Add([&](const EventPayload&) { heard.push_back("third"); });
    channel->Raise();
    channel->Raise();
    // "second" is missing even from the first round, so a removal takes effect during the raise in
    // progress. The second round removes the same token again, and "third" is still reached.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "first", "third"}));
}

TEST_F(EventChannelTest, ADeclaredPayloadRefusesRaisesOfAnotherKind) {
    Write("ScriptableEvents/ScriptableEvent_Paid.json", R"({"$type": "EventChannel", "payload": "Int"})");
    Write("ScriptableEvents/ScriptableEvent_Odd.json", R"({"$type": "EventChannel", "payload": "Sometimes"})");
    EventChannel* paid = EventChannel::Get("Paid");
    ASSERT_TRUE(paid->PayloadKind());
    EXPECT_EQ(*paid->PayloadKind(), EventPayloadKind::Int);
    std::vector<std::string> heard;
    paid->Raised.Add([&](const EventPayload& p) { heard.push_back(Describe(p)); });
    paid->Raise(5);
    paid->Raise("five");
    paid->Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"int 5"}));
    // One warning per refused raise: the text "five" and the empty payload.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("ScriptableEvents/ScriptableEvent_Paid"));

    // An unknown kind is named once and the channel takes anything, as one made in memory does.
    EventChannel* odd = EventChannel::Get("Odd");
    EXPECT_FALSE(odd->PayloadKind());
    EXPECT_FALSE(EventChannel::Get("Undeclared")->PayloadKind());
    odd->Raise("x");
    odd->Raise(1);
    // Two from the paid channel plus one for the unknown kind "Sometimes"; raising text and then
    // an int on that channel adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}
