#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/RenderTexture.h"

namespace engine {

// A view into the scene. Rendering reads these values; the null back end only keeps them.
class Camera final : public Behaviour {
    CAMPER_FIELDS(Camera, Behaviour, _fieldOfView, _near, _far, _cullingMask, _depth,
                  _backgroundColor, _targetTexture)

public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    // Bit n set: layer n is drawn.
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    // False for a layer past 31, which no mask can hold.
    bool DrawsLayer(uint32_t layer) const { return layer < 32 && (_cullingMask & (1u << layer)); }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // What shows where nothing is drawn: the sky.
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    // Where the camera draws: into this texture, at its size and aspect and before the cameras that
    // draw to the screen, or to the screen when there is none (or it was destroyed).
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }

    // World to view space: the camera's position and rotation, its scale ignored. The view looks down +Z.
    glm::mat4 ViewMatrix() const;
    // View to clip space for a target of this width-to-height ratio (OpenGL's depth range).
    glm::mat4 ProjectionMatrix(float aspect) const;

    // The first enabled camera, in the order they were enabled, whose object is tagged "MainCamera".
    static Camera* Main();
    static const std::vector<Camera*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Vertical, in degrees; 60 suits a first-person view on a phone.
    float _fieldOfView = 60.0f;
    // Clip planes in metres.
    float _near = 0.3f;
    float _far = 1000.0f;
    // Every layer is drawn unless the designer says otherwise.
    uint32_t _cullingMask = 0xFFFFFFFFu;
    // Cameras with a higher depth draw later, on top.
    float _depth = 0.0f;
    // A clear daytime blue.
    Color _backgroundColor{0.47f, 0.67f, 0.9f, 1.0f};
    // Made at run time, so content leaves it empty: the screen.
    Ref<RenderTexture> _targetTexture;
};

}  // namespace engine
