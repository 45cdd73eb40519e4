/*
 * Stores animator parameters and the state last played, each identified by a name hash. Every
 * setter goes through Set, which creates or retypes the parameter, and the getters go through
 * Find, which creates nothing. Each getter reads its own value slot without checking the
 * parameter's current type.
 */
#include "engine/Animation/Animator.h"

#include <algorithm>
#include <array>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(Animator)

namespace {
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Takes the index one bit at a time from the low end; each 1 shifted out mixes in the
        // CRC-32 polynomial, bit-reversed to suit that direction. Index 1 ends as 0x77073096.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
}  // namespace

int32_t Animator::StringToHash(std::string_view name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : name) crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    // Hashes with the top bit set come out negative: "123456789" gives 0xCBF43926, which is
    // -873187034 here. Changing any step would break hashes already saved.
    return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

Animator::Parameter& Animator::Set(int32_t hash, ParameterType type) {
    // Inserts a default parameter when the hash is new. Retyping leaves the other slots alone:
    // after SetFloat 2.5 and then SetBool true on one hash, the type is Bool and GetFloat still
    // gives 2.5.
    Parameter& p = _parameters[hash];
    p.type = type;
    return p;
}

const Animator::Parameter* Animator::Find(int32_t hash) const {
    auto it = _parameters.find(hash);
    return it == _parameters.end() ? nullptr : &it->second;
}

void Animator::SetFloat(int32_t hash, float value) { Set(hash, ParameterType::Float).floatValue = value; }
void Animator::SetInteger(int32_t hash, int value) { Set(hash, ParameterType::Int).intValue = value; }
void Animator::SetBool(int32_t hash, bool value) { Set(hash, ParameterType::Bool).boolValue = value; }
void Animator::SetTrigger(int32_t hash) { Set(hash, ParameterType::Trigger).boolValue = true; }
// Triggers share the bool slot. Resetting one that was never set still creates it, so HasParameter
// then answers true.
void Animator::ResetTrigger(int32_t hash) { Set(hash, ParameterType::Trigger).boolValue = false; }

float Animator::GetFloat(int32_t hash) const {
    const Parameter* p = Find(hash);
    return p ? p->floatValue : 0.0f;
}
int Animator::GetInteger(int32_t hash) const {
    const Parameter* p = Find(hash);
    return p ? p->intValue : 0;
}
bool Animator::GetBool(int32_t hash) const {
    const Parameter* p = Find(hash);
    return p ? p->boolValue : false;
}

bool Animator::TryGetParameterType(int32_t hash, ParameterType& type) const {
    const Parameter* p = Find(hash);
    if (!p) return false;
    type = p->type;
    return true;
}

void Animator::Play(int32_t stateHash, float normalizedTime) {
    _stateHash = stateHash;
    // A start outside the range is pulled to its nearest end, so 1.5 is kept as 1.
    _stateTime = std::clamp(normalizedTime, 0.0f, 1.0f);
    ++_playCount;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Animator)
