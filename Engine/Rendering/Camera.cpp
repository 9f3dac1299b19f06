/*
 * Keeps a registry of live cameras and converts points between world, viewport and screen space.
 * World points go through ToView into camera space and are divided by the half extents of the
 * view; the way back multiplies by the same extents and returns through FromView. The screen
 * functions only scale viewport points by the picture size, which comes from the target texture,
 * an explicit size or the application's screen, in that order.
 */
#include "Engine/Rendering/Camera.h"

#include "Engine/Rendering/RenderTexture.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Platform/Application.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct CameraState {
    std::vector<Camera*> cameras;  // every live camera, creation order
    std::string mainTag = Camera::DefaultMainCameraTag;
};
CameraState& State() {
    static CameraState state;
    static bool hooked = false;
    // The flag is set before registering, so a State call made meanwhile would not register a
    // second hook. The hook restores only the tag; the camera list is kept by the constructors and
    // destructors.
    if (!hooked) {
        hooked = true;
        RegisterResetHook([] { State().mainTag = Camera::DefaultMainCameraTag; });
    }
    return state;
}

// Keeps projections finite for points in the camera's plane.
float SafeDepth(float z) {
    constexpr float Epsilon = 1e-6f;
    if (std::fabs(z) >= Epsilon) return z;
    // The sign is kept: -1e-9 becomes -1e-6, while zero becomes +1e-6.
    return z < 0 ? -Epsilon : Epsilon;
}
}  // namespace

Camera::Camera() { State().cameras.push_back(this); }

Camera::~Camera() {
    auto& list = State().cameras;
    // The others keep their order, which decides the choice in main when several cameras carry the
    // tag.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    // A camera waiting to be destroyed stays in the list until its destructor runs, so it has to
    // be skipped here.
    for (Camera* c : State().cameras)
        if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && c->CompareTag(State().mainTag)) return c;
    return nullptr;
}

const std::string& Camera::mainCameraTag() { return State().mainTag; }
void Camera::SetMainCameraTag(std::string tag) { State().mainTag = std::move(tag); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : State().cameras)
        if (c->isActiveAndEnabled() && !c->IsPendingDestroy()) out.push_back(c);
    return out;
}

bool Camera::CullsLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(cullingMask) & (1u << layer)) != 0;
}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width;
    // Width and height fall back separately, so a target size with one positive side takes the
    // other from the screen.
    return targetWidth_ > 0 ? targetWidth_ : Application::Instance().ScreenWidth();
}
int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height;
    return targetHeight_ > 0 ? targetHeight_ : Application::Instance().ScreenHeight();
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = std::max(0, width);
    targetHeight_ = std::max(0, height);
}

void Camera::ClearTargetSize() { targetWidth_ = targetHeight_ = 0; }

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Zero, negative, NaN and infinite values all store 0, which aspect() reads as no override.
void Camera::SetAspect(float value) { aspectOverride_ = value > 0 && std::isfinite(value) ? value : 0; }
void Camera::ResetAspect() { aspectOverride_ = 0; }

float Camera::TanHalfFov() const { return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad); }

Vector3 Camera::ToView(Vector3 world) const {
    return transform().rotation().Inverse() * (world - transform().position());
}

Vector3 Camera::FromView(Vector3 view) const { return transform().position() + transform().rotation() * view; }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = ToView(world);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = orthographicSize * aspect();
        return {0.5f + 0.5f * v.x / halfW, 0.5f + 0.5f * v.y / halfH, v.z};
    }
    // With a 90 degree view, a point 5 up and 10 ahead has halfH 10 and lands at y = 0.75. Only
    // the divisor uses the guarded depth; the returned z is the real one. Behind the camera the
    // half extents are negative, so x and y come out mirrored.
    float z = SafeDepth(v.z);
    halfH = TanHalfFov() * z;
    halfW = halfH * aspect();
    return {0.5f + 0.5f * v.x / halfW, 0.5f + 0.5f * v.y / halfH, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    // At least 1, so an empty picture does not divide by zero.
    float w = static_cast<float>(std::max(1, pixelWidth()));
    float h = static_cast<float>(std::max(1, pixelHeight()));
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Maps 0..1 to -1..1, so 0.5 lies on the view axis.
    float sx = viewport.x * 2 - 1, sy = viewport.y * 2 - 1;
    if (orthographic)
        return FromView({sx * orthographicSize * aspect(), sy * orthographicSize, viewport.z});
    float tanV = TanHalfFov();
    // The offset grows with depth, so a viewport.z of 0 gives the camera's position whatever x and
    // y are.
    return FromView({sx * tanV * aspect() * viewport.z, sy * tanV * viewport.z, viewport.z});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    float sx = viewport.x * 2 - 1, sy = viewport.y * 2 - 1;
    if (orthographic) {
        // Orthographic rays are parallel: the viewport point moves the origin, and the direction
        // stays the camera's forward.
        Vector3 origin = FromView({sx * orthographicSize * aspect(), sy * orthographicSize, nearClipPlane});
        return Ray(origin, transform().forward());
    }
    float tanV = TanHalfFov();
    // With z at 1, multiplying by nearClipPlane puts the origin exactly on the near plane.
    Vector3 dirView(sx * tanV * aspect(), sy * tanV, 1.0f);
    Vector3 origin = FromView(dirView * nearClipPlane);
    return Ray(origin, transform().rotation() * dirView);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::array<Plane, 6> Camera::FrustumPlanes() const {
    Vector3 p = transform().position();
    Quaternion q = transform().rotation();
    Vector3 f = q * Vector3::Forward(), r = q * Vector3::Right(), u = q * Vector3::Up();
    Plane nearPlane(f, p + f * nearClipPlane);
    Plane farPlane(-f, p + f * farClipPlane);
    if (orthographic) {
        float halfH = orthographicSize, halfW = orthographicSize * aspect();
        return {Plane(r, p - r * halfW), Plane(-r, p + r * halfW), Plane(u, p - u * halfH), Plane(-u, p + u * halfH),
                nearPlane, farPlane};
    }
    // The top edge of the view runs along f + u * tanV. Its dot product with the normal -u + f *
    // tanV is -tanV + tanV = 0, so the edge lies in that plane; the other sides work alike.
    float tanV = TanHalfFov(), tanH = tanV * aspect();
    // Each side plane holds the eye; its inward normal leans towards the view axis.
    return {Plane(r + f * tanH, p), Plane(-r + f * tanH, p), Plane(u + f * tanV, p), Plane(-u + f * tanV, p),
            nearPlane, farPlane};
}

}  // namespace engine
