/*
 * Turns each frame's touches and left mouse button into enter, exit, down, up, click and drag
 * calls on UI entities. OnBeginFrame sorts the input into Press, Move and Release, which ask
 * Raycast what lies under the point, search upward from it for a handler and deliver the event.
 * Raycast walks a cached list of graphics, topmost first, which is rebuilt when the UI, the
 * hierarchy or the canvas order changes and otherwise only re-projected where graphics moved.
 * Targets found at the press stay in the pointer's state until release. Handlers can change the
 * pointer list, so states are looked up by id again after deliveries.
 */
#include "platform/ui/pointer_events.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

template <class Hook>
Hook* HookOf(Component& c) {
    if (c.Destroying() || !c.IsActiveAndEnabled()) return nullptr;
    return detail::BaseCast<Hook>::Of(&c);
}

template <class... Hooks>
bool HasAnyHook(const Entity& e) {
    for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
        Component& c = e.ComponentAt(i);
        if (((HookOf<Hooks>(c) != nullptr) || ...)) return true;
    }
    return false;
}

// The hit entity or its nearest ancestor with an enabled component that has
// one of the hooks.
template <class... Hooks>
Entity* FindHandler(Entity* from) {
    for (Transform* t = from != nullptr ? &from->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        Entity& e = t->GetEntity();
        // An entity being destroyed ends the search with no handler; its ancestors are not tried
        // in its place.
        if (e.Destroying()) return nullptr;
        if (HasAnyHook<Hooks...>(e)) return &e;
    }
    return nullptr;
}

// Calls each component of the target that has the hook. HookOf is asked again at every step, so a
// component disabled by an earlier handler is passed over.
template <class Hook, class F>
void Deliver(Entity* target, F&& call) {
    if (target == nullptr || target->Destroying()) return;
    // A handler may add components: walk by index.
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& c = target->ComponentAt(i);
        if (Hook* hook = HookOf<Hook>(c)) World::Guarded(c, [&] { call(*hook); });
    }
}

bool Cross(const Vector2& a, const Vector2& b, const Vector2& p, float& out) {
    out = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return out != 0.0f;
}

}  // namespace

PointerEvents::PointerEvents(World& world) : world_(world) {
    // The input of a frame is fixed by the input service's begin-frame step,
    // which must run first: make sure it exists before this one.
    world.GetService<InputSystem>();
}

// The graphics can outlive this system while their watches report into moved_, so they are
// detached here. The id is checked first because the stored pointer may belong to a graphic
// already gone.
PointerEvents::~PointerEvents() {
    for (HitEntry& entry : hits_)
        if (Object::IsAlive(entry.id)) entry.graphic->HitWatch().Reset();
}

PointerEvents::PointerState& PointerEvents::StateFor(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

void PointerEvents::OnBeginFrame(World& world) {
    InputSystem* input = world.FindService<InputSystem>();
    if (input == nullptr) return;
    for (PointerState& p : pointers_)
        p.seen = false;
    // Touches may be added to the list while handlers run (a handler making a
    // canvas): copy the frame's touches first.
    const std::vector<Touch> touches = input->Touches();
    std::vector<int> ended;
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            PointerState& p = StateFor(touch.fingerId);
            p.seen = true;
            p.lastPosition = touch.position;
            p.position = touch.position;
            Press(touch.fingerId, touch.position);
            continue;
        }
        if (Find(touch.fingerId) == nullptr) {
            // A finger this system has not seen begin (it began and ended
            // within one frame, a tap): pressed where it began.
            const Vector2 start = touch.position - touch.deltaPosition;
            // Only the press happens here; the code below then moves or releases at the current
            // position. With a position of (50,20) and a movement of (3,0), the press is at
            // (47,20).
            PointerState& fresh = StateFor(touch.fingerId);
            fresh.lastPosition = start;
            fresh.position = start;
            Press(touch.fingerId, start);
        }
        PointerState& p = StateFor(touch.fingerId);
        p.seen = true;
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            Move(touch.fingerId, touch.position);
        } else {
            Release(touch.fingerId, touch.position);
            ended.push_back(touch.fingerId);
        }
    }
    // Release keeps the state, so the hover can still be cleared here with an exit event. Only
    // then is the state dropped, and a later touch with the same id starts afresh.
    for (int id : ended) {
        UpdateHover(id, nullptr);
        pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                       [id](const PointerState& p) { return p.id == id; }),
                        pointers_.end());
    }

    const Vector3 mouse = input->MousePosition();
    const Vector2 mousePosition{mouse.x, mouse.y};
    const bool down = input->GetMouseButtonDown(0);
    const bool up = input->GetMouseButtonUp(0);
    const bool known = std::any_of(pointers_.begin(), pointers_.end(),
                                   [](const PointerState& p) { return p.id == MOUSE_POINTER; });
    if (!known) {
        // The mouse becomes a pointer once it moves or presses.
        if (!down && !up && mousePosition.x == lastMouse_.x && mousePosition.y == lastMouse_.y)
            return;
        PointerState& p = StateFor(MOUSE_POINTER);
        p.lastPosition = lastMouse_;
        p.position = lastMouse_;
    }
    lastMouse_ = mousePosition;
    StateFor(MOUSE_POINTER).seen = true;
    // Press takes in this frame's movement itself. A press and a release in one frame both run, in
    // that order, so a quick click is not lost.
    if (down) {
        Press(MOUSE_POINTER, mousePosition);
    } else {
        Move(MOUSE_POINTER, mousePosition);
    }
    if (up) Release(MOUSE_POINTER, mousePosition);
}

// Position, press point and flags come from the state, so callers must update the state before
// they build the event.
PointerEvent PointerEvents::EventFor(const PointerState& p, Entity* hit,
                                     const Vector2& delta) const {
    PointerEvent event;
    event.pointerId = p.id;
    event.position = p.position;
    event.delta = delta;
    event.pressPosition = p.pressPosition;
    event.hit = hit;
    event.pressHit = p.pressHit;
    event.pressed = p.pressed;
    event.dragging = p.dragging;
    return event;
}

// A graphic in a non-interactable group is still returned, with interactable false. Callers keep
// it as the event's hit but search for handlers from null, so it covers what lies below without
// reacting.
Entity* PointerEvents::HitEntity(const Vector2& position, bool& interactable) {
    UiGraphic* graphic = Raycast(position);
    if (graphic == nullptr) {
        interactable = false;
        return nullptr;
    }
    interactable = UiGroup::InteractableAt(graphic->GetEntity());
    return &graphic->GetEntity();
}

// Hover belongs to the handler entity, not the graphic, so moving between two graphics under one
// handler sends nothing. The new target is stored before delivery, and exit goes out before enter,
// both with the same event.
void PointerEvents::UpdateHover(int id, Entity* hit) {
    Entity* target = FindHandler<PointerEnterHook, PointerExitHook>(hit);
    PointerState* p = Find(id);
    if (p == nullptr) return;
    Entity* old = p->hover.TryGet();
    if (target == old) return;
    p->hover = target;
    const PointerEvent event = EventFor(*p, hit, {});
    Deliver<PointerExitHook>(old, [&](PointerExitHook& h) { h.OnPointerExit(event); });
    Deliver<PointerEnterHook>(target, [&](PointerEnterHook& h) { h.OnPointerEnter(event); });
}

PointerEvents::PointerState* PointerEvents::Find(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void PointerEvents::Press(int id, const Vector2& position) {
    // The pointer may have moved in the same frame as the press. Move runs first so the hover
    // follows; the pointer is not yet pressed, so no drag can come of it.
    if (PointerState* p = Find(id);
        p != nullptr && !p->pressed && (position.x != p->position.x || position.y != p->position.y))
        Move(id, position);
    bool interactable = false;
    Entity* hit = HitEntity(position, interactable);
    UpdateHover(id, interactable ? hit : nullptr);
    PointerState* p = Find(id);
    if (p == nullptr) return;
    p->pressed = true;
    p->dragging = false;
    p->position = position;
    p->lastPosition = position;
    p->pressPosition = position;
    p->pressHit = hit;
    Entity* handlerFrom = interactable ? hit : nullptr;
    // Each kind of handler is searched for separately, so they can be different entities, such as
    // a button inside a draggable panel.
    Entity* down = FindHandler<PointerDownHook>(handlerFrom);
    p->downTarget = down;
    p->clickTarget = FindHandler<PointerClickHook>(handlerFrom);
    p->dragTarget = FindHandler<DragBeginHook, DragHook, DragEndHook>(handlerFrom);
    const PointerEvent event = EventFor(*p, hit, {});
    Deliver<PointerDownHook>(down, [&](PointerDownHook& h) { h.OnPointerDown(event); });
}

void PointerEvents::Move(int id, const Vector2& position) {
    PointerState* p = Find(id);
    if (p == nullptr) return;
    // A pointer at rest stops here: no raycast, no hover change and no drag event.
    if (position.x == p->position.x && position.y == p->position.y) return;
    const Vector2 delta = position - p->position;
    p->lastPosition = p->position;
    p->position = position;
    bool interactable = false;
    Entity* hit = HitEntity(position, interactable);
    UpdateHover(id, interactable ? hit : nullptr);
    p = Find(id);
    if (p == nullptr || !p->pressed) return;
    Entity* target = p->dragTarget.TryGet();
    if (target == nullptr) return;
    if (!p->dragging) {
        // The distance is taken from the press point and must exceed the threshold. With 10 pixels
        // and a press at (100,100), a move to (106,108) is exactly 10 away and starts nothing;
        // going on to (107,108), about 10.6 away, sends begin drag and a first drag, both with
        // that step's delta of (1,0).
        if (!((position - p->pressPosition).Magnitude() > dragThreshold)) return;
        p->dragging = true;
        const PointerEvent event = EventFor(*p, hit, delta);
        Deliver<DragBeginHook>(target, [&](DragBeginHook& h) { h.OnBeginDrag(event); });
    }
    p = Find(id);
    if (p == nullptr) return;
    const PointerEvent event = EventFor(*p, hit, delta);
    Deliver<DragHook>(p->dragTarget.TryGet(), [&](DragHook& h) { h.OnDrag(event); });
}

void PointerEvents::Release(int id, const Vector2& position) {
    // The last stretch of movement counts first: it can still start a drag, which then rules out
    // the click.
    Move(id, position);
    PointerState* p = Find(id);
    if (p == nullptr || !p->pressed) return;
    bool interactable = false;
    Entity* hit = HitEntity(position, interactable);
    p->pressed = false;
    // Built after pressed is cleared but while dragging still stands, so a handler can tell the
    // end of a drag from a plain release.
    const PointerEvent event = EventFor(*p, hit, {});
    Entity* down = p->downTarget.TryGet();
    Entity* click = p->clickTarget.TryGet();
    Entity* drag = p->dragTarget.TryGet();
    const bool dragged = p->dragging;
    // The targets were copied out above, so the state is already idle when the handlers run.
    p->dragging = false;
    p->downTarget.Reset();
    p->clickTarget.Reset();
    p->dragTarget.Reset();
    Deliver<PointerUpHook>(down, [&](PointerUpHook& h) { h.OnPointerUp(event); });
    // The release must find the same click handler as the press, not the same graphic: pressing a
    // button's label and letting go on its background still clicks.
    if (!dragged && click != nullptr && interactable && FindHandler<PointerClickHook>(hit) == click)
        Deliver<PointerClickHook>(click, [&](PointerClickHook& h) { h.OnPointerClick(event); });
    if (dragged) Deliver<DragEndHook>(drag, [&](DragEndHook& h) { h.OnEndDrag(event); });
}

// ---------------------------------------------------------------- hit list

UiGraphic* PointerEvents::Raycast(const Vector2& screen) {
    RefreshHitList();
    for (HitEntry& entry : hits_) {
        // The camera may have moved while the graphic stood still, so the screen corners are
        // worked out anew.
        if (entry.followsCamera) Project(entry);
        if (!Inside(entry, screen)) continue;
        UiGraphic* graphic = entry.graphic;
        if (!graphic->raycastTarget || graphic->Destroying()) continue;
        if (!UiGroup::BlocksRaycastsAt(graphic->GetEntity())) continue;
        return graphic;
    }
    return nullptr;
}

void PointerEvents::RefreshHitList() {
    UiSystem* ui = world_.FindService<UiSystem>();
    if (ui == nullptr) {
        hits_.clear();
        return;
    }
    bool rebuild = ui->Version() != uiVersion_ ||
                   Transform::HierarchyChangeCount() != hierarchyVersion_ ||
                   sortOrders_.size() != ui->Canvases().size();
    // The size check above has passed here, so one index serves both the canvases and the sort
    // orders copied at the last build.
    if (!rebuild)
        for (std::size_t i = 0; i < sortOrders_.size(); ++i)
            if (ui->Canvases()[i]->sortOrder != sortOrders_[i]) rebuild = true;
    if (rebuild) {
        BuildHitList();
        return;
    }
    if (moved_.Empty()) return;
    moved_.Take(movedScratch_);
    for (TransformWatch* watch : movedScratch_) {
        UiGraphic* graphic = static_cast<GraphicWatch*>(watch)->graphic;
        if (graphic->hitIndex >= 0 && static_cast<std::size_t>(graphic->hitIndex) < hits_.size())
            Project(hits_[static_cast<std::size_t>(graphic->hitIndex)]);
    }
}

void PointerEvents::BuildHitList() {
    UiSystem& ui = world_.GetService<UiSystem>();
    // Old entries are detached first, or graphics that drop out of the list would keep reporting
    // moves with a stale index.
    for (HitEntry& entry : hits_) {
        if (!Object::IsAlive(entry.id)) continue;
        entry.graphic->HitWatch().Reset();
        entry.graphic->hitIndex = -1;
    }
    hits_.clear();
    moved_.Clear();
    uiVersion_ = ui.Version();
    hierarchyVersion_ = Transform::HierarchyChangeCount();
    sortOrders_.clear();
    for (const Canvas* canvas : ui.Canvases())
        sortOrders_.push_back(canvas->sortOrder);

    // Root canvases, topmost first: higher sort order, then the later enabled.
    std::vector<Canvas*> roots;
    // Walking backwards puts the later enabled canvas first, and the stable sort keeps that order
    // among equal sort orders. Graphics under a nested canvas are reached through its root.
    for (auto it = ui.Canvases().rbegin(); it != ui.Canvases().rend(); ++it)
        if ((*it)->IsActiveAndEnabled() && (*it)->IsRootCanvas()) roots.push_back(*it);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });

    for (Canvas* canvas : roots) {
        // Drawing order (parents before children, siblings in order), then
        // reversed: the last drawn is hit first.
        graphicsScratch_.clear();
        std::vector<const Transform*> stack{&canvas->GetTransform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const Entity& e = t->GetEntity();
            if (!e.ActiveInHierarchy() || e.Destroying()) continue;
            for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
                Component& c = e.ComponentAt(i);
                if (c.Destroying() || !c.IsActiveAndEnabled()) continue;
                if (auto* graphic = dynamic_cast<UiGraphic*>(&c))
                    graphicsScratch_.push_back(graphic);
            }
            const auto& children = t->Children();
            // Pushed in reverse so that the first child is popped first. For a root R with
            // children A and B, and A1 under A, the walk gives R, A, A1, B, and the hit order is
            // B, A1, A, R.
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                stack.push_back(*child);
        }
        const bool follows = canvas->renderMode != CanvasMode::Overlay;
        for (auto it = graphicsScratch_.rbegin(); it != graphicsScratch_.rend(); ++it) {
            UiGraphic* graphic = *it;
            // Lets RefreshHitList find the entry of a moved graphic; it holds until the next
            // build, as the list is not reordered in between.
            graphic->hitIndex = static_cast<int>(hits_.size());
            graphic->HitWatch().Watch(graphic->GetTransform(), moved_);
            hits_.push_back({graphic, graphic->Id(), {}, {}, true, follows});
            Project(hits_.back());
        }
    }
}

void PointerEvents::Project(HitEntry& entry) const {
    UiGraphic& graphic = *entry.graphic;
    const UiRect* rect = graphic.GetUiRect();
    if (rect == nullptr) {
        // Empty bounds make Inside refuse the entry, since an upright one needs a width and height
        // above 0.
        entry.bounds = {};
        entry.upright = true;
        return;
    }
    const Canvas* canvas = graphic.GetCanvas();
    const std::array<Vector3, 4> corners = rect->WorldCorners();
    for (std::size_t i = 0; i < 4; ++i)
        entry.quad[i] = canvas != nullptr ? canvas->WorldToScreen(corners[i])
                                          : Vector2{corners[i].x, corners[i].y};
    const auto& q = entry.quad;
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vector2& v : q) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    entry.bounds = Rect::MinMaxRect(x0, y0, x1, y1);
    // Exact comparison is enough: corners off by a rounding error only send the entry to the quad
    // test.
    entry.upright = q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y;
}

bool PointerEvents::Inside(const HitEntry& entry, const Vector2& point) {
    const Rect& b = entry.bounds;
    if (!(point.x >= b.x && point.x <= b.x + b.width && point.y >= b.y &&
          point.y <= b.y + b.height))
        return false;
    if (entry.upright) return b.width > 0.0f && b.height > 0.0f;
    // A convex quad: the point is on the same side of all four edges.
    bool positive = false, negative = false;
    // The corners may run either way round, so only mixed signs mean outside, and 0 counts for
    // neither side. For the diamond (5,0), (0,5), (5,10), (10,5), the point (1,1) gives 15 on the
    // first edge and -25 on the second, so it misses although it lies within the bounds; the
    // centre gives -25 four times.
    for (std::size_t i = 0; i < 4; ++i) {
        float side = 0.0f;
        Cross(entry.quad[i], entry.quad[(i + 1) % 4], point, side);
        positive |= side > 0.0f;
        negative |= side < 0.0f;
    }
    return !(positive && negative);
}

}  // namespace platform
