/*
 * Maps between world space, the viewport and target pixels, and lists the cameras to draw in
 * order. Pixel sizes come from targetSize() through pixelRect(), and the shape of the view from
 * halfExtents(), which both the ray and the point conversions use, so picking and projecting
 * agree. The camera's placement is taken from position and rotation alone. Nothing is cached, so a
 * changed field or target size takes effect on the next call.
 */
#include "camera.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "field_reader.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

ClearFlags clearFlagsFrom(const std::string& text) {
    if (text == "solid") {
        return ClearFlags::SolidColor;
    }
    if (text == "depth") {
        return ClearFlags::DepthOnly;
    }
    if (text == "nothing") {
        return ClearFlags::Nothing;
    }
    throw std::runtime_error("field 'clearFlags': expected \"solid\", \"depth\" or \"nothing\"");
}

} // namespace

void Camera::load(const nlohmann::json& f, LoadContext& /*context*/) {
    fields::read(f, "fieldOfView", fieldOfView);
    fields::read(f, "orthographic", orthographic);
    fields::read(f, "orthographicSize", orthographicSize);
    fields::read(f, "near", nearClipPlane);
    fields::read(f, "far", farClipPlane);
    fields::read(f, "viewport", rect);
    fields::read(f, "depth", depth);
    fields::readColor(f, "clearColor", backgroundColor);
    fields::readMask(f, "cullingMask", cullingMask);
    std::string flags;
    fields::read(f, "clearFlags", flags);
    // An absent or empty value keeps the present setting; other text must be one of the three
    // known words.
    if (!flags.empty()) {
        clearFlags = clearFlagsFrom(flags);
    }
    // The checks come after all reads, so they also cover defaults: a file that gives only a far
    // of 0.2 fails against the default near of 0.3. The angle is checked for orthographic cameras
    // too.
    if (fieldOfView <= 0.0f || fieldOfView >= 180.0f) {
        throw std::runtime_error("field 'fieldOfView': expected degrees between 0 and 180");
    }
    if (nearClipPlane <= 0.0f || farClipPlane <= nearClipPlane) {
        throw std::runtime_error("fields 'near', 'far': expected 0 < near < far");
    }
}

glm::vec2 Camera::targetSize() const {
    if (targetTexture) {
        return {static_cast<float>(targetTexture->width),
                static_cast<float>(targetTexture->height)};
    }
    const Input& input = app().input();
    return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

// On an 800 by 600 target the rect {0.5, 0, 0.5, 1} gives {400, 0, 400, 600}, the right half.
glm::vec4 Camera::pixelRect() const {
    const glm::vec2 size = targetSize();
    return {rect.x * size.x, rect.y * size.y, rect.z * size.x, rect.w * size.y};
}

void Camera::setPixelRect(const glm::vec4& pixels) {
    // Holding the size to at least one pixel avoids dividing by zero when the target has no size.
    const glm::vec2 size = glm::max(targetSize(), glm::vec2(1.0f));
    rect = {pixels.x / size.x, pixels.y / size.y, pixels.z / size.x, pixels.w / size.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.z > 0.0f && r.w > 0.0f ? r.z / r.w : 1.0f;
}

float Camera::tanHalfFov() const {
    return std::tan(glm::radians(fieldOfView) * 0.5f);
}

glm::vec2 Camera::halfExtents() const {
    // An orthographic size of 5 on an 800 by 600 viewport gives about {6.67, 5}. In perspective,
    // 60 degrees gives a height of tan(30°), about 0.577 at distance 1.
    const float h = orthographic ? orthographicSize : tanHalfFov();
    return {h * aspect(), h};
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    // Moves 0..1 to -1..1, so the viewport's centre 0.5 becomes 0, on the camera's axis.
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const glm::vec2 half = halfExtents();
    glm::vec3 origin;
    glm::vec3 direction;
    if (orthographic) {
        origin = {ndc.x * half.x, ndc.y * half.y, nearClipPlane};
        direction = {0.0f, 0.0f, 1.0f};
    } else {
        direction = glm::normalize(glm::vec3(ndc.x * half.x, ndc.y * half.y, 1.0f));
        // Dividing by direction.z puts the start on the near plane, not at the near distance along
        // the ray. For direction (0.6, 0, 0.8) and near 0.4 the factor is 0.5 and the origin (0.3,
        // 0, 0.4).
        origin = direction * (nearClipPlane / direction.z);
    }
    const glm::quat rotation = transform().rotation();
    return {transform().position() + rotation * origin, glm::normalize(rotation * direction)};
}

glm::vec2 Camera::screenToViewportPoint(const glm::vec2& pixel) const {
    const glm::vec4 r = pixelRect();
    // An empty viewport yields 0 on that axis instead of a division by zero.
    return {r.z > 0.0f ? (pixel.x - r.x) / r.z : 0.0f, r.w > 0.0f ? (pixel.y - r.y) / r.w : 0.0f};
}

Ray Camera::screenPointToRay(const glm::vec2& pixel) const {
    return viewportPointToRay(screenToViewportPoint(pixel));
}

bool Camera::pixelInside(const glm::vec2& pixel) const {
    const glm::vec4 r = pixelRect();
    // The upper edges are excluded so that viewports side by side share no pixel: with halves
    // 0..400 and 400..800, pixel 400 belongs to the right one only.
    return pixel.x >= r.x && pixel.x < r.x + r.z && pixel.y >= r.y && pixel.y < r.y + r.w;
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    // Undoes the camera's position, then its rotation, so local.z is the distance along the
    // viewing direction.
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const glm::vec2 half = halfExtents();
    // A point in the camera's plane has no projection; keep it finite and far off.
    const float z = orthographic ? 1.0f : (std::abs(local.z) > 1e-6f ? local.z : 1e-6f);
    const glm::vec2 ndc(local.x / (z * half.x), local.y / (z * half.y));
    // The depth returned is the unmodified local.z. Callers need its sign, since a point behind a
    // perspective camera gets mirrored x and y that can still fall within 0..1.
    return {(ndc + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform().position()) *
                                    glm::mat4_cast(transform().rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = halfExtents();
        // Uses the same half extents as the rays, so what is drawn matches what is picked.
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

void Camera::render() {
    app().services().renderCamera(*this);
}

std::vector<Camera*> Camera::allCameras(App& app) {
    std::vector<Camera*> cameras;
    for (GameObject* object : app.world().all()) {
        for (Camera* camera : object->getComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) {
                cameras.push_back(camera);
            }
        }
    }
    // The stable sort keeps cameras of equal depth in the order the world lists them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::main(App& app) {
    const std::vector<Camera*> cameras = allCameras(app);
    // The list is sorted by depth, so among several tagged cameras the one with the lowest depth
    // wins, as it does when none is tagged.
    for (Camera* camera : cameras) {
        if (camera->gameObject().tag() == "MainCamera") {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

} // namespace engine
