#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "character/Character/Character.h"
#include "character/Damage/HealthManager.h"
#include "character/Damage/IDamageReceiver.h"
#include "character/Hazards/Explosion.h"
#include "character/Hazards/Fire.h"
#include "character/Hazards/LightEffect.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Rendering/Light.h"
#include "survival/Cooking/CookingStation.h"
#include "survival/Inventory/CookData.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Vessik/World/TimeManager.h"
#include "engine/Core/FieldContexts.h"

namespace {

// A hit that costs what a real receiver's bookkeeping costs, and nothing more.
class BenchReceiver final : public SceneBehaviour, public IDamageReceiver {
public:
    // Grows over the whole run and is never reset; it gives each hit a real write to memory.
    float taken = 0.0f;
    // Null even on the objects that do carry a BenchCharacter, so a hit cannot reach the character
    // through its receiver.
    ICharacter* Character() const override { return nullptr; }
    DamageResult ReceiveDamage(float damage) override { return ReceiveDamage(damage, DamageArgs::Default); }
    DamageResult ReceiveDamage(float damage, const DamageArgs&) override {
        taken += damage;
        return DamageResult::Normal;
    }
};

class BenchCharacter final : public Character {
public:
    // Every body point is the object's own transform, so no skeleton is needed.
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// A motor that only keeps the pushes it is given.
class BenchMotor final : public SceneBehaviour, public IMotorCC {
public:
    // The sum of all pushes since the start. Nothing moves the object by it, so a character stays
    // where it was placed however often it is pushed.
    engine::Vector3 pushed{0.0f};
    // From here on the motor answers with fixed values: standing on level ground, at rest, 2 high
    // and 0.5 in radius. SetHeight is accepted but changes nothing, so Height and DefaultHeight
    // always agree.
    bool IsGrounded() const override { return true; }
    float LastGroundedChangeTime() const override { return 0.0f; }
    float Gravity() const override { return 21.0f; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 SimulatedVelocity() const override { return {}; }
    engine::Vector3 GroundNormal() const override { return {0.0f, 1.0f, 0.0f}; }
    float TurnSpeed() const override { return 0.0f; }
    float GroundSurfaceAngle() const override { return 0.0f; }
    engine::CollisionFlags CollisionFlags() const override { return engine::CollisionFlags::Below; }
    uint32_t CollisionMask() const override { return 0xFFFFFFFFu; }
    float DefaultHeight() const override { return 2.0f; }
    float SlopeLimit() const override { return 45.0f; }
    float Height() const override { return 2.0f; }
    void SetHeight(float) override {}
    float Radius() const override { return 0.5f; }
    bool CanSetHeight(float) const override { return true; }
    void ResetMotor() override {}
    float GetSlopeSpeedMultiplier() const override { return 1.0f; }
    void Teleport(const engine::Vector3&, const engine::Quaternion&, bool) override {}
    // The force mode is ignored, so an impulse and a steady force of the same size add the same
    // amount.
    void AddForce(const engine::Vector3& force, engine::ForceMode, bool) override { pushed += force; }
    void SetMotionInput(MotionInputCallback) override {}
};

// Places point i on a flat spiral around the origin. The square root keeps the number of points
// per area even; without it they would crowd at the centre. The scale is fixed at 100 points: with
// a radius of 6, point 0 lies about 0.42 out and point 99 about 5.99, while an index of 100 or
// more falls outside the radius.
glm::vec3 Around(int i, float radius) {
    const float angle = static_cast<float>(i) * 2.399963f;  // the golden angle, for an even spread
    const float r = radius * std::sqrt((static_cast<float>(i) + 0.5f) / 100.0f);
    return {r * std::cos(angle), 0.0f, r * std::sin(angle)};
}

// One detonation among N things in range: a third loose bodies, a third receivers, a third characters
// with a motor and health.
void BM_ExplosionDetonate(benchmark::State& state) {
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("thing" + std::to_string(i));
        object->SetActive(false);
        object->GetTransform().SetPosition(Around(i, 6.0f));
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        // With 100 things the split is 34 bodies, 33 receivers and 33 characters, as index 99
        // falls to the first case again.
        switch (i % 3) {
            // Without gravity the body stays at its height during the frames that run before the
            // loop.
            case 0: object->AddComponent<engine::Rigidbody>()->SetUseGravity(false); break;
            case 1: object->AddComponent<BenchReceiver>(); break;
            default:
                object->SetLayer(13);
                object->AddComponent<BenchCharacter>();
                object->AddComponent<HealthManager>();
                object->AddComponent<BenchMotor>();
                object->AddComponent<BenchReceiver>();
        }
        object->SetActive(true);
    }
    auto* blast = engine::SceneObject::Create("blast")->AddComponent<Explosion>();
    runtime.RunFrames(2, 1.0f / 60.0f);
    // No frame runs between detonations, so the physics does not step and the bodies are not
    // carried off by the blasts.
    for (auto _ : state) blast->Detonate();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ExplosionDetonate)->Arg(100)->Unit(benchmark::kMicrosecond);

// One tick of a burning fire over N receivers inside it.
void BM_FireTick(benchmark::State& state) {
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("crate" + std::to_string(i));
        // Fifty crates use only the inner half of the spiral's area: the last is about 1.06 out
        // and, raised by 0.5, some 1.17 from the centre, well within the fire's radius of 2.
        object->GetTransform().SetPosition(Around(i, 1.5f) + glm::vec3(0.0f, 0.5f, 0.0f));
        object->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.2f));
        // Kinematic bodies neither fall nor push each other apart, so the crates stay inside the
        // fire for the whole run.
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        object->AddComponent<BenchReceiver>();
    }
    engine::SceneObject* object = engine::SceneObject::Create("fire");
    object->SetActive(false);
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(2.0f);
    sphere->SetIsTrigger(true);
    auto* fire = object->AddComponent<Fire>();
    // Long enough that the fire cannot burn out while it is being measured.
    fire->SetDuration(1e9f);
    fire->SetTimePerTick(0.0f);  // a tick every frame
    object->SetActive(true);
    runtime.RunFrames(2, 1.0f / 60.0f);
    fire->Detonate();
    // Lets physics steps pass after the fire is lit, so that its trigger can find the crates
    // before they are counted.
    runtime.RunFrames(3, 1.0f / 60.0f);
    // Frames of a tenth of a millisecond: the game time moves on, so the fire ticks every frame, and
    // the physics step comes only once in two hundred of them.
    if (fire->DamageReceivers().size() != static_cast<size_t>(count)) state.SkipWithError("not every crate is inside");
    for (auto _ : state) runtime.Tick(1e-4f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FireTick)->Arg(50)->Unit(benchmark::kMicrosecond);

// One game minute of a lit campfire with N stacks of raw food cooking.
void BM_CookingMinute(benchmark::State& state) {
    engine::Runtime runtime;
    auto property = engine::DataAsset::CreateInstance<ItemPropertyDefinition>();
    // The same id, 900, must appear in the food's properties and in the station's cooked amount
    // property below, as it is what ties the three together.
    property->SetId(900);
    property->SetName("BenchCooked");
    engine::Resources::AddManual("ItemProperties/BenchCooked", std::move(property));
    // Food that never finishes within the run, so every minute cooks every slot.
    auto cook = engine::DataAsset::CreateInstance<CookData>();
    engine::ReadContext context;
    cook->ReadFields({{"_cookTime", 1000000000}}, context);
    auto raw = engine::DataAsset::CreateInstance<ItemDefinition>();
    raw->SetId(901);
    raw->SetName("BenchRaw");
    // Full stacks of 2, one to a slot.
    raw->SetStackSize(2);
    raw->ReadFields({{"_properties", {{{"_itemPropertyId", 900}, {"_valueRange", {0, 0}}}}}}, context);
    raw->SetData({engine::Ref<ItemData>(cook.get())});
    // Taken before the move below, which hands the definition to Resources and leaves raw null;
    // the stacks are made from this pointer.
    ItemDefinition* kind = raw.get();
    engine::Resources::AddManual("Items/BenchRaw", std::move(raw));

    // A clock that stands still: the loop raises its minute itself.
    engine::SceneObject* clockObject = engine::SceneObject::Create("clock");
    clockObject->SetActive(false);
    auto* clock = clockObject->AddComponent<TimeManager>();
    clock->SetDayTimeIncrementPerSecond(0.0f);
    clockObject->SetActive(true);
    const int spots = static_cast<int>(state.range(0));
    auto* station = engine::SceneObject::Create("campfire")->AddComponent<CookingStation>();
    station->SetCookingSpots(spots);
    station->SetCookedAmountProperty(900);
    runtime.RunFrames(2, 1.0f / 60.0f);
    IItemContainer& pan = *station->GetContainers()[0];
    for (int i = 0; i < spots; ++i) pan.AddItem(std::make_shared<Item>(kind, 2));
    station->StartCooking();
    station->AddFuel(500);
    int cooking = 0;
    for (const auto& slot : station->CookingSlots()) cooking += slot.CanCook();
    // A slot that cannot cook would make the minute look cheaper than it is. No return is needed
    // after the error: once a run is skipped, the timed loop gets no iterations.
    if (cooking != spots || !station->IsCookingActive()) state.SkipWithError("the campfire is not cooking");
    int minute = clock->TotalMinutes();
    // The count carries on from the clock's own total, so each raise announces a new minute. The
    // clock itself is not advanced.
    for (auto _ : state) clock->MinuteChanged.Raise(++minute, 1);
    state.SetItemsProcessed(state.iterations() * spots);
}
BENCHMARK(BM_CookingMinute)->Arg(3);

// One frame of N lights pulsing and flickering.
void BM_LightEffectUpdate(benchmark::State& state) {
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    LightEffect::PulseSettings pulse;
    pulse.Enabled = true;
    // Looping keeps the pulse alive for any number of iterations. At 1e-4 s a tick, one pulse of 1
    // s spans 10,000 timed frames, so the samples cover its whole curve.
    pulse.Mode = LightEffect::PlayMode::Loop;
    pulse.Duration = 1.0f;
    pulse.IntensityAmplitude = 0.5f;
    pulse.RangeAmplitude = 0.25f;
    pulse.ColorWeight = 0.5f;
    LightEffect::NoiseSettings noise;
    noise.Enabled = true;
    noise.Intensity = 0.3f;
    noise.Speed = 2.0f;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("lamp" + std::to_string(i));
        auto* effect = object->AddComponent<LightEffect>();
        // The effect is given its light, pulse and noise before Play, so it starts with all of
        // them in place.
        effect->SetLight(object->AddComponent<engine::Light>());
        effect->SetPulse(pulse);
        effect->SetNoise(noise);
        effect->Play(false);
    }
    runtime.RunFrames(2, 1.0f / 60.0f);
    // Frames short enough that the physics step is left out nearly always.
    for (auto _ : state) runtime.Tick(1e-4f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LightEffectUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
