/*
 * Gives each object an identity in a shared slot table and takes it away again. The constructor
 * claims a slot and Invalidate releases it under a new generation, which is what makes old ids
 * fail Object::IsAlive. The table, the free list and the counters are shared by all objects and
 * are not locked.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {
namespace {

std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

std::uint64_t& NextInstanceId() {
    static std::uint64_t next = 1;
    return next;
}

std::size_t& LiveObjects() {
    static std::size_t count = 0;
    return count;
}

}  // namespace

Object::Object() {
    auto& slots = detail::objectSlots;
    if (slots.empty()) slots.emplace_back();  // index 0 stays "none"
    auto& free = FreeSlots();
    std::uint32_t index = 0;
    // A reused slot already carries the generation Invalidate gave it: an object with id {5, 1}
    // dies, and the next one in slot 5 gets {5, 2}.
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    // Growing the vector may move its storage, so the mirrored pointer and count are refreshed
    // before anything can test the new id.
    detail::objectSlotData = slots.data();
    detail::objectSlotCount = static_cast<std::uint32_t>(slots.size());
    id_ = ObjectId{index, slots[index].generation};
    instanceId_ = NextInstanceId()++;
    ++LiveObjects();
}

Object::~Object() {
    Invalidate();
}

void Object::SetName(std::string name) {
    // Once made, the text stays for the object's life: a reference to the
    // name taken before stays good.
    if (name_ != nullptr) {
        name_->text = std::move(name);
    } else if (!name.empty()) {
        name_ = std::make_unique<NameText>();
        name_->text = std::move(name);
    }
}

void Object::Invalidate() {
    // The destructor calls this again after an early Invalidate; a second pass would free the slot
    // twice and hand it to two objects.
    if (invalidated_) return;
    invalidated_ = true;
    auto& slot = detail::objectSlots[id_.index];
    slot.object = nullptr;
    // Skip generation 0 so that a default ObjectId never matches.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(id_.index);
    --LiveObjects();
}

// Invalidated objects are no longer counted, even while their memory waits to be freed.
std::size_t Object::LiveCount() {
    return LiveObjects();
}

// Each class is demangled once. The returned view stays good because the map keeps its strings in
// place when it grows and none is erased.
std::string_view Object::TypeName() const {
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_info& type = typeid(*this);
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, DemangledTypeName(type)).first;
    return it->second;
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strip namespaces but keep template arguments readable.
    const auto angle = name.find('<');
    // Searching back from the first '<' leaves the arguments alone:
    // "platform::Ref<platform::Object>" becomes "Ref<platform::Object>". Without a '<', angle is
    // npos and the whole name is searched.
    const auto colon = name.rfind("::", angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void ThrowMissingReference(std::string_view typeName) {
    throw MissingReference(
        "The object of type '" + std::string(typeName) +
        "' has been destroyed or was never assigned, but it is still being accessed.");
}

}  // namespace platform
