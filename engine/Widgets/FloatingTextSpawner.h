#pragma once

#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"

namespace engine {

class Text;

// Shows short texts ("+5 wood") at its object: each Spawn puts a small world-space canvas with the
// text at the object's position plus the offset, which rises, fades out and is gone after its
// lifetime. A popup faces the main camera when there is one. Disabling the spawner removes its popups.
class FloatingTextSpawner : public Behaviour {
    CAMPER_FIELDS(FloatingTextSpawner, Behaviour, _offset, _lifetime, _riseSpeed, _fontSize, _color,
                  _metresPerUnit)
public:
    void Spawn(const std::string& text);

    // Popups shown so far, the text of the last one, and how many are still up.
    int SpawnedCount() const { return _spawned; }
    const std::string& LastText() const { return _lastText; }
    size_t LiveCount() const { return _live.size(); }

    Vector3 Offset() const { return _offset; }
    void SetOffset(const Vector3& offset) { _offset = offset; }
    float Lifetime() const { return _lifetime; }
    // Seconds; values that are not positive and finite are taken as the smallest, 0.1.
    void SetLifetime(float seconds);

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Popup {
        Ref<SceneObject> object;
        Ref<Text> text;
        Vector3 start{0.0f};
        float age = 0.0f;
    };

    // metres from the object's origin to where a popup appears; 2 m puts it above a person's head
    Vector3 _offset{0.0f, 2.0f, 0.0f};
    // seconds a popup stays, fading all the while; 1.5 reads a short word without lingering
    float _lifetime = 1.5f;
    // m/s a popup rises; 0.6 clears the head in its lifetime
    float _riseSpeed = 0.6f;
    // canvas units of the text; 32 renders crisply at the scale below
    int _fontSize = 32;
    // the text's colour at the start; white reads on most skies
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    // metres per canvas unit; 0.01 makes 32-unit text about a third of a metre tall
    float _metresPerUnit = 0.01f;

    std::vector<Popup> _live;
    int _spawned = 0;
    std::string _lastText;
};

}  // namespace engine
