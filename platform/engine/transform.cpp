/*
 * Stores each object's pose relative to its parent and derives world values from it on demand.
 * World getters climb through parent_ and cache nothing, so moving an ancestor shows in the next
 * read; world setters convert into the parent's space and store only local values. Tree edits must
 * keep parent_ and the parent's children_ in step, while the order of roots is left to the world.
 */
#include "transform.h"

#include "game_object.h"
#include "world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below, while 450
    // gives 90 at once.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // fmod of a value a hair below 0 can round to exactly 360; -0 reads as 0.
    return d >= 360.0f || d == 0.0f ? 0.0f : d;
}

} // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll, then pitch, then yaw. eulerFromQuat relies on this
    // same order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // m = Ry * Rx * Rz; column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1]; // row 1, column 2 = -sin(pitch)
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sp = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Both atan2 calls below take arguments scaled by cos(pitch), which fade to zero near a
    // quarter turn and leave only noise. The limit is reached at about 89.7 degrees.
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);  // row 0 col 2, row 2 col 2
        roll = std::atan2(m[0][1], m[1][1]); // row 1 col 0, row 1 col 1
    } else {
        // Quarter-turn pitch: yaw and roll turn about the same line; give it all to yaw.
        pitch = sp > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With roll taken as 0, these elements are -sin(yaw) and cos(yaw), whichever way the pitch
        // points.
        yaw = std::atan2(-m[0][2], m[0][0]); // row 2 col 0, row 0 col 0
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

Transform::~Transform() {
    // The world detaches children before destroying a parent; this only unlinks.
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Clears the children's back links so that none points at a destroyed parent.
    for (Transform* c : children_) {
        c->parent_ = nullptr;
    }
}

void Transform::setLocalRotation(const glm::quat& q) {
    // Normalizing on every store stops rounding from building up over many small turns.
    localRotation_ = glm::normalize(q);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (parent_ == nullptr) {
        return localMatrix();
    }
    return parent_->localToWorldMatrix() * localMatrix();
}

glm::vec3 Transform::position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    // Uses the parent's full matrix, so its rotation and scale move this point as well as its
    // position.
    return parent_->transformPoint(localPosition_);
}

void Transform::setPosition(const glm::vec3& p) {
    localPosition_ = parent_ == nullptr ? p : parent_->inverseTransformPoint(p);
}

glm::quat Transform::rotation() const {
    if (parent_ == nullptr) {
        return localRotation_;
    }
    return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::setRotation(const glm::quat& q) {
    if (parent_ == nullptr) {
        setLocalRotation(q);
    } else {
        // Solves parent * local = q for local, hence the inverse on the left.
        setLocalRotation(glm::inverse(parent_->rotation()) * q);
    }
}

glm::vec3 Transform::lossyScale() const {
    if (parent_ == nullptr) {
        return localScale_;
    }
    // Multiplies axis by axis and ignores rotation, so the skew of a turned child under an
    // unevenly scaled parent is not represented.
    return parent_->lossyScale() * localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    // The axis may have any length except zero, which cannot be normalized.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateEuler(const glm::vec3& degrees, Space space) {
    const glm::quat turn = quatFromEuler(degrees);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: at (1, 0, 0), a 90 degree turn about y through the origin
    // leads to (0, 0, -1). The rotation then takes the same turn, so the object keeps its facing
    // relative to the point.
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        // Only rotation is applied to delta, so a step of 2 covers 2 world units whatever the
        // object's scale.
        setPosition(position() + rotation() * delta);
    } else {
        setPosition(position() + delta);
    }
}

// Only unlinks; the world's list of roots is not told, which setParent does itself after
// relinking.
void Transform::detach() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // isChildOf also counts the transform itself, so self-parenting is caught too. A cycle would
    // keep the walks up parent_ from ending.
    assert((parent == nullptr || !parent->isChildOf(*this)) &&
           "a transform cannot become its own child");
    // The world pose must be read before detach, since these getters go through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasRoot = parent_ == nullptr;
    detach();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    owner_.world().rootChanged(owner_, wasRoot, parent_ == nullptr);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Divides out the new parent's scale: a world scale of 6 under a parent scaled by 2 is
        // stored as 3.
        const glm::vec3 ps = parent_ == nullptr ? glm::vec3(1.0f) : parent_->lossyScale();
        localScale_ = worldScale / ps;
    }
}

Transform& Transform::child(size_t index) const {
    assert(index < children_.size() && "child index out of range");
    return *children_[index];
}

Transform* Transform::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // For "a/b", looks for "b" under each child named "a". A same-named sibling is tried when the
    // first has no match, so duplicate names do not hide a path.
    for (Transform* c : children_) {
        if (c->owner_.name() == head) {
            if (slash == std::string_view::npos) {
                return c;
            }
            if (Transform* deeper = c->find(path.substr(slash + 1))) {
                return deeper;
            }
        }
    }
    return nullptr;
}

size_t Transform::siblingIndex() const {
    if (parent_ == nullptr) {
        return owner_.world().rootIndex(owner_);
    }
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) -
                               siblings.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (parent_ == nullptr) {
        owner_.world().setRootIndex(owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    // Removing first makes index count the remaining siblings: moving A to 2 in A, B, C leaves B,
    // C and gives B, C, A. Larger indices land at the end.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

} // namespace engine
