// PersistentSingleton<T>: a component base that keeps the first instance of T alive
// across screen changes and destroys the object of any later one as it wakes.
// "The" instance lives once per App (found in its world), never process-wide.
#pragma once

#include "engine/app.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace lexidice {

template <typename T> class PersistentSingleton : public engine::ComponentOf<T> {
public:
    /// The App's instance: an existing T (screens and persistent objects), else a new
    /// persistent object carrying a fresh T.
    static T& instance(engine::App& app) {
        if (T* t = find(app, nullptr)) {
            return *t;
        }
        engine::GameObject& holder = app.world().create(T::kTypeName);
        app.world().dontDestroyOnLoad(holder);
        return holder.addComponent<T>();
    }

    /// The App's first live T other than `except`; null when there is none.
    static T* find(engine::App& app, const T* except) {
        for (engine::GameObject* o : app.world().all()) {
            if (o->destroyed()) {
                continue;
            }
            for (T* t : o->getComponents<T>()) {
                if (t != except) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    void awake() override {
        engine::GameObject& self = this->gameObject();
        if (find(this->app(), static_cast<const T*>(this)) != nullptr) {
            // A second instance: the first one stays, this object goes with everything on it.
            self.world().destroy(self);
            return;
        }
        self.world().dontDestroyOnLoad(self);
        onFirstAwake();
    }

protected:
    PersistentSingleton() = default;
    PersistentSingleton(const PersistentSingleton&) = default;
    /// Runs in the instance that stays, instead of awake.
    virtual void onFirstAwake() {}
};

} // namespace lexidice
