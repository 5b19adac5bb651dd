/*
 * Records a frame's immediate-mode GUI calls as commands. Each recorded element goes through Sync,
 * which empties the list once the frame count has moved on, and through Add, which stamps it with
 * the global colour and the running component's depth. The const readers cannot sync, so they
 * compare frames and show an empty list in place of a stale one. Depth and layout position live in
 * per-component drawers that outlast the frame, and a queued click waits there for the next
 * frame's buttons.
 */
#include "platform/render/gui_recorder.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/render/display.h"
#include "platform/render/texture2d.h"

namespace platform {
namespace {

constexpr std::string_view TEXTURE_MISSING =
    "GUI DrawTexture was called without a texture; nothing is drawn.";

// Commands returns a reference, so its empty result must outlive the call; one static vector
// serves every recorder.
const std::vector<GuiCommand>& NoCommands() {
    static const std::vector<GuiCommand> none;
    return none;
}

}  // namespace

std::string_view GuiCommandKindName(GuiCommandKind kind) {
    switch (kind) {
        case GuiCommandKind::Label:
            return "Label";
        case GuiCommandKind::Box:
            return "Box";
        case GuiCommandKind::Button:
            return "Button";
        case GuiCommandKind::TextField:
            return "TextField";
        case GuiCommandKind::Texture:
            return "Texture";
    }
    return "Unknown";
}

std::string GuiCommand::ToString() const {
    std::string out(GuiCommandKindName(kind));
    out += " (";
    out += math::FloatToText(rect.x);
    out += ", ";
    out += math::FloatToText(rect.y);
    out += ", ";
    out += math::FloatToText(rect.width);
    out += ", ";
    out += math::FloatToText(rect.height);
    out += ") depth ";
    out += std::to_string(depth);
    out += " colour ";
    out += color.ToString();
    out += " '";
    // DrawTexture records an empty text, so the texture's name goes between the quotes instead.
    out += kind == GuiCommandKind::Texture ? textureName : text;
    out += '\'';
    return out;
}

bool GuiRecorder::IsCurrentFrame() const {
    return frame_ == world_.GetTime().FrameCount();
}

// Must run before a call reads frame_ or appends to commands_; otherwise new elements would join
// the previous frame's list. Later calls in the same frame return at once.
void GuiRecorder::Sync() {
    if (IsCurrentFrame()) return;
    frame_ = world_.GetTime().FrameCount();
    commands_.clear();
    // Drawers of destroyed components go; the anonymous slot stays.
    std::erase_if(drawers_, [](const Drawer& d) {
        return d.component != ObjectId{} && !Object::IsAlive(d.component);
    });
    // Needs the new frame_ set above. A click queued in frame 7 has clickFrame_ 8: it survives the
    // sync of frame 8 and is dropped by the first sync after that, even if frame 8 made no GUI
    // call.
    if (clickQueued_ && clickFrame_ < frame_) clickQueued_ = false;
}

ObjectId GuiRecorder::RunningId() const {
    const Component* running = world_.RunningComponent();
    return running != nullptr ? running->Id() : ObjectId{};
}

// The const lookup behind GetDepth: it creates no drawer, so a component that has none yet simply
// reads as depth 0.
const GuiRecorder::Drawer* GuiRecorder::FindDrawer() const {
    const ObjectId id = RunningId();
    for (const Drawer& d : drawers_)
        if (d.component == id) return &d;
    return nullptr;
}

// Adds a drawer on first use. The reference is good only until drawers_ next grows or is pruned,
// so call Sync before this and not between this and the use of the result.
GuiRecorder::Drawer& GuiRecorder::CurrentDrawer() {
    const ObjectId id = RunningId();
    for (Drawer& d : drawers_)
        if (d.component == id) return d;
    Drawer& added = drawers_.emplace_back();
    added.component = id;
    return added;
}

const std::vector<GuiCommand>& GuiRecorder::Commands() const {
    return IsCurrentFrame() ? commands_ : NoCommands();
}

std::vector<GuiCommand> GuiRecorder::InDrawOrder() const {
    std::vector<GuiCommand> out = Commands();
    // Sorts a copy, leaving Commands in call order. The sort has to be stable to keep call order
    // within a depth: A at 0, B at 5 and C at 0 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const GuiCommand& a, const GuiCommand& b) { return a.depth > b.depth; });
    return out;
}

int GuiRecorder::GetDepth() const {
    const Drawer* drawer = FindDrawer();
    return drawer != nullptr ? drawer->depth : 0;
}

void GuiRecorder::SetDepth(int depth) {
    Sync();
    CurrentDrawer().depth = depth;
}

// The returned reference lasts only until commands_ next grows or is cleared, so callers fill in
// their extra fields straight away.
GuiCommand& GuiRecorder::Add(GuiCommandKind kind, const Rect& rect, std::string_view text) {
    Sync();
    const int depth = CurrentDrawer().depth;
    GuiCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.rect = rect;
    command.text = std::string(text);
    command.color = color_;
    command.depth = depth;
    if (const Component* running = world_.RunningComponent()) {
        command.source = running->Id();
        command.sourceName = running->Name();
    }
    return command;
}

void GuiRecorder::Label(const Rect& rect, std::string_view text) {
    Add(GuiCommandKind::Label, rect, text);
}

void GuiRecorder::Box(const Rect& rect, std::string_view text) {
    Add(GuiCommandKind::Box, rect, text);
}

bool GuiRecorder::Button(const Rect& rect, std::string_view text) {
    GuiCommand& command = Add(GuiCommandKind::Button, rect, text);
    // The first button in call order that contains the point takes the click, whatever its depth.
    // Clearing the flag here keeps an overlapping button drawn later from reporting the same
    // click.
    if (clickQueued_ && clickFrame_ == frame_ && rect.Contains(clickPoint_)) {
        clickQueued_ = false;
        command.clicked = true;
    }
    return command.clicked;
}

std::string GuiRecorder::TextField(const Rect& rect, std::string_view text) {
    Add(GuiCommandKind::TextField, rect, text);
    return std::string(text);
}

void GuiRecorder::DrawTexture(const Rect& rect, const Ref<Texture2D>& texture, ScaleMode scaleMode,
                              bool alphaBlend) {
    const Texture2D* drawn = texture.TryGet();
    // Checked before Add, so a refused draw leaves no half-filled command in the list.
    if (drawn == nullptr) {
        Log::Error(TEXTURE_MISSING, world_.RunningComponent());
        return;
    }
    GuiCommand& command = Add(GuiCommandKind::Texture, rect, {});
    command.texture = drawn->Id();
    command.textureName = drawn->Name();
    command.scaleMode = scaleMode;
    command.alphaBlend = alphaBlend;
}

void GuiRecorder::LayoutLabel(std::string_view text) {
    Sync();
    Drawer& drawer = CurrentDrawer();
    // The first label of a component in a frame goes back to the top. Three labels in one frame
    // get y 0, 22 and 44, and another component's labels start at 0 again. Sync has to come first,
    // as the test relies on an up-to-date frame_.
    if (drawer.layoutFrame != frame_) {
        drawer.layoutFrame = frame_;
        drawer.layoutY = 0.0f;
    }
    const float y = drawer.layoutY;
    drawer.layoutY += LAYOUT_LINE_HEIGHT;
    const auto width = static_cast<float>(world_.GetService<Display>().Width());
    GuiCommand& command =
        Add(GuiCommandKind::Label, Rect(0.0f, y, width, LAYOUT_LINE_HEIGHT), text);
    command.automaticLayout = true;
}

// Holds a single click: a second call before the first is taken replaces it. Aiming at the next
// frame count means that buttons still to be drawn in this frame ignore it.
void GuiRecorder::QueueClick(const Vector2& guiPoint) {
    clickQueued_ = true;
    clickFrame_ = world_.GetTime().FrameCount() + 1;
    clickPoint_ = guiPoint;
}

}  // namespace platform
