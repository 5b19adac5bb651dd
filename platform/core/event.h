#pragma once

// Typed multicast events.
//
// An Event<Args...> keeps an ordered list of listeners and calls them in
// subscription order. Listeners are member functions of an object (identified
// by the pair object + member function), callables tracked by a Connection
// token, or type-erased callables with a caller-chosen ListenerKey (the way
// listeners configured as data are added).
//
// Changes during a call. A call sees the listeners present when it starts:
// a listener removed during the call is not called afterwards in that call; a
// listener added during the call is first called by the next call. A listener
// may raise the same event again (the nested call follows the same rule).
// Entries are only marked while a call runs and swept when the outermost call
// ends, so the list never moves under a running call.
//
// Dead objects. When the target of a listener is an Object, the listener holds
// its ObjectId: once the object is destroyed the listener is skipped and
// dropped, never called through a dangling pointer.
//
// Errors. An exception thrown by a listener does not leave Invoke: it is logged
// with Log::Error (its what() text, and the target Object as context when there
// is one) and the next listener is called.
//
// Main thread only, like the rest of the runtime.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace platform {

// Log texts of events, kept exact so that tests and tools can match them.
inline constexpr std::string_view EVENT_NULL_TARGET =
    "Event.Subscribe: the listener object is null; nothing was subscribed.";
inline constexpr std::string_view EVENT_EMPTY_LISTENER =
    "Event.Subscribe: the listener is empty; nothing was subscribed.";
inline constexpr std::string_view EVENT_UNKNOWN_EXCEPTION =
    "An event listener threw an exception that is not a std::exception.";

namespace detail {

class EventCore;

template <class M>
struct MemberClass;
template <class C, class F>
struct MemberClass<F C::*> {
    using Type = C;
};

// One address per (class, member function type): tells apart member-function
// keys whose bytes happen to be equal but whose types differ.
template <class C, class M>
struct MethodKind {
    static constexpr char TAG = 0;
};

template <class M>
concept MemberFunction = std::is_member_function_pointer_v<M>;

// Listeners are called with the arguments as lvalues: each listener gets the
// same values, so none may move from them.
template <class M, class T, class... Args>
concept ListenerMethod = MemberFunction<M> && std::is_invocable_v<M, T*, Args&...>;

template <class F, class... Args>
concept ListenerCallable =
    !std::is_member_pointer_v<std::decay_t<F>> && std::is_invocable_v<std::decay_t<F>&, Args&...>;

template <class T>
ObjectId ObjectIdOf(const T& object) {
    if constexpr (std::is_convertible_v<const T*, const Object*>) {
        return static_cast<const Object&>(object).Id();
    } else if constexpr (std::is_polymorphic_v<T>) {
        // An interface reference may still name an Object.
        const auto* asObject = dynamic_cast<const Object*>(&object);
        return asObject != nullptr ? asObject->Id() : ObjectId{};
    } else {
        return ObjectId{};
    }
}

}  // namespace detail

// The identity of a listener. Member-function listeners get theirs from
// Method(); listeners given as data build one from a kind (the address of
// something the adding code owns, so that kinds never collide), a target and a
// value of their choice. The default key is "none" and matches nothing.
class ListenerKey {
  public:
    ListenerKey() = default;

    template <class T, detail::MemberFunction M>
    static ListenerKey Method(T& object, M method) {
        using C = typename detail::MemberClass<M>::Type;
        static_assert(sizeof(M) <= sizeof(Bytes), "member function pointer larger than expected");
        ListenerKey key;
        key.kind_ = &detail::MethodKind<C, M>::TAG;
        key.target_ = static_cast<const C*>(std::addressof(object));
        key.targetId_ = detail::ObjectIdOf(object);
        std::memcpy(key.data_.data(), &method, sizeof(M));
        return key;
    }

    static ListenerKey Custom(const void* kind, const void* target, ObjectId targetId,
                              std::uint64_t value) {
        ListenerKey key;
        key.kind_ = kind;
        key.target_ = target;
        key.targetId_ = targetId;
        key.data_[0] = static_cast<std::uintptr_t>(value);
        key.data_[1] = static_cast<std::uintptr_t>(value >> 32U >> 32U);
        return key;
    }

    bool IsNone() const { return kind_ == nullptr; }
    friend bool operator==(const ListenerKey&, const ListenerKey&) = default;

  private:
    using Bytes = std::array<std::uintptr_t, 2>;

    const void* kind_ = nullptr;
    const void* target_ = nullptr;
    ObjectId targetId_;  // guards against a new object at a dead one's address
    Bytes data_{};
};

namespace detail {

// What a typed thunk needs to make the call: the target (the object, or the
// boxed callable) and, for member functions, the member function pointer.
struct ListenerPayload {
    void* target = nullptr;
    alignas(std::uintptr_t) unsigned char method[2 * sizeof(std::uintptr_t)] = {};
};

struct ListenerBox {
    virtual ~ListenerBox() = default;
};

template <class F>
struct CallableBox final : ListenerBox {
    template <class G>
    explicit CallableBox(G&& given) : callable(std::forward<G>(given)) {}
    F callable;
};

// `call` is the typed thunk erased to void(*)(), the one function pointer type
// that converts to and from any other without a cast-function-type warning; the
// Event that stored it casts it back to the same type before calling.
struct ListenerEntry {
    void (*call)() = nullptr;  // null once removed
    ListenerPayload payload;
    ObjectId liveness;  // the target Object; none when the caller guarantees lifetime
    std::uint64_t id = 0;
    std::unique_ptr<ListenerBox> box;  // owns a callable listener
    ListenerKey key;
};

void LogEventError(std::string_view text, ObjectId liveness);

// The listener list shared by an Event and its Connections. Connections hold it
// weakly, so they outlive the Event safely. Not part of the public surface.
class EventCore {
  public:
    EventCore() = default;
    EventCore(const EventCore&) = delete;
    EventCore& operator=(const EventCore&) = delete;
    ~EventCore() = default;

    std::uint64_t Add(ListenerEntry entry);
    bool RemoveLast(const ListenerKey& key);
    void Disconnect(std::uint64_t id);
    bool IsConnected(std::uint64_t id) const;
    void Clear();
    std::size_t LiveCount() const;
    bool AnyLive() const;

    // Called by the owning Event when it dies or is replaced: listeners are
    // cleared, and a core in the middle of a call keeps itself alive until the
    // outermost call returns.
    static void Retire(std::shared_ptr<EventCore> core);

    // Bounds one call: the list does not shrink or move while any call runs.
    class CallScope {
      public:
        explicit CallScope(EventCore& core) : core_(core), count_(core.entries_.size()) {
            ++core_.depth_;
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        ~CallScope() {
            if (--core_.depth_ == 0 && (core_.removed_ > 0 || core_.self_))
                core_.EndOutermostCall();
        }
        std::size_t Count() const { return count_; }

      private:
        EventCore& core_;
        std::size_t count_;
    };

    bool Empty() const { return entries_.empty(); }
    ListenerEntry& Entry(std::size_t index) { return entries_[index]; }
    void DropDead(std::size_t index) { RemoveAt(index); }

  private:
    void RemoveAt(std::size_t index);
    void Sweep();
    void SweepDeadObjects();
    void EndOutermostCall();
    static constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);
    std::size_t FindId(std::uint64_t id) const;

    std::vector<ListenerEntry> entries_;  // in subscription order, so ids ascend
    std::uint64_t nextId_ = 1;
    std::size_t removed_ = 0;          // entries marked while a call ran
    int depth_ = 0;                    // calls running, nested ones included
    std::shared_ptr<EventCore> self_;  // set only while retired in the middle of a call
};

}  // namespace detail

// A handle to one subscription. Copyable; disconnecting twice, or after the
// event died, does nothing.
class Connection {
  public:
    Connection() = default;

    // True while the listener is subscribed and its target Object (if any) lives.
    bool Connected() const {
        const auto core = core_.lock();
        return core != nullptr && core->IsConnected(id_);
    }
    explicit operator bool() const { return Connected(); }
    void Disconnect() {
        if (const auto core = core_.lock()) core->Disconnect(id_);
        core_.reset();
    }

  private:
    template <class... Args>
    friend class Event;
    Connection(std::weak_ptr<detail::EventCore> core, std::uint64_t id)
        : core_(std::move(core)), id_(id) {}

    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t id_ = 0;
};

// Disconnects when it dies: a listener that holds its ScopedConnection is
// unsubscribed with it. Movable, not copyable.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection)  // NOLINT(google-explicit-constructor)
        : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection_(std::exchange(other.connection_, Connection())) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, Connection());
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    bool Connected() const { return connection_.Connected(); }
    void Disconnect() { connection_.Disconnect(); }
    // Gives up the ownership: the listener stays subscribed.
    Connection Release() { return std::exchange(connection_, Connection()); }

  private:
    Connection connection_;
};

// Arguments are passed to every listener as declared: a by-value Args is copied
// for each listener (none sees what another did to its copy); use a const
// reference type for arguments that are expensive to copy.
//
// Not copyable (a copy would silently share or drop listeners); movable, and
// connections follow the moved listener list.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& other) noexcept = default;
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            detail::EventCore::Retire(std::move(core_));
            core_ = std::move(other.core_);
        }
        return *this;
    }
    ~Event() { detail::EventCore::Retire(std::move(core_)); }

    // Contract: when `object` is not an Object, the caller keeps it alive while
    // it is subscribed (unsubscribe it, or hold a ScopedConnection in it).
    // Subscribing the same pair twice adds it twice; it is then called twice.
    template <class T, detail::ListenerMethod<T, Args...> M>
    Connection Subscribe(T& object, M method) {
        using C = typename detail::MemberClass<M>::Type;
        using Target = std::conditional_t<std::is_const_v<T>, const C, C>;
        detail::ListenerEntry entry;
        entry.call = reinterpret_cast<void (*)()>(&CallMethod<Target, M>);
        entry.payload.target = const_cast<C*>(static_cast<const C*>(std::addressof(object)));
        std::memcpy(entry.payload.method, &method, sizeof(M));
        entry.key = ListenerKey::Method(object, method);
        entry.liveness = detail::ObjectIdOf(object);
        return Add(std::move(entry));
    }
    template <class T, detail::ListenerMethod<T, Args...> M>
    Connection Subscribe(T* object, M method) {
        if (object == nullptr) {
            detail::LogEventError(EVENT_NULL_TARGET, ObjectId{});
            return {};
        }
        return Subscribe(*object, method);
    }

    // Removes the most recently added subscription of the pair, so that
    // subscribe/unsubscribe pairs nest. Returns false (and does nothing) when
    // the pair is not subscribed.
    template <class T, detail::MemberFunction M>
    bool Unsubscribe(T& object, M method) {
        return core_ != nullptr && core_->RemoveLast(ListenerKey::Method(object, method));
    }
    template <class T, detail::MemberFunction M>
    bool Unsubscribe(T* object, M method) {
        return object != nullptr && Unsubscribe(*object, method);
    }

    // A free function or lambda; it is only removed through its Connection.
    // Contract: what it captures must outlive the subscription.
    template <detail::ListenerCallable<Args...> F>
    [[nodiscard]] Connection Subscribe(F&& callable) {
        return SubscribeCallable(ListenerKey(), nullptr, std::forward<F>(callable));
    }
    // A callable that belongs to `owner`: skipped and dropped once the owner is
    // destroyed, and logged with the owner as context when it throws.
    template <detail::ListenerCallable<Args...> F>
    [[nodiscard]] Connection Subscribe(const Object& owner, F&& callable) {
        return SubscribeCallable(ListenerKey(), &owner, std::forward<F>(callable));
    }
    // A type-erased callable with an identity of the caller's choice, removed by
    // Unsubscribe(key) (most recent first) or by its Connection. `owner` may be
    // null; when set it works as in Subscribe(owner, callable).
    template <detail::ListenerCallable<Args...> F>
    Connection Subscribe(const ListenerKey& key, const Object* owner, F&& callable) {
        return SubscribeCallable(key, owner, std::forward<F>(callable));
    }

    bool Unsubscribe(const ListenerKey& key) {
        return !key.IsNone() && core_ != nullptr && core_->RemoveLast(key);
    }
    // A connection of another event is left alone.
    void Unsubscribe(const Connection& connection) {
        if (core_ != nullptr && !connection.core_.owner_before(core_) &&
            !core_.owner_before(connection.core_)) {
            core_->Disconnect(connection.id_);
        }
    }

    void Invoke(Args... args) const {
        detail::EventCore* core = core_.get();
        if (core == nullptr || core->Empty()) return;
        const detail::EventCore::CallScope scope(*core);
        for (std::size_t i = 0; i < scope.Count(); ++i) {
            // Looked up again each time: a listener may have grown the list.
            detail::ListenerEntry& entry = core->Entry(i);
            if (entry.call == nullptr) continue;
            if (entry.liveness.index != 0 && !Object::IsAlive(entry.liveness)) {
                core->DropDead(i);
                continue;
            }
            const auto call = reinterpret_cast<Thunk>(entry.call);
            const ObjectId liveness = entry.liveness;
            try {
                call(entry.payload, args...);
            } catch (const std::exception& error) {
                detail::LogEventError(error.what(), liveness);
            } catch (...) {
                detail::LogEventError(EVENT_UNKNOWN_EXCEPTION, liveness);
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Listeners that a call would reach now (removed ones and those of dead
    // objects are not counted).
    std::size_t Count() const { return core_ != nullptr ? core_->LiveCount() : 0; }
    bool HasListeners() const { return core_ != nullptr && core_->AnyLive(); }
    void Clear() {
        if (core_ != nullptr) core_->Clear();
    }

  private:
    // A thunk reads all it needs from the payload before making the call: the
    // payload lives in the list, which a listener may grow (and so move).
    using Thunk = void (*)(const detail::ListenerPayload&, Args...);

    template <class Target, class M>
    static void CallMethod(const detail::ListenerPayload& payload, Args... args) {
        M method;
        std::memcpy(&method, payload.method, sizeof(M));
        static_cast<void>((static_cast<Target*>(payload.target)->*method)(args...));
    }
    template <class F>
    static void CallCallable(const detail::ListenerPayload& payload, Args... args) {
        static_cast<void>(std::invoke(*static_cast<F*>(payload.target), args...));
    }

    template <class F>
    Connection SubscribeCallable(const ListenerKey& key, const Object* owner, F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            // Null function pointers and empty std::functions; a capture-less
            // lambda converts to a non-null pointer and passes.
            if (!static_cast<bool>(callable)) {
                detail::LogEventError(EVENT_EMPTY_LISTENER, ObjectId{});
                return {};
            }
        }
        auto box = std::make_unique<detail::CallableBox<Stored>>(std::forward<F>(callable));
        detail::ListenerEntry entry;
        entry.call = reinterpret_cast<void (*)()>(&CallCallable<Stored>);
        entry.payload.target = &box->callable;
        entry.box = std::move(box);
        entry.key = key;
        entry.liveness = owner != nullptr ? owner->Id() : ObjectId{};
        return Add(std::move(entry));
    }

    Connection Add(detail::ListenerEntry entry) {
        if (core_ == nullptr) core_ = std::make_shared<detail::EventCore>();
        const std::uint64_t id = core_->Add(std::move(entry));
        return Connection(core_, id);
    }

    std::shared_ptr<detail::EventCore> core_;  // created by the first subscription
};

}  // namespace platform
