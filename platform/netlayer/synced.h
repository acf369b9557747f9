// Synced<T>: one synchronised value of a network object, with its dirty bit (1, 2, 4, … in the
// order the object declares its values) and an optional hook that a received update goes
// through. Made by NetObject::synced().
#pragma once

#include "message_reader.h"
#include "message_writer.h"
#include "wire_value.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace netlayer {

class NetObject;

class SyncedBase {
public:
    SyncedBase(NetObject& owner, std::uint32_t bit) : owner_(owner), bit_(bit) {}
    virtual ~SyncedBase() = default;
    SyncedBase(const SyncedBase&) = delete;
    SyncedBase& operator=(const SyncedBase&) = delete;

    std::uint32_t bit() const { return bit_; }
    virtual void write(MessageWriter& w) const = 0;
    /// Reads a received value aside; nothing changes until applyPending.
    virtual void readPending(MessageReader& r) = 0;
    /// Stores the value read aside: through the hook when `viaHook` and there is one.
    virtual void applyPending(bool viaHook) = 0;
    virtual void discardPending() = 0;

protected:
    void markDirty();
    /// True when the hook should run for a value set here: on the host, not inside a hook of
    /// the same object.
    bool enterHook();
    void leaveHook();
    bool onHost() const;

private:
    NetObject& owner_;
    std::uint32_t bit_;
};

template <typename T> class Synced : public SyncedBase {
public:
    using Hook = std::function<void(const T&)>;

    Synced(NetObject& owner, std::uint32_t bit, T initial, Hook hook)
        : SyncedBase(owner, bit), value_(std::move(initial)), hook_(std::move(hook)) {}

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    /// On the host: the hook runs first (once, not inside another hook of this object), then
    /// the value is stored and, when it changed, marked dirty for the next update. Elsewhere
    /// the value is only stored here.
    void set(T value) {
        if (hook_ && enterHook()) {
            hook_(value);
            leaveHook();
        }
        if (value_ != value) {
            value_ = std::move(value);
            if (onHost()) {
                markDirty();
            }
        }
    }
    Synced& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    void write(MessageWriter& w) const override { WireValue<T>::write(w, value_); }
    void readPending(MessageReader& r) override { pending_ = WireValue<T>::read(r); }
    void applyPending(bool viaHook) override {
        if (!pending_) {
            return;
        }
        T value = std::move(*pending_);
        pending_.reset();
        if (viaHook && hook_) {
            hook_(value);
        } else {
            value_ = std::move(value);
        }
    }

    void discardPending() override { pending_.reset(); }

private:
    T value_;
    Hook hook_;
    std::optional<T> pending_;
};

} // namespace netlayer
