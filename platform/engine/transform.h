// Transform: position, rotation and scale of an object relative to its parent,
// and the parent/child links of the object tree.
//
// Conventions: x right, y up, z away from the viewer. Euler angles are degrees,
// applied roll (z) first, then pitch (x), then yaw (y), about fixed axes, so a
// rotation is Ry * Rx * Rz. Read back, each angle lies in [0, 360); at a
// quarter-turn pitch the whole turn about the vertical is reported as yaw and
// the roll as 0.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { World, Self };

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return owner_; }

    // Local values, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World values.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    /// Turns by `degrees` about `axis`: a world axis (Space::World) or an axis of
    /// this object's own frame (Space::Self).
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Turns by Euler angles (z, then x, then y) in the given space.
    void rotateEuler(const glm::vec3& degrees, Space space = Space::Self);
    /// Turns position and rotation about the world-space line through `point` along `axis`.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void translate(const glm::vec3& delta, Space space = Space::Self);

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept. Null makes it a root.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    /// Child by index; asserts on a bad index (a programming error).
    Transform& child(size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child by name, or a path "a/b"; null when none.
    Transform* find(std::string_view path) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    bool isChildOf(const Transform& other) const;
    Transform& root();

private:
    friend class World;
    void detach();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
