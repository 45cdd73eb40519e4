#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "engine/Content/ImageAsset.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "tests/support/EngineTest.h"

using testing::ElementsAre;
using testing_support::EventRecorder;

// The bus only passes the character's address on; this suite has no character layer to link.
class ICharacter {};

namespace {

const char* TypeName(MessageType type) {
    switch (type) {
        case MessageType::Info: return "Info";
        case MessageType::Warning: return "Warning";
        case MessageType::Error: return "Error";
    }
    return "?";
}

// Records what it hears as "name:Type:text", then runs its optional reaction.
class Listener final : public IMessageListener {
public:
    Listener(std::string name, EventRecorder& rec) : _name(std::move(name)), _rec(rec) {}

    void OnMessageReceived(ICharacter* character, const MessageArgs& args) override {
        _rec.Record(_name + ":" + TypeName(args.Type) + ":" + args.Message);
        lastCharacter = character;
        lastSprite = args.Sprite;
        if (onReceive) onReceive();
    }

    std::function<void()> onReceive;
    ICharacter* lastCharacter = nullptr;
    engine::ImageAsset* lastSprite = reinterpret_cast<engine::ImageAsset*>(1);

private:
    std::string _name;
    EventRecorder& _rec;
};

class MessageBus : public testing_support::EngineTest {
protected:
    MessageDispatcher bus;
    EventRecorder rec;
    Listener a{"a", rec};
    Listener b{"b", rec};
    Listener c{"c", rec};
    ICharacter player;
};

}  // namespace

TEST_F(MessageBus, ListenersHearEachMessageInTheOrderTheyWereAdded) {
    bus.Dispatch(&player, MessageType::Info, "nobody hears this");  // lost, and harmless

    auto icon = engine::DataAsset::CreateInstance<engine::ImageAsset>();
    bus.AddListener(&a);
    bus.AddListener(&b);
    bus.AddListener(&a);  // twice is twice
    bus.Dispatch(&player, MessageType::Warning, "Backpack full", icon.get());
    EXPECT_THAT(rec.Lines(), ElementsAre("a:Warning:Backpack full", "b:Warning:Backpack full", "a:Warning:Backpack full"));
    EXPECT_EQ(a.lastCharacter, &player);
    EXPECT_EQ(b.lastSprite, icon.get());

    bus.Dispatch(nullptr, MessageType::Error, "No icon");
    EXPECT_EQ(b.lastSprite, nullptr);
    EXPECT_EQ(b.lastCharacter, nullptr);
}

TEST_F(MessageBus, RemovingTakesTheFirstOccurrenceAndIgnoresStrangers) {
    bus.AddListener(&a);
    bus.AddListener(&b);
    bus.AddListener(&a);
    bus.RemoveListener(&c);
    bus.RemoveListener(&a);
    bus.Dispatch(&player, MessageType::Info, "x");
    EXPECT_THAT(rec.Lines(), ElementsAre("b:Info:x", "a:Info:x"));
}

// Displays come and go while a notice is shown: a listener that reacts by changing the list must
// neither cut the walk short nor make anyone hear the same notice twice.
TEST_F(MessageBus, ListenersChangingTheListDuringADispatchHearEachMessageOnce) {
    bus.AddListener(&a);
    bus.AddListener(&b);
    bus.AddListener(&c);
    a.onReceive = [&] {
        bus.RemoveListener(&b);  // not called later in this dispatch
        bus.RemoveListener(&a);  // leaves and comes back at the end...
        bus.AddListener(&a);     // ...which must not call it a second time now
        bus.AddListener(&b);     // first hears the next message
        a.onReceive = nullptr;
    };
    bus.Dispatch(&player, MessageType::Info, "one");
    EXPECT_THAT(rec.Lines(), ElementsAre("a:Info:one", "c:Info:one"));

    rec.Clear();
    bus.Dispatch(&player, MessageType::Info, "two");
    EXPECT_THAT(rec.Lines(), ElementsAre("c:Info:two", "a:Info:two", "b:Info:two"));
}

TEST_F(MessageBus, AListenerMaySendANoticeFromInsideItsOwnCall) {
    bus.AddListener(&a);
    bus.AddListener(&b);
    a.onReceive = [&] {
        a.onReceive = nullptr;
        bus.RemoveListener(&b);
        bus.Dispatch(&player, MessageType::Info, "inner");
    };
    bus.Dispatch(&player, MessageType::Info, "outer");
    EXPECT_THAT(rec.Lines(), ElementsAre("a:Info:outer", "a:Info:inner"));
}

// A display torn down without leaving the bus must never be called, whenever it goes: before a
// dispatch, or from inside one by a listener heard earlier.
TEST_F(MessageBus, AListenerDestroyedWithoutLeavingIsSkippedAndForgotten) {
    auto gone = std::make_unique<Listener>("gone", rec);
    auto late = std::make_unique<Listener>("late", rec);
    bus.AddListener(gone.get());
    bus.AddListener(&a);
    bus.AddListener(late.get());
    gone.reset();
    a.onReceive = [&] { late.reset(); };
    bus.Dispatch(&player, MessageType::Info, "x");
    EXPECT_THAT(rec.Lines(), ElementsAre("a:Info:x"));

    // A new listener in a dead one's memory is a stranger to the dead one's subscription: removing it
    // takes its own, and adding it does not revive the old one.
    alignas(Listener) unsigned char room[sizeof(Listener)];
    auto* first = new (room) Listener("first", rec);
    bus.AddListener(first);
    first->~Listener();
    auto* second = new (room) Listener("second", rec);
    bus.AddListener(second);
    bus.AddListener(second);
    bus.RemoveListener(second);
    rec.Clear();
    bus.Dispatch(&player, MessageType::Info, "y");
    EXPECT_THAT(rec.Lines(), ElementsAre("a:Info:y", "second:Info:y"));
    second->~Listener();
}
