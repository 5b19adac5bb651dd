/*
 * Turns input events into one snapshot of keys, mouse and touches per frame, which the queries
 * read until the next frame begins. Events wait in two places: the playing timeline, read from
 * cursor_ on, and the posted_ list. OnBeginFrame clears the state that lasts one frame, sends the
 * due events of both sources through Apply, then rebuilds touches_ from slots_. It picks the due
 * timeline events by the world's frame count, so that count must already be the new frame's when
 * it runs.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/math/functions.h"

namespace platform {
namespace {

constexpr std::string_view HORIZONTAL = "Horizontal";
constexpr std::string_view VERTICAL = "Vertical";

std::string FrameText(std::uint64_t frame) {
    return "frame " + std::to_string(frame);
}

std::size_t KeyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}

// Must pass before KeyIndex is used: a negative value cast to std::size_t would become a huge
// index into the bitsets.
bool InTable(KeyCode key) {
    const int value = static_cast<int>(key);
    return value > 0 && value < KEY_CODE_LIMIT;
}

// Relies on the mouse key codes being consecutive: button 2 is the code two after Mouse0. Check
// ValidButton first where the number comes from a caller, since -1 would land on the code just
// before Mouse0.
KeyCode ButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool ValidButton(int button) {
    return button >= 0 && button < MOUSE_BUTTON_COUNT;
}

bool Ending(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    frame_ = world_.GetTime().FrameCount();
    DefineAxis(std::string(HORIZONTAL), {KeyCode::A, KeyCode::LeftArrow},
               {KeyCode::D, KeyCode::RightArrow});
    DefineAxis(std::string(VERTICAL), {KeyCode::S, KeyCode::DownArrow},
               {KeyCode::W, KeyCode::UpArrow});
}

// ---------------------------------------------------------------- sources

void InputSystem::Play(InputTimeline timeline) {
    // Only the source changes here. Held keys, live touches and axis values carry over from
    // whatever fed them before.
    timeline_ = std::move(timeline);
    cursor_ = 0;
    // Frames up to the world's count have begun (or are under way): their state is fixed.
    const auto begun = static_cast<std::int64_t>(world_.GetTime().FrameCount());
    const auto& events = timeline_.Events();
    // With 10 frames begun and events at frames 5, 10 and 11, cursor_ stops at 2, and the event
    // for frame 11 is the first to be applied.
    while (cursor_ < events.size() && events[cursor_].frame <= begun)
        ++cursor_;
    if (cursor_ > 0)
        Log::Warning("The input timeline has " + std::to_string(cursor_) +
                     " events for frames up to " + std::to_string(begun) +
                     ", which have already begun; they are skipped.");
}

// An empty timeline with the cursor at 0 makes IsPlaying false. Events already posted still apply
// at the next frame, and a key the timeline held down stays held until an up event arrives.
void InputSystem::Stop() {
    timeline_ = InputTimeline();
    cursor_ = 0;
}

void InputSystem::Post(InputEvent event) {
    // Its frame is the next one, whatever it said.
    event.frame = static_cast<std::int64_t>(world_.GetTime().FrameCount()) + 1;
    // Checked after the frame is overwritten, so a frame number the caller left unset can't be the
    // reason for a refusal.
    if (const std::string fault = event.Fault(); !fault.empty()) {
        Log::Error("The input event (" + event.ToString() + ") is refused: " + fault + ".");
        return;
    }
    posted_.push_back(std::move(event));
}

void InputSystem::DefineAxis(std::string name, std::vector<KeyCode> negative,
                             std::vector<KeyCode> positive) {
    // Redefining an axis replaces both key lists but keeps the value last set by an event.
    AxisState& axis = AxisNamed(name);
    axis.negative = std::move(negative);
    axis.positive = std::move(positive);
}

// ---------------------------------------------------------------- frame

void InputSystem::OnBeginFrame(World& world) {
    frame_ = world.GetTime().FrameCount();
    // Presses and releases last one frame, so they are cleared before this frame's events; held
    // carries over.
    keys_.down.reset();
    keys_.up.reset();

    // Ended touches were reported in the frame they ended.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [](const TouchSlot& s) { return Ending(s.touch.phase); }),
                 slots_.end());
    // Runs before the events apply, so frameStart keeps last frame's position and a touch that
    // gets no event ends up Stationary with a zero delta.
    for (TouchSlot& slot : slots_) {
        slot.frameStart = slot.touch.position;
        slot.touch.phase = TouchPhase::Stationary;
    }

    const auto& events = timeline_.Events();
    const auto frame = static_cast<std::int64_t>(frame_);
    // Compares with <= rather than ==, so an event whose frame number was passed over is applied
    // late instead of blocking those behind it.
    while (cursor_ < events.size() && events[cursor_].frame <= frame)
        Apply(events[cursor_++]);
    // The swap leaves posted_ empty, so a posted event applies in one frame only.
    std::vector<InputEvent> posted;
    posted.swap(posted_);
    for (const InputEvent& event : posted)
        Apply(event);

    // slots_ is the working state and touches_ the copy that callers see, rebuilt in the same
    // order once the events are in.
    touches_.clear();
    for (TouchSlot& slot : slots_) {
        Touch& t = slot.touch;
        t.deltaPosition = t.position - slot.frameStart;
        // Exact comparison: any change of position is a move, however small.
        const bool moved = t.position.x != slot.frameStart.x || t.position.y != slot.frameStart.y;
        // Only Stationary is promoted, so Began, Ended and Canceled survive a move. A touch that
        // begins at (10, 10) and moves to (15, 10) in one frame is Began with delta (5, 0). One
        // that moves away and back to its start within the frame stays Stationary.
        if (t.phase == TouchPhase::Stationary && moved) t.phase = TouchPhase::Moved;
        touches_.push_back(t);
    }
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            Press(event.key, event.type == InputEventType::KeyDown);
            break;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            Press(ButtonKey(event.button), event.type == InputEventType::MouseButtonDown);
            break;
        case InputEventType::MouseMove:
            if (event.position) mousePosition_ = *event.position;
            break;
        case InputEventType::Axis:
            AxisNamed(event.axis).value = event.value;
            break;
        case InputEventType::TouchBegin:
        case InputEventType::TouchMove:
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel:
            ApplyTouch(event);
            break;
    }
}

// Edges are recorded only when held changes. For a held key, an up followed by a down in one frame
// sets both up and down and leaves it held.
void InputSystem::Press(KeyCode key, bool down) {
    if (!InTable(key)) return;
    const std::size_t i = KeyIndex(key);
    if (down && !keys_.held[i]) {
        keys_.held[i] = true;
        keys_.down[i] = true;
    } else if (!down && keys_.held[i]) {
        keys_.held[i] = false;
        keys_.up[i] = true;
    }
}

void InputSystem::ApplyTouch(const InputEvent& event) {
    const std::string who = "touch " + std::to_string(event.finger);
    if (event.type == InputEventType::TouchBegin) {
        // Searches touches that ended in this frame too, so a finger can't end and begin again
        // within one frame. This keeps each finger id at most once in slots_.
        const bool listed = std::any_of(slots_.begin(), slots_.end(), [&](const TouchSlot& s) {
            return s.touch.fingerId == event.finger;
        });
        if (listed) {
            Log::Error("Input at " + FrameText(frame_) + ": " + who +
                       " began while that finger is still on the screen; the event is ignored.");
            return;
        }
        TouchSlot slot;
        slot.touch.fingerId = event.finger;
        // Read without a test, so a begin event has to carry a position by the time it gets here.
        slot.touch.position = *event.position;
        slot.touch.phase = TouchPhase::Began;
        slot.frameStart = *event.position;
        slots_.push_back(slot);
        return;
    }
    TouchSlot* slot = FindLiveTouch(event.finger);
    if (slot == nullptr) {
        Log::Error("Input at " + FrameText(frame_) + ": " + who +
                   " moved or ended, but that finger is not touching; the event is ignored.");
        return;
    }
    // A move changes only the position; OnBeginFrame decides the phase by comparing it with
    // frameStart.
    if (event.position) slot->touch.position = *event.position;
    if (event.type == InputEventType::TouchEnd) slot->touch.phase = TouchPhase::Ended;
    if (event.type == InputEventType::TouchCancel) slot->touch.phase = TouchPhase::Canceled;
}

// The pointer goes into slots_ and is good only until a touch is added or erased.
InputSystem::TouchSlot* InputSystem::FindLiveTouch(int finger) {
    for (TouchSlot& slot : slots_)
        if (slot.touch.fingerId == finger && !Ending(slot.touch.phase)) return &slot;
    return nullptr;
}

// ---------------------------------------------------------------- queries

bool InputSystem::GetKey(KeyCode key) const {
    // The range test comes first because the bitset's operator[] does not check its index.
    return InTable(key) && keys_.held[KeyIndex(key)];
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    return InTable(key) && keys_.down[KeyIndex(key)];
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    return InTable(key) && keys_.up[KeyIndex(key)];
}

bool InputSystem::GetMouseButton(int button) const {
    return ValidButton(button) && GetKey(ButtonKey(button));
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return ValidButton(button) && GetKeyDown(ButtonKey(button));
}

bool InputSystem::GetMouseButtonUp(int button) const {
    return ValidButton(button) && GetKeyUp(ButtonKey(button));
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input: there is no touch " + std::to_string(index) + " (" +
                   std::to_string(TouchCount()) + " touches in this frame).");
        return Touch{};
    }
    // A copy, so unlike the reference from Touches() it stays good after the next frame begins.
    return touches_[static_cast<std::size_t>(index)];
}

float InputSystem::GetAxis(std::string_view name) const {
    const AxisState* axis = FindAxis(name);
    if (axis == nullptr) {
        // Remembers the names already reported, so a query made every frame doesn't fill the log.
        if (std::find(reportedAxes_.begin(), reportedAxes_.end(), name) == reportedAxes_.end()) {
            reportedAxes_.emplace_back(name);
            Log::Error("Input: the axis '" + std::string(name) + "' is not defined.");
        }
        return 0.0f;
    }
    // Several held keys on one side count once, and opposite sides cancel. With an event value of
    // 0.5, a positive key gives 1.5, clamped to 1, and a negative key gives -0.5.
    float keys = 0.0f;
    if (AnyHeld(axis->positive)) keys += 1.0f;
    if (AnyHeld(axis->negative)) keys -= 1.0f;
    return math::Clamp(axis->value + keys, -1.0f, 1.0f);
}

const InputSystem::AxisState* InputSystem::FindAxis(std::string_view name) const {
    for (const AxisState& axis : axes_)
        if (axis.name == name) return &axis;
    return nullptr;
}

// Finds or creates, so names stay unique in axes_. Creating may reallocate the vector, so don't
// keep the reference across another call.
InputSystem::AxisState& InputSystem::AxisNamed(std::string_view name) {
    for (AxisState& axis : axes_)
        if (axis.name == name) return axis;
    axes_.push_back({std::string(name), {}, {}, 0.0f});
    return axes_.back();
}

// False for an empty list, so an axis created by an event alone is moved by no key.
bool InputSystem::AnyHeld(const std::vector<KeyCode>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKey(k); });
}

}  // namespace platform
