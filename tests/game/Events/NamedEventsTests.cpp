/*
 * Checks the table of named events against the shipped content, and how parts come to share a
 * channel. The first test walks the table, loads each entry's asset and compares payload kinds.
 * The second lets two empty references resolve to one channel and sends a notification from one to
 * the other.
 */
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>

#include "engine/Content/EventChannel.h"
#include "engine/Content/Variable.h"
#include "game/Events/NamedEvents.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class NamedEventsTest : public testing_support::EngineTest {};

TEST_F(NamedEventsTest, EveryEventShipsAtItsPathWithItsPayloadAndTheVariablesWithTheirTypes) {
    std::set<std::string_view> names;
    for (const NamedEvents::Entry& entry : NamedEvents::ALL) {
        // A name listed twice collapses in the set, so the count below would fall short of 22.
        names.insert(entry.name);
        SCOPED_TRACE(std::string(entry.name));
        ASSERT_TRUE(Resources::LoadObject(EventChannel::PathOf(entry.name)));
        EventChannel* channel = EventChannel::Get(entry.name);
        ASSERT_NE(channel, nullptr);
        ASSERT_TRUE(channel->PayloadKind());
        EXPECT_EQ(*channel->PayloadKind(), entry.payload);
    }
    EXPECT_EQ(names.size(), 22u);
    EXPECT_NE(ObjectVariable::Get(NamedVariables::ActivePlayerVehicle), nullptr);
    EXPECT_NE(StringVariable::Get(NamedVariables::CurrentLanguage), nullptr);
    EXPECT_NE(FloatVariable::Get(NamedVariables::DayTime), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(NamedEventsTest, PartsThatLeaveTheFieldEmptyShareOneChannelAndAFilledFieldIsKept) {
    Ref<EventChannel> raiser, listener;
    EventChannel* raised = engine::EventChannel::Get(raiser, NamedEvents::OnNotification);
    // The call also fills the empty reference handed to it, which is why listener can be used
    // directly below.
    EXPECT_EQ(engine::EventChannel::Get(listener, NamedEvents::OnNotification), raised);

    std::string text;
    int type = -1;
    listener->Raised.Add([&](const EventPayload& payload) {
        const auto& args = std::get<EventArgs>(payload);
        text = std::any_cast<std::string>(args.at(0));
        // The type travels as a plain int, and any_cast throws on any other stored type, so the
        // sender has to convert the enum first.
        type = std::any_cast<int>(args.at(1));
    });
    RaiseNotification(raiser.Get(), "Saved", NotificationType::Fail);
    EXPECT_EQ(text, "Saved");
    EXPECT_EQ(type, 2);

    Ref<EventChannel> own = EventChannel::Get("SomethingElse");
    // The reference is filled beforehand, so the default name is not used.
    EXPECT_NE(engine::EventChannel::Get(own, NamedEvents::OnNotification), raised);
}
