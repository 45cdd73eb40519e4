/*
 * Draws a frame with OpenGL: cameras into an off-screen scene or their own render textures, then
 * post-processing from the scene into a second target, then the interface and text overlay on top,
 * and last a copy to the window. Render drives these steps, and their order matters because each
 * reads what an earlier one wrote. Meshes, images, glyph atlases and render textures are uploaded
 * on first use and cached by address, with an id or handle beside each to notice when an address
 * now belongs to another object. All of it needs the same OpenGL context current, destruction
 * included.
 */
#include "engine/Rendering/GL/GLRenderBackend.h"
#include "engine/Rendering/ReflectionProbe.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Content/ImageAsset.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Window.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderPipeline.h"
#include "engine/Rendering/GL/GLProgram.h"
#include "engine/Rendering/GL/GLQuadBatch.h"
#include "engine/Rendering/GL/GLUiBatch.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Mesh.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "engine/Rendering/RenderSettings.h"
#include "engine/Rendering/TextOverlay.h"
#include "engine/Rendering/UiDrawQueue.h"
#include "engine/Services/DeviceInfo.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Dedicated video memory in MB where the driver tells it (NVIDIA's and AMD's extensions); 0 otherwise.
int DriverGraphicsMemory() {
    // The extension is checked first because asking for a value the driver does not know raises a
    // GL error and leaves the variable as it was. The answer is in kilobytes, so 8388608 becomes
    // 8192 MB.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
        return kilobytes / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // Free memory of the texture pool, the nearest these drivers come to a size.
        GLint info[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, info);
        return info[0] / 1024;
    }
    return 0;
}

// 4 directional and 8 local lights make 12. SceneSource writes this number into the shaders and
// DrawCamera sizes its arrays by it, so both sides change together.
constexpr int MAX_LIGHTS = static_cast<int>(DrawList::MAX_DIRECTIONAL_LIGHTS + DrawList::MAX_LOCAL_LIGHTS);
// A glyph atlas no interface drew for this many frames gives its texture back.
constexpr uint64_t COVERAGE_KEPT_FRAMES = 600;

// Has no #version line of its own, because SceneSource has to put that first. The locations 0, 1
// and 2 are those Upload binds to position, normal and uv.
const char* const SCENE_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    // Images are uploaded top row first; mesh UVs start at the bottom.
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    gl_Position = u_viewProjection * world;
}
)";

// Standard: main colour x texture, lit by the hemisphere ambient, directional, point and spot lights
// (Lambert plus a Blinn-Phong highlight whose size and strength follow _Glossiness), plus emission, then
// fog. Unlit: main colour x texture, then fog.
const char* const SCENE_FRAGMENT = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_emission;
uniform float u_glossiness;
uniform vec3 u_eye;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform int u_lightCount;
// xyz: direction the light travels (w = 0) or position (w = 1).
uniform vec4 u_lightPosition[MAX_LIGHTS];
// rgb: colour x intensity; a: range.
uniform vec4 u_lightColor[MAX_LIGHTS];
// xyz: spot direction; w: cosine of half the cone, or -2 for a light that is no spot.
uniform vec4 u_lightSpot[MAX_LIGHTS];
// 0 off, 1 linear, 2 exponential, 3 exponential squared.
uniform int u_fogMode;
uniform vec3 u_fogColor;
// start, end, density
uniform vec3 u_fogParams;
out vec4 o_color;

float FogFactor(float distance) {
    float clearShare = 1.0;
    if (u_fogMode == 0) return 0.0;
    if (u_fogMode == 1) {
        if (u_fogParams.y <= u_fogParams.x) return distance >= u_fogParams.y ? 1.0 : 0.0;
        clearShare = (u_fogParams.y - distance) / (u_fogParams.y - u_fogParams.x);
    } else if (u_fogMode == 2) {
        clearShare = exp(-u_fogParams.z * distance);
    } else {
        float d = u_fogParams.z * distance;
        clearShare = exp(-d * d);
    }
    return 1.0 - clamp(clearShare, 0.0, 1.0);
}

void main() {
    vec4 albedo = u_color * texture(u_mainTex, v_uv);
    vec3 color = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_eye - v_world);
    if (dot(n, toEye) < 0.0) n = -n;
    float up = n.y;
    vec3 ambient = up >= 0.0 ? mix(u_ambientEquator, u_ambientSky, up) : mix(u_ambientEquator, u_ambientGround, -up);
    vec3 diffuse = ambient;
    vec3 specular = vec3(0.0);
    float shininess = mix(4.0, 256.0, clamp(u_glossiness, 0.0, 1.0));
    for (int i = 0; i < u_lightCount; ++i) {
        vec3 l;
        float attenuation = 1.0;
        if (u_lightPosition[i].w == 0.0) {
            l = -normalize(u_lightPosition[i].xyz);
        } else {
            vec3 offset = u_lightPosition[i].xyz - v_world;
            float distance = length(offset);
            l = offset / max(distance, 1e-4);
            float reach = clamp(1.0 - pow(distance / max(u_lightColor[i].a, 1e-4), 2.0), 0.0, 1.0);
            attenuation = reach * reach;
            if (u_lightSpot[i].w > -1.5) {
                float cosAngle = dot(-l, normalize(u_lightSpot[i].xyz));
                attenuation *= smoothstep(u_lightSpot[i].w, mix(u_lightSpot[i].w, 1.0, 0.2), cosAngle);
            }
        }
        float lambert = max(dot(n, l), 0.0);
        vec3 light = u_lightColor[i].rgb * attenuation;
        diffuse += light * lambert;
        if (lambert > 0.0)
            specular += light * pow(max(dot(n, normalize(l + toEye)), 0.0), shininess) * u_glossiness;
    }
    color = albedo.rgb * diffuse + specular + u_emission;
#endif
    color = mix(color, u_fogColor, FogFactor(length(v_world - u_eye)));
    o_color = vec4(color, albedo.a);
}
)";

// The corners come from the vertex number alone: 0, 1 and 2 give (0, 0), (2, 0) and (0, 2), which
// become (-1, -1), (3, -1) and (-1, 3) in clip space. The part of that triangle inside the screen
// covers it exactly, with v_uv running from 0 to 1.
const char* const POST_VERTEX = R"(#version 330 core
out vec2 v_uv;
void main() {
    // One triangle covering the screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Exposure counts in stops, so 1 doubles the light and -1 halves it. The vignette starts at a
// quarter of the way to the corner: with strength 0.5 a corner keeps half its brightness, and the
// middle is unchanged. The output is opaque whatever alpha the scene holds.
const char* const POST_FRAGMENT = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform float u_exposure;
uniform vec3 u_colorFilter;
uniform float u_vignette;
out vec4 o_color;
void main() {
    vec3 color = texture(u_scene, v_uv).rgb * exp2(u_exposure) * u_colorFilter;
    // 0 in the middle, 1 in the corners.
    float edge = length(v_uv - 0.5) * 1.41421356;
    color *= 1.0 - clamp(u_vignette, 0.0, 1.0) * smoothstep(0.25, 1.0, edge);
    o_color = vec4(color, 1.0);
}
)";

// GLSL wants #version before anything else, so the defines are put between it and the body. With
// LIT defined the fragment body keeps its lighting block; without it only colour, texture and fog
// remain.
std::string SceneSource(const char* body, bool lit) {
    return fmt::format("#version 330 core\n#define MAX_LIGHTS {}\n{}{}", MAX_LIGHTS,
                       lit ? "#define LIT\n" : "", body);
}

void SetColor3(int location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// The global volumes' simple effects, blended by weight: exposure adds, the colour filter and the
// vignette move from neutral towards each volume's values.
struct PostEffects {
    // These values are neutral: exp2(0) is 1, white multiplies to no change and a vignette of 0
    // darkens nothing, so with no volumes the post pass is a plain copy.
    float exposure = 0.0f;
    Color filter = Color::White;
    float vignette = 0.0f;
};

PostEffects GatherPostEffects() {
    PostEffects out;
    for (const PostProcessVolume* volume : PostProcessVolume::AllEnabled()) {
        if (!volume->isGlobal || !volume->profile) continue;
        // Clamped once here, so a weight outside 0 to 1 cannot push an effect past the volume's
        // own value. At weight 0.5 an exposure of 2 adds 1.
        const float weight = std::clamp(volume->weight, 0.0f, 1.0f);
        if (const auto* grading = volume->profile->TryGet<ColorGrading>(); grading && grading->active) {
            if (grading->postExposure.overrideState) out.exposure += grading->postExposure.value * weight;
            // Filters multiply, so each volume tints what the ones before it left. A green of 0.5
            // at weight 0.5 becomes 0.75 before it is multiplied in.
            if (grading->colorFilter.overrideState)
                out.filter =
                    out.filter * Color::LerpUnclamped(Color::White, grading->colorFilter.value, weight);
        }
        // The strongest vignette wins instead of the sum, so overlapping volumes do not darken the
        // edges twice.
        if (const auto* vignette = volume->profile->TryGet<Vignette>();
            vignette && vignette->active && vignette->intensity.overrideState)
            out.vignette = std::max(out.vignette, vignette->intensity.value * weight);
    }
    return out;
}

}  // namespace

// Uniform locations, looked up once per linked program so that drawing does no lookups by name.
// The unlit program lacks the lighting uniforms and gets -1 for them, which OpenGL ignores; that
// lets DrawCamera and DrawItems set both programs with the same code.
struct GLRenderBackend::SceneUniforms {
    explicit SceneUniforms(const GLProgram& p)
        : model(p.Uniform("u_model")),
          normalMatrix(p.Uniform("u_normalMatrix")),
          viewProjection(p.Uniform("u_viewProjection")),
          color(p.Uniform("u_color")),
          emission(p.Uniform("u_emission")),
          glossiness(p.Uniform("u_glossiness")),
          eye(p.Uniform("u_eye")),
          ambientSky(p.Uniform("u_ambientSky")),
          ambientEquator(p.Uniform("u_ambientEquator")),
          ambientGround(p.Uniform("u_ambientGround")),
          lightCount(p.Uniform("u_lightCount")),
          lightPosition(p.Uniform("u_lightPosition")),
          lightColor(p.Uniform("u_lightColor")),
          lightSpot(p.Uniform("u_lightSpot")),
          fogMode(p.Uniform("u_fogMode")),
          fogColor(p.Uniform("u_fogColor")),
          fogParams(p.Uniform("u_fogParams")) {}
    int model, normalMatrix, viewProjection, color, emission, glossiness, eye, ambientSky, ambientEquator,
        ambientGround, lightCount, lightPosition, lightColor, lightSpot, fogMode, fogColor, fogParams;
};

// The window is kept by reference and asked for its size each frame, so it must outlive this
// object. The programs are built before their uniform tables, which read the linked programs.
GLRenderBackend::GLRenderBackend(Window& window) : _window(window) {
    _standard = std::make_unique<GLProgram>("Standard", SceneSource(SCENE_VERTEX, true),
                                            SceneSource(SCENE_FRAGMENT, true));
    _unlit = std::make_unique<GLProgram>("Unlit", SceneSource(SCENE_VERTEX, false),
                                         SceneSource(SCENE_FRAGMENT, false));
    _post = std::make_unique<GLProgram>("PostProcess", POST_VERTEX, POST_FRAGMENT);
    _standardUniforms = std::make_unique<SceneUniforms>(*_standard);
    _unlitUniforms = std::make_unique<SceneUniforms>(*_unlit);
    _quads = std::make_unique<GLQuadBatch>();
    _ui = std::make_unique<GLUiBatch>();
    // The full-screen triangle reads no vertex data, but a core profile context refuses to draw
    // without a vertex array bound, so an empty one is kept for it.
    glGenVertexArrays(1, &_fullScreenVao);
    _driverGraphicsMemory = DriverGraphicsMemory();
    ReportGraphicsMemory();

    std::string error;
    if (!_font.Load(FontAtlas::DEFAULT_FONT, error))
        Log::Error(
            fmt::format("The font '{}' {}: the overlay draws no text", FontAtlas::DEFAULT_FONT, error));
    // The targets exist from here on, so CaptureFrame has something to read even before the first
    // Render. A side of 0 is raised to 1, since a zero-sized attachment makes a framebuffer
    // incomplete.
    EnsureTargets(std::max(1, _window.DrawableWidth()), std::max(1, _window.DrawableHeight()));
}

// Frees the raw GL names held in the caches; the programs delete theirs afterwards, when the
// members are destroyed.
GLRenderBackend::~GLRenderBackend() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (auto& [image, gpu] : _textures) glDeleteTextures(1, &gpu.texture);
    for (auto& [atlas, gpu] : _coverage) glDeleteTextures(1, &gpu.texture);
    for (auto& [texture, target] : _textureTargets) ReleaseTarget(target.target);
    glDeleteVertexArrays(1, &_fullScreenVao);
    ReleaseTargets();
}

// Resetting the target to zeros makes a second call do nothing, and a framebuffer of 0 is how
// EnsureTargets and TargetFor recognise a target that still has to be made.
void GLRenderBackend::ReleaseTarget(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

// Replaces whatever the target held, so it serves for resizing too. It ends with the window's
// framebuffer bound, so a pass has to have its targets made before it binds one.
void GLRenderBackend::MakeTarget(Target& target, int width, int height, bool withDepth) {
    ReleaseTarget(target);
    target.width = width;
    target.height = height;
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error(fmt::format("The {}x{} off-screen target is incomplete", width, height));
    // Nothing drawn yet: clear, so a texture shown before any camera drew into it shows nothing.
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderBackend::ReleaseTargets() {
    ReleaseTarget(_scene);
    ReleaseTarget(_frame);
}

// Rebuilds only when the size changes, which discards the old pictures. The frame target has no
// depth buffer, because only the full-screen pass and flat drawing go into it.
void GLRenderBackend::EnsureTargets(int width, int height) {
    if (width == _width && height == _height && _scene.framebuffer) return;
    _width = width;
    _height = height;
    MakeTarget(_scene, width, height, true);
    MakeTarget(_frame, width, height, false);
}

void GLRenderBackend::ReleaseUnused() {
    for (auto it = _textureTargets.begin(); it != _textureTargets.end();) {
        // The map is keyed by bare address, so the handle stored beside it tells whether the
        // texture still exists. Erasing hands back the next iterator, which is why the loop header
        // does not advance.
        if (it->second.texture) {
            ++it;
            continue;
        }
        ReleaseTarget(it->second.target);
        it = _textureTargets.erase(it);
    }
    for (auto it = _coverage.begin(); it != _coverage.end();) {
        // An atlas last used in frame 100 is kept through frame 700 and released in frame 701.
        // Adding on the left, instead of subtracting from the frame number, avoids unsigned
        // wrap-around in the first 600 frames.
        if (it->second.usedFrame + COVERAGE_KEPT_FRAMES >= _frameNumber) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = _coverage.erase(it);
    }
}

// Finds or makes the GL target behind a render texture. A handle that does not lead back to this
// texture means the address was reused, and the target is rebuilt at the new texture's size.
// Zeroing clearedFrame makes the next camera clear the colour.
GLRenderBackend::TextureTarget& GLRenderBackend::TargetFor(const RenderTexture& texture) {
    TextureTarget& entry = _textureTargets[&texture];
    if (!entry.target.framebuffer || entry.texture.Get() != &texture) {
        entry.texture = &texture;
        entry.clearedFrame = 0;
        MakeTarget(entry.target, texture.Width(), texture.Height(), true);
    }
    return entry;
}

// Looks up only and does not create, because MakeTarget would unbind the framebuffer of the pass
// in progress. The texture being drawn into gives null, since sampling a bound colour attachment
// is undefined in OpenGL.
const GLRenderBackend::Target* GLRenderBackend::LiveTarget(const RenderTexture* texture,
                                                         const RenderTexture* into) const {
    if (!texture || texture == into) return nullptr;
    auto it = _textureTargets.find(texture);
    return it != _textureTargets.end() && it->second.texture.Get() == texture ? &it->second.target : nullptr;
}

void GLRenderBackend::ReportGraphicsMemory() const {
    // The device information belongs to a runtime, which the window front end makes after the renderer,
    // and a test may make several: each frame tells the current one.
    if (Runtime::TryCurrent()) DeviceInfo::SetGraphicsMemoryFromDriver(_driverGraphicsMemory);
}

void GLRenderBackend::Render(Runtime&) {
    ReportGraphicsMemory();
    // Advanced before the caches are touched, because usedFrame and clearedFrame are stamped with
    // this number and compared against it.
    ++_frameNumber;
    EnsureTargets(std::max(1, _window.DrawableWidth()), std::max(1, _window.DrawableHeight()));
    UiDrawQueue::Prepare();
    ReleaseUnused();
    // No reflections are drawn yet: a capture asked for is taken as done.
    ReflectionProbe::TakePendingRenders();

    // The insertion sort below moves a camera only past a strictly greater depth, which keeps ties
    // in order: depths 1, 0, 1 become 0, 1, 1 with the two 1s as they were.
    _cameras.clear();
    for (Camera* camera : Camera::AllEnabled()) _cameras.emplace_back(camera->Depth(), camera);
    // Lowest depth first; equal depths in the order the cameras were enabled.
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && _cameras[j - 1].first > _cameras[j].first; --j)
            std::swap(_cameras[j - 1], _cameras[j]);

    // Screen batches come first and world batches after them, and the index in this vector is the
    // slot used for drawing after Upload. With 3 screen and 2 world batches, slots 0 to 2 are the
    // screen's and 3 to 4 the world's.
    _uiBatches.assign(UiDrawQueue::ScreenSpace().begin(), UiDrawQueue::ScreenSpace().end());
    _screenBatches = _uiBatches.size();
    _uiBatches.insert(_uiBatches.end(), UiDrawQueue::WorldSpace().begin(), UiDrawQueue::WorldSpace().end());
    // Every render texture the interface shows exists before the first pass binds a target.
    for (const UiBatch* batch : _uiBatches)
        for (const UiDrawCommand& command : batch->commands)
            if (command.texture.kind == UiTextureKind::RenderTarget && command.texture.source &&
                command.texture.Alive())
                TargetFor(*static_cast<const RenderTexture*>(command.texture.source));
    _ui->Upload(_uiBatches);

    // Cameras with a render texture go before those of the screen, so the screen and the interface
    // show this frame's picture and not the last one.
    for (auto& [depth, camera] : _cameras) {
        const RenderTexture* texture = camera->TargetTexture();
        if (!texture) continue;
        TextureTarget& target = TargetFor(*texture);
        // Raised before DrawCamera builds its draw list, so changes a handler makes to the scene
        // count for this camera. The interface's geometry is already uploaded by then.
        RenderPipeline::BeginCameraRendering().Raise(*camera);
        DrawCamera(*camera, target.target, target.clearedFrame != _frameNumber, texture);
        RenderPipeline::EndCameraRendering().Raise(*camera);
        // A second camera on the same texture in this frame finds the stamp, clears only the depth
        // and so draws over the first one's picture.
        target.clearedFrame = _frameNumber;
    }
    // Plays the same part for the scene target, and is still true after the loop if no camera drew
    // to the screen.
    bool first = true;
    for (auto& [depth, camera] : _cameras) {
        if (camera->TargetTexture()) continue;
        RenderPipeline::BeginCameraRendering().Raise(*camera);
        DrawCamera(*camera, _scene, first, nullptr);
        RenderPipeline::EndCameraRendering().Raise(*camera);
        first = false;
    }
    // With no screen camera the scene target would still hold an older frame, so it is cleared to
    // black for the interface to sit on.
    if (first) {
        glBindFramebuffer(GL_FRAMEBUFFER, _scene.framebuffer);
        glViewport(0, 0, _width, _height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The interface and overlay are drawn after post-processing, straight into its result, so
    // exposure, filter and vignette leave them alone. The overlay's lines are cleared once drawn
    // and have to be added again for the next frame.
    PostProcess();
    DrawScreenUi();
    DrawOverlay();
    TextOverlay::Clear();

    // Both sides have the same size, so this copies pixel for pixel. The frame target keeps the
    // picture, which lets CaptureFrame read it later.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera's view: clear, per-camera uniforms, opaque items, world-space interface, then
// transparent items. `into` is the render texture behind the target, or null for the screen, and
// serves only to keep the interface from sampling it.
void GLRenderBackend::DrawCamera(const Camera& camera, const Target& target, bool clearColor,
                                 const RenderTexture* into) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    _drawList.Build(camera, aspect);
    const Color& sky = camera.BackgroundColor();
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(clearColor ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    // The clear made the target opaque; keeping its alpha lets a render texture show as drawn.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // Set anew for each camera, since post-processing and the overlay leave other state behind.
    // Both faces of a triangle are drawn, and the lit shader turns the normal towards the eye to
    // match.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Vector3 eye = camera.GetTransform().Position();
    // Three parallel arrays, one entry per light, laid out as the fragment shader reads them. A
    // red light of intensity 2 and range 10 gives the colour entry (2, 0, 0, 10).
    glm::vec4 positions[MAX_LIGHTS], colors[MAX_LIGHTS], spots[MAX_LIGHTS];
    const auto& lights = _drawList.Lights();
    const int lightCount = static_cast<int>(std::min<size_t>(lights.size(), MAX_LIGHTS));
    for (int i = 0; i < lightCount; ++i) {
        const Light& light = *lights[i];
        const Transform& t = light.GetTransform();
        const Color c = light.GetColor() * light.Intensity();
        const bool directional = light.Type() == LightType::Directional;
        positions[i] = directional ? glm::vec4(t.Forward(), 0.0f) : glm::vec4(t.Position(), 1.0f);
        colors[i] = glm::vec4(c.r, c.g, c.b, light.Range());
        // A 60 degree cone stores cos(30) = 0.866. The clamp to 179 degrees keeps the cosine above
        // 0, well clear of the -2 that marks other lights, which the shader tells apart at -1.5.
        spots[i] = light.Type() == LightType::Spot
                       ? glm::vec4(t.Forward(),
                                   std::cos(glm::radians(std::clamp(light.SpotAngle(), 0.0f, 179.0f) * 0.5f)))
                       : glm::vec4(0.0f, 0.0f, 1.0f, -2.0f);
    }
    const float intensity = RenderSettings::AmbientIntensity();
    // The mode is passed as its number, so the enum's values have to agree with the shader's 1, 2
    // and 3; 0 is kept for fog switched off.
    const int fogMode = RenderSettings::Fog() ? static_cast<int>(RenderSettings::FogMode()) : 0;
    // Uniform values belong to the program in use, so both programs are filled before any item is
    // drawn and DrawItems can switch between them freely.
    for (auto [program, u] : {std::pair{_standard.get(), _standardUniforms.get()},
                              std::pair{_unlit.get(), _unlitUniforms.get()}}) {
        if (!program->Valid()) continue;
        glUseProgram(program->Id());
        glUniformMatrix4fv(u->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3f(u->eye, eye.x, eye.y, eye.z);
        SetColor3(u->ambientSky, RenderSettings::AmbientSkyColor() * intensity);
        SetColor3(u->ambientEquator, RenderSettings::AmbientEquatorColor() * intensity);
        SetColor3(u->ambientGround, RenderSettings::AmbientGroundColor() * intensity);
        glUniform1i(u->lightCount, lightCount);
        if (lightCount > 0) {
            glUniform4fv(u->lightPosition, lightCount, &positions[0][0]);
            glUniform4fv(u->lightColor, lightCount, &colors[0][0]);
            glUniform4fv(u->lightSpot, lightCount, &spots[0][0]);
        }
        glUniform1i(u->fogMode, fogMode);
        SetColor3(u->fogColor, RenderSettings::FogColor());
        glUniform3f(u->fogParams, RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                    RenderSettings::FogDensity());
    }

    // Opaque items fill the depth buffer first, so the interface in the world is hidden behind
    // them. Transparent items come last and blend over both. Depth test and blending are set again
    // after the interface, which runs its own Begin and End in between.
    const size_t opaque = _drawList.OpaqueCount();
    DrawItems(0, opaque);
    DrawWorldUi(camera, viewProjection, into);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the depth of opaque ones but write none, so
    // overlapping ones do not cut each other out; their order comes from the draw list.
    glDepthMask(GL_FALSE);
    DrawItems(opaque, _drawList.Items().size());
    // Depth writes and the colour mask must be back on before the next clear, because glClear
    // obeys both: the next camera's depth or alpha would otherwise stay uncleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GLRenderBackend::DrawItems(size_t first, size_t last) {
    static const std::string emissionColor = "_EmissionColor";
    static const std::string glossiness = "_Glossiness";
    static const std::string unlitShader = "Unlit";
    // Starts empty in each call because other passes bind programs in between. Within the call it
    // spares a switch between neighbouring items that share a program.
    const GLProgram* current = nullptr;
    const auto& items = _drawList.Items();
    for (size_t i = first; i < last; ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || item.subMesh >= item.mesh->subMeshes.size()) continue;
        const Material& material = *item.material;
        const bool unlit = material.Shader() == unlitShader;
        const GLProgram& program = unlit ? *_unlit : *_standard;
        const SceneUniforms& u = unlit ? *_unlitUniforms : *_standardUniforms;
        if (!program.Valid()) continue;
        if (&program != current) {
            glUseProgram(program.Id());
            current = &program;
        }
        const GpuMesh* gpu = Upload(*item.mesh);
        if (!gpu) continue;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a
        // scale of (2, 1, 1) multiplies a normal's x by 0.5. The shader normalises the result.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.localToWorld)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &item.localToWorld[0][0]);
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        // A material without a main colour uses white, so its texture shows unchanged. Alpha
        // counts only above the transparent queue: a material in queue 2000 with alpha 0.3 is
        // written as solid.
        const Color color = material.HasColor(Material::MAIN_COLOR) ? material.MainColor() : Color::White;
        glUniform4f(u.color, color.r, color.g, color.b,
                    item.renderQueue > DrawList::TRANSPARENT_QUEUE ? color.a : 1.0f);
        SetColor3(u.emission, material.GetColor(emissionColor));
        glUniform1f(u.glossiness, material.GetFloat(glossiness));
        // No code sets u_mainTex, and a sampler uniform starts at 0, so the texture has to be
        // bound to unit 0.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(material));
        glBindVertexArray(gpu->vao);
        // With an element buffer bound, the last argument of the draw is a byte offset and not an
        // address: a sub-mesh starting at index 6 begins at byte 24.
        const Mesh::SubMesh& sub = item.mesh->subMeshes[item.subMesh];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
}

// Returns the mesh's GPU buffers, filling them on first use. The id decides whether they are
// current, so edits to a mesh that keeps its id do not reach the GPU. A rebuild reuses the same GL
// names.
const GLRenderBackend::GpuMesh* GLRenderBackend::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[&mesh];
    if (gpu.vao && gpu.meshId == mesh.Id()) return &gpu;
    // A new mesh, or a freed one's address reused: (re)build its buffers.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    gpu.meshId = mesh.Id();
    struct Vertex {
        glm::vec3 position, normal;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices(mesh.positions.size());
    // Normals and uvs may be shorter than the positions; the missing ones become straight up and
    // (0, 0).
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0),
                       i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f)};
    // The vertex array is bound first because it records the element buffer and the attribute
    // layout, and DrawItems binds nothing else. A vertex is eight floats, 32 bytes, with the
    // normal at byte 12 and the uv at 24.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbound so that a later element buffer binding elsewhere does not end up in this mesh's
    // vertex array.
    glBindVertexArray(0);
    return &gpu;
}

unsigned GLRenderBackend::TextureFor(const Material& material) {
    return ImageTexture(material.GetTexture(Material::MAIN_TEXTURE));
}

unsigned GLRenderBackend::ImageTexture(const ImageAsset* image) {
    if (!image) return _quads->WhiteTexture();
    GpuTexture& gpu = _textures[image];
    // The handle must still lead to this image; a match on the address alone could return the
    // picture of one already destroyed.
    if (gpu.texture && gpu.image.Get() == image) return gpu.texture;
    // An image that cannot be decoded draws white.
    const auto& pixels = image->Pixels();
    if (pixels.empty()) return _quads->WhiteTexture();
    // First use, or a destroyed image's address reused.
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    gpu.image = const_cast<ImageAsset*>(image);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Small pattern textures stay crisp up close; mipmaps keep them calm far away.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Coordinates outside 0 to 1 tile the image, so u = 2.25 samples the same place as 0.25.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return gpu.texture;
}

unsigned GLRenderBackend::CoverageTexture(const FontAtlas& atlas) {
    // 0 stands for no texture, and DrawUiCommands skips a command that gets it.
    if (!atlas.Loaded()) return 0;
    GpuCoverage& gpu = _coverage[&atlas];
    // Stamped before the early return, so an atlas that is drawn from the cache also counts as
    // used and ReleaseUnused keeps it.
    gpu.usedFrame = _frameNumber;
    if (gpu.texture && gpu.atlasId == atlas.Id()) return gpu.texture;
    // First use, a reloaded atlas, or a freed one's address reused.
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    gpu.atlasId = atlas.Id();
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // One byte per texel with no padding between rows. The default alignment of 4 would misread
    // any atlas whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Coverage().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.texture;
}

void GLRenderBackend::PostProcess() {
    const PostEffects effects = GatherPostEffects();
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.framebuffer);
    glViewport(0, 0, _width, _height);
    // The triangle has to replace every pixel of the frame, so nothing left over from the cameras
    // may reject or blend it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (!_post->Valid()) return;
    glUseProgram(_post->Id());
    glUniform1f(_post->Uniform("u_exposure"), effects.exposure);
    glUniform3f(_post->Uniform("u_colorFilter"), effects.filter.r, effects.filter.g, effects.filter.b);
    glUniform1f(_post->Uniform("u_vignette"), effects.vignette);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.color);
    glBindVertexArray(_fullScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GLRenderBackend::DrawScreenUi() {
    if (_screenBatches == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.framebuffer);
    glViewport(0, 0, _width, _height);
    // Pixels from the bottom-left, y up; z is flattened so nothing is cut by the depth range.
    glm::mat4 toClip = glm::ortho(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height));
    toClip[2] = glm::vec4(0.0f);
    _ui->Begin(toClip, false);
    for (size_t slot = 0; slot < _screenBatches; ++slot) DrawUiCommands(slot, *_uiBatches[slot], true, nullptr);
    _ui->End();
}

void GLRenderBackend::DrawWorldUi(const Camera& camera, const glm::mat4& viewProjection,
                                  const RenderTexture* into) {
    bool begun = false;
    for (size_t slot = _screenBatches; slot < _uiBatches.size(); ++slot) {
        const UiBatch& batch = *_uiBatches[slot];
        if (!camera.DrawsLayer(batch.layer)) continue;
        // Begun only at the first batch this camera draws, so a camera that shows no interface
        // leaves the GL state as it was. End is called under the same condition.
        if (!begun) _ui->Begin(viewProjection, true);
        begun = true;
        DrawUiCommands(slot, batch, false, into);
    }
    if (begun) _ui->End();
}

// Draws one batch's commands in order, giving each its texture and sampling mode. A command is
// skipped when it has no indices, its texture is gone or unavailable, or its clip rectangle is
// empty.
void GLRenderBackend::DrawUiCommands(size_t slot, const UiBatch& batch, bool screenSpace,
                                     const RenderTexture* into) {
    for (const UiDrawCommand& command : batch.commands) {
        const uint32_t count = DrawableIndexCount(batch, command);
        // A texture that went since the batch was built is never followed.
        if (count == 0 || !command.texture.Alive()) continue;
        GLUiBatch::Sampling sampling;
        const void* source = command.texture.source;
        switch (command.texture.kind) {
            case UiTextureKind::White:
                sampling.texture = _ui->WhiteTexture();
                break;
            case UiTextureKind::Image:
                sampling.texture = ImageTexture(static_cast<const ImageAsset*>(source));
                // Set for images alone: atlases and render targets are sampled with their rows as
                // they are stored.
                sampling.flipRows = true;
                break;
            case UiTextureKind::Coverage:
                sampling.texture = source ? CoverageTexture(*static_cast<const FontAtlas*>(source)) : 0;
                sampling.coverage = true;
                break;
            case UiTextureKind::RenderTarget: {
                // A pass never reads the texture it draws into.
                const Target* target = LiveTarget(static_cast<const RenderTexture*>(source), into);
                sampling.texture = target ? target->color : 0;
                break;
            }
        }
        // Texture 0 means nothing usable was found, for example the render texture this pass draws
        // into, so the command is left out.
        if (sampling.texture == 0) continue;
        // World-space clip rectangles are not applied: nothing in the world clips yet.
        GLUiBatch::Scissor scissor;
        if (screenSpace && command.clipped) {
            // A pixel is inside when its centre is.
            const auto edge = [](float v, int size) {
                return static_cast<int>(std::lround(std::clamp(v, 0.0f, static_cast<float>(size))));
            };
            // The rectangle holds two corners and not a size. From x = 10.4 to 20.6 the edges
            // round to 10 and 21, which gives 11 pixels, from the one centred at 10.5 to the one
            // at 20.5. Clamping to the target first keeps huge values within the range of int.
            const Vector4& r = command.clipRect;
            scissor.x = edge(r.x, _width);
            scissor.y = edge(r.y, _height);
            scissor.width = edge(r.z, _width) - scissor.x;
            scissor.height = edge(r.w, _height) - scissor.y;
            // A rectangle off the screen or turned inside out hides its command; OpenGL would
            // reject a negative size and keep the previous scissor.
            if (scissor.width <= 0 || scissor.height <= 0) continue;
        }
        _ui->Draw(slot, command.firstIndex, count, sampling,
                  screenSpace && command.clipped ? &scissor : nullptr);
    }
}

void GLRenderBackend::DrawOverlay() {
    const auto& lines = TextOverlay::Lines();
    if (lines.empty() || !_font.Loaded()) return;
    _quads->Begin(_width, _height);
    // Asking for the texture also marks the atlas as used. After a long stretch without text it is
    // released, and this call uploads it again.
    _quads->SetTexture(CoverageTexture(_font), true);
    for (const TextOverlay::Line& line : lines)
        _font.Layout(
            TextOverlay::Text(line), line.topLeft, line.pixelHeight,
            [&](const FontAtlas::GlyphQuad& q) { _quads->Add(q.min, q.max, q.uvMin, q.uvMax, line.color); });
    // All lines share one texture, so the whole overlay goes out as a single run.
    _quads->Flush();
}

// Reads the finished frame from the off-screen target and not from the window, so the picture does
// not depend on the window being visible. It holds what the last Render drew, as RGB without
// alpha.
Image GLRenderBackend::CaptureFrame() {
    Image image;
    image.width = _width;
    image.height = _height;
    image.channels = 3;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame.framebuffer);
    // Rows of three-byte pixels are rarely a multiple of 4: at a width of 10 a row has 30 bytes,
    // and the default alignment would write 32 and run past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(image.width) * 3;
    // Each step swaps a row with its mirror, so half the height is enough: with 5 rows, 0 and 4
    // then 1 and 3 change places and the middle one stays.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row,
                         image.pixels.begin() + (image.height - 1 - y) * row);
    return image;
}

}  // namespace engine
