#pragma once
// Delivery of trigger and collision notifications, shared by the 3D and 2D
// physics runtimes.
//
// A physics step only queues what happened; Deliver() runs after the step, in
// the order of queuing (which the backend makes reproducible), and calls the
// matching hook on every component of both entities of a pair, the entity's
// components in order, the first collider's entity first. Rules:
// - a notice whose colliders no longer both exist is dropped (destroying or
//   deactivating a collider sends no leave notification);
// - a component destroyed by an earlier call in the same batch gets nothing,
//   and neither do components of an entity that became inactive;
// - the backend queues a pair's enter before its leave, also within one step.
// Disabled components receive notifications too, so that a component can
// enable itself in response to a contact.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace platform {

enum class NoticeKind : std::uint8_t { TriggerEnter, TriggerLeave, CollisionEnter };

// Traits tell the queue which hooks a collider family calls:
//   struct Traits {
//       using Collider = ...;  using Collision = ...;   // Collision(receiver, other, pairData,
//       flip) static void Enter(Component&, Collider& other); static void Leave(Component&,
//       Collider& other); static void Collide(Component&, const Collision&); static Collision
//       MakeCollision(Collider& receiver, Collider& other, const PairData&, bool flip);
//   };
template <class Traits, class PairData>
class NoticeQueue {
  public:
    using ColliderT = typename Traits::Collider;

    void TriggerEnter(ColliderT& a, ColliderT& b) { Push(NoticeKind::TriggerEnter, a, b, {}); }
    void TriggerLeave(ColliderT& a, ColliderT& b) { Push(NoticeKind::TriggerLeave, a, b, {}); }
    void CollisionEnter(ColliderT& a, ColliderT& b, PairData data) {
        Push(NoticeKind::CollisionEnter, a, b, std::move(data));
    }

    bool Empty() const { return notices_.empty(); }
    std::size_t Size() const { return notices_.size(); }
    void Clear() { notices_.clear(); }

    // Delivers and empties the queue. Notices queued by a hook during delivery
    // wait for the next delivery.
    void Deliver() {
        std::vector<Notice> batch;
        batch.swap(notices_);
        for (const Notice& n : batch) {
            ColliderT* a = n.a.TryGet();
            ColliderT* b = n.b.TryGet();
            if (a == nullptr || b == nullptr) continue;
            Send(n, *a, *b, false);
            // The first side's hooks may have destroyed either collider.
            a = n.a.TryGet();
            b = n.b.TryGet();
            if (a == nullptr || b == nullptr) continue;
            Send(n, *b, *a, true);
        }
    }

  private:
    struct Notice {
        NoticeKind kind;
        Ref<ColliderT> a;
        Ref<ColliderT> b;
        PairData data;
    };

    void Push(NoticeKind kind, ColliderT& a, ColliderT& b, PairData data) {
        notices_.push_back(Notice{kind, Ref<ColliderT>(a), Ref<ColliderT>(b), std::move(data)});
    }

    void Send(const Notice& n, ColliderT& receiver, ColliderT& other, bool flip) {
        Entity& entity = receiver.GetEntity();
        const Ref<ColliderT> otherRef(other);
        const Ref<Entity> entityRef(entity);
        // Built once per side: every component of the receiving entity gets the same payload.
        std::optional<typename Traits::Collision> collision;
        if (n.kind == NoticeKind::CollisionEnter)
            collision.emplace(Traits::MakeCollision(receiver, other, n.data, flip));
        for (std::size_t i = 0; i < entity.ComponentCount(); ++i) {
            if (!entityRef || !otherRef || !entity.ActiveInHierarchy()) return;
            Component& c = entity.ComponentAt(i);
            if (c.Destroying()) continue;
            World::Guarded(c, [&] {
                switch (n.kind) {
                    case NoticeKind::TriggerEnter:
                        Traits::Enter(c, other);
                        break;
                    case NoticeKind::TriggerLeave:
                        Traits::Leave(c, other);
                        break;
                    case NoticeKind::CollisionEnter:
                        Traits::Collide(c, *collision);
                        break;
                }
            });
        }
    }

    std::vector<Notice> notices_;
};

}  // namespace platform
