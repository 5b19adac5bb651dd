#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/memory_pool.h"

namespace platform {

// Opaque generational handle of a live Object. Index 0 is "none"; a slot's
// generation changes when its object dies, so a stale handle never names the
// object that later reuses the slot.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Constant-initialised, so it is usable from any static initialiser. The data
// pointer and count mirror the vector so that the existence test reads two
// words; slot 0 is reserved and its generation never matches a default id.
inline std::vector<ObjectSlot> objectSlots;
inline const ObjectSlot* objectSlotData = nullptr;
inline std::uint32_t objectSlotCount = 0;
inline const std::string EMPTY_NAME;
}  // namespace detail

// Raised by the use of a reference whose object is unset or destroyed. The
// runtime catches it at every hook boundary and logs it as an error.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Base of everything a Ref can name: entities, components, assets.
// Objects come from the runtime's pool (memory_pool.h): objects of one type
// made one after another lie one after another in memory.
class Object : public detail::PoolAllocated {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Unique for the process, increasing in creation order.
    std::uint64_t InstanceId() const { return instanceId_; }

    // Components share their entity's name, so the getter is virtual.
    virtual const std::string& Name() const {
        return name_ != nullptr ? name_->text : detail::EMPTY_NAME;
    }
    virtual void SetName(std::string name);

    // The class name (without namespace), used for logs and traces.
    virtual std::string_view TypeName() const;

    static bool IsAlive(ObjectId id) {
        return id.index < detail::objectSlotCount &&
               detail::objectSlotData[id.index].generation == id.generation;
    }
    static Object* Find(ObjectId id) {
        return IsAlive(id) ? detail::objectSlots[id.index].object : nullptr;
    }
    static std::size_t LiveCount();

  protected:
    // Ends the object's identity now: every Ref to it stops existing, while its
    // memory stays valid until the owner frees it (the runtime frees destroyed
    // objects at the end of the frame, so a hook may destroy its own object).
    void Invalidate();
    bool Invalidated() const { return invalidated_; }

  private:
    ObjectId id_;
    std::uint64_t instanceId_ = 0;
    friend class World;  // ends identities when it destroys entities and components

    // The name, null while it is empty. Components never hold one (theirs is
    // their entity's), so an object carries a pointer rather than a string,
    // and a component's flags and entity share the first cache line with its
    // type: the frame loop reads that one line to decide whether to run it.
    struct NameText : detail::PoolAllocated {
        std::string text;
    };
    std::unique_ptr<NameText> name_;
    bool invalidated_ = false;
};

[[noreturn]] void ThrowMissingReference(std::string_view typeName);
std::string DemangledTypeName(const std::type_info& type);

// A non-owning reference to an Object (or to an interface that an Object
// implements). `if (ref)` is "exists": false when unset or destroyed. Using a
// dead reference raises MissingReference; it never dangles. Two dead references
// compare equal to each other and to nullptr.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object) {        // NOLINT(google-explicit-constructor)
        if (object != nullptr) {
            id_ = AsObject(object)->Id();
            ptr_ = object;
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT(google-explicit-constructor)

    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : id_(other.Id()), ptr_(other.UncheckedPointer()) {}

    explicit operator bool() const { return Object::IsAlive(id_); }
    bool Exists() const { return Object::IsAlive(id_); }

    T* Get() const {
        if (!Object::IsAlive(id_)) ThrowMissingReference(TypeLabel());
        return ptr_;
    }
    T* TryGet() const { return Object::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Casts to a derived type or sibling interface; none when the object is dead
    // or is not a U.
    template <class U>
    Ref<U> As() const {
        T* p = TryGet();
        if (p == nullptr) return {};
        if constexpr (std::is_base_of_v<T, U> && !std::is_polymorphic_v<T>) {
            return Ref<U>(static_cast<U*>(p));
        } else {
            return Ref<U>(dynamic_cast<U*>(p));
        }
    }

    ObjectId Id() const { return id_; }
    // The stored pointer, not checked: only for building other references.
    T* UncheckedPointer() const { return ptr_; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        const bool aliveA = a.Exists();
        const bool aliveB = b.Exists();
        if (!aliveA || !aliveB) return aliveA == aliveB;
        return a.id_ == b.id_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Exists(); }
    friend bool operator==(const Ref& a, const T* b) { return a == Ref(const_cast<T*>(b)); }

  private:
    static const Object* AsObject(const T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(object);
        } else {
            const Object* o = dynamic_cast<const Object*>(object);
            if (o == nullptr) ThrowMissingReference(TypeLabel());
            return o;
        }
    }
    static std::string_view TypeLabel() {
        static const std::string label = DemangledTypeName(typeid(T));
        return label;
    }

    ObjectId id_;
    T* ptr_ = nullptr;
};

}  // namespace platform
