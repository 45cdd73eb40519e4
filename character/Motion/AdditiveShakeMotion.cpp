/*
 * Plays shakes borrowed from a pool that all shake motions of the runtime share. AddShakeTo moves
 * a shake from the free list to one side's list, and UpdateMotion sums each list into that side's
 * spring target. Ended shakes go back to the free list during the summing, and ReturnShakes gives
 * back the rest on disable or destroy. Each shake must be in one list at a time, or two requests
 * would write to the same one.
 */
#include "character/Motion/AdditiveShakeMotion.h"

#include <array>
#include <cmath>

#include "character/Motion/AdditiveTargets.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Math/Random.h"

CAMPER_REGISTER_TYPE(AdditiveShakeMotion)

namespace {

// The runtime's shakes: made with it and gone with it, so no shake outlives the motions that played it.
struct ShakePool {
    std::array<AdditiveShakeMotion::Shake, AdditiveShakeMotion::POOL_SIZE> shakes;
    // Points into the array above, so a copied pool would still refer to the shakes of the first.
    std::vector<AdditiveShakeMotion::Shake*> free;

    ShakePool() {
        free.reserve(shakes.size());
        for (auto& shake : shakes) free.push_back(&shake);
    }
};

// Falls from 1 at time 0 to 0 at time 1 and is built once, on first use.
const engine::AnimationCurve& DecayCurve() {
    static const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    return curve;
}

}  // namespace

bool AdditiveShakeMotion::Shake::Init(const ShakeSettings3D& settings, float amplitude) {
    // The sign is drawn separately for each axis, so repeated shakes with the same settings can
    // start in different directions.
    auto withSign = [amplitude] { return engine::Random::Range(0, 100) > 50 ? amplitude : -amplitude; };
    const float x = withSign() * settings.XAmplitude;
    const float y = withSign() * settings.YAmplitude;
    const float z = withSign() * settings.ZAmplitude;
    if (!IsUsableAdditiveTarget(glm::vec3(x, y, z))) return false;
    _xAmplitude = x;
    _yAmplitude = y;
    _zAmplitude = z;
    _duration = settings.Duration;
    _speed = settings.Speed;
    _endTime = engine::Time::FixedTime() + settings.Duration;
    return true;
}

bool AdditiveShakeMotion::Shake::IsDone() const {
    return engine::Time::GameTime() > _endTime;
}

// The phase counts down to zero. With duration 0.5 and speed 20 the angle starts at 10 with full
// strength, is 5 at half time and 0 at the end, where the decay is 0 too. The y axis uses the
// cosine and so runs a quarter cycle apart from x and z. The division relies on AddShakeTo
// refusing durations under 0.01.
glm::vec3 AdditiveShakeMotion::Shake::Evaluate() const {
    const float remaining = _endTime - engine::Time::FixedTime();
    const float decay = DecayCurve().Evaluate(1.0f - remaining / _duration);
    const float angle = remaining * _speed;
    const float s = std::sin(angle);
    return glm::vec3(decay * s * _xAmplitude, decay * std::cos(angle) * _yAmplitude, decay * s * _zAmplitude);
}

void AdditiveShakeMotion::AddShake(const ShakeData& shake, SpringType springType) {
    if (!shake.IsPlayable()) return;
    const ShakeMotionData& data = *shake.Shake;
    AddPositionShake(data.PositionShake(), shake.Multiplier, springType);
    AddRotationShake(data.RotationShake(), shake.Multiplier, springType);
}

void AdditiveShakeMotion::AddPositionShake(const ShakeSettings3D& settings, float multiplier,
                                           SpringType springType) {
    // A multiplier of 2 scales the amplitudes by 0.06 here and by 6 for rotation. The target is
    // set at once instead of waiting for the next UpdateMotion.
    if (AddShakeTo(_positionShakes, PositionSpring, _positionSpringMode, _slowPositionSpring,
                   _fastPositionSpring, settings, multiplier * POSITION_FORCE_MOD, springType))
        SetTargetPosition(Evaluate(_positionShakes));
}

void AdditiveShakeMotion::AddRotationShake(const ShakeSettings3D& settings, float multiplier,
                                           SpringType springType) {
    if (AddShakeTo(_rotationShakes, RotationSpring, _rotationSpringMode, _slowRotationSpring,
                   _fastRotationSpring, settings, multiplier * ROTATION_FORCE_MOD, springType))
        SetTargetRotation(Evaluate(_rotationShakes));
}

// The duration test is a negated comparison, so a duration that is not a number is refused as
// well.
bool AdditiveShakeMotion::AddShakeTo(std::vector<Shake*>& shakes, Spring3D& spring, SpringType& mode,
                                     const SpringSettings& slow, const SpringSettings& fast,
                                     const ShakeSettings3D& settings, float amplitude,
                                     SpringType springType) {
    // A disabled motion is never evaluated: a shake handed to it would keep its pool slot.
    if (!(settings.Duration >= 0.01f) || !IsActiveAndEnabled()) return false;
    ShakePool& pool = engine::Service<ShakePool>();
    if (pool.free.empty()) return false;
    Shake* shake = pool.free.back();
    // The shake leaves the free list only after Init accepts it, so a refused request costs no
    // slot.
    if (!shake->Init(settings, amplitude)) return false;
    pool.free.pop_back();
    SwitchSpringMode(spring, mode, springType, slow, fast);
    shakes.push_back(shake);
    // The list's address tells which side was asked. The shake is already listed, so a handler
    // finds it counted in PlayingShakes.
    ShakeAdded.Raise(&shakes == &_rotationShakes, settings, amplitude);
    return true;
}

glm::vec3 AdditiveShakeMotion::Evaluate(std::vector<Shake*>& shakes) {
    glm::vec3 sum(0);
    // The index stays put after an erase, because the next shake has moved into that place.
    for (size_t i = 0; i < shakes.size();) {
        Shake* shake = shakes[i];
        sum += shake->Evaluate();
        if (shake->IsDone()) {
            shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(i));
            engine::Service<ShakePool>().free.push_back(shake);
        } else {
            ++i;
        }
    }
    return sum;
}

void AdditiveShakeMotion::UpdateMotion(float) {
    // Shakes still listed are evaluated even with both springs at rest (a side without amplitude, or
    // shakes of one moment whose drawn signs cancel out), so each ends and goes back to the pool on time.
    if (PositionSpring.IsIdle() && RotationSpring.IsIdle() && PlayingShakes() == 0) return;
    SetTargetPosition(Evaluate(_positionShakes));
    SetTargetRotation(Evaluate(_rotationShakes));
}

// Before the pool exists nothing is lent out, so the full size is reported.
int AdditiveShakeMotion::FreeShakes() {
    const ShakePool* pool = engine::FindService<ShakePool>();
    return pool ? static_cast<int>(pool->free.size()) : POOL_SIZE;
}

// Clearing the lists makes a second call, such as destroy after disable, return early, so no shake
// is handed back twice. Without a pool the pointers are just forgotten.
void AdditiveShakeMotion::ReturnShakes() {
    if (PlayingShakes() == 0) return;
    if (ShakePool* pool = engine::FindService<ShakePool>()) {
        for (Shake* shake : _positionShakes) pool->free.push_back(shake);
        for (Shake* shake : _rotationShakes) pool->free.push_back(shake);
    }
    _positionShakes.clear();
    _rotationShakes.clear();
    // A disabled motion gets no further evaluation, so the last shake's target has to be cleared
    // here.
    PositionSpring.SetTargetValue(glm::vec3(0));
    RotationSpring.SetTargetValue(glm::vec3(0));
}

void AdditiveShakeMotion::OnDisable() {
    MotionBehaviour::OnDisable();
    ReturnShakes();
}

void AdditiveShakeMotion::OnDestroy() {
    ReturnShakes();
    MotionBehaviour::OnDestroy();
}

CAMPER_DEFINE_FIELDS(AdditiveShakeMotion)
