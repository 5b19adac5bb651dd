#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace platform {

class Texture2D;
class World;

enum class GuiCommandKind : std::uint8_t { Label, Box, Button, TextField, Texture };

std::string_view GuiCommandKindName(GuiCommandKind kind);

// How a texture fills its rectangle.
enum class ScaleMode : std::uint8_t { StretchToFill, ScaleAndCrop, ScaleToFit };

// One immediate-mode GUI element as it was drawn. Rectangles are in GUI
// pixels: origin at the top-left corner of the screen, x right, y down (screen
// points have y up: a screen point's GUI y is the screen height minus its y).
// Rectangles are kept as the caller gave them, non-finite ones included (a
// point in the camera's own plane has no screen position); a runner skips those.
struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Label;
    Rect rect;
    std::string text;  // label text, box title, button caption or field text
    // The GUI colour and the drawing component's depth when it was drawn; a
    // lower depth is in front.
    Color color = Color::White();
    int depth = 0;
    bool automaticLayout = false;  // placed by GuiLayout rather than by the caller
    bool clicked = false;          // a button that reported a click
    // Texture draws only.
    ObjectId texture;
    std::string textureName;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
    // The component whose GUI step drew it; none for calls made outside one.
    ObjectId source;
    std::string sourceName;

    // "Label (0, 10, 300, 50) depth 0 'Pres 1, 2 or 3'", for runners and failure messages.
    std::string ToString() const;
};

// The world's immediate-mode GUI: the commands of the current frame's GUI pass,
// for tests to assert on and a runner to draw. The list starts afresh with the
// first GUI call of each frame, and a frame that draws nothing shows an empty
// list.
//
// State, as the engine keeps it:
// - The GUI colour is global: it tints every element drawn after it is set, in
//   later components and later frames too, until it is set again (a component
//   that sets it and does not reset it tints what others draw next).
// - The depth belongs to the component whose GUI step sets it and lasts until
//   that component sets it again; every component starts at 0. The elements of
//   a component carry the depth it had when it drew them.
// - Automatic layout is per component as well: each component's elements of a
//   frame stack from the top-left corner, one row of LAYOUT_LINE_HEIGHT pixels
//   each, as wide as the screen.
// The drawing component is World::RunningComponent(); calls made outside a GUI
// step share one anonymous slot.
//
// Gui and GuiLayout give gameplay class-level access to the current world's
// recorder; their hooks call them from OnGui.
class GuiRecorder {
  public:
    static constexpr float LAYOUT_LINE_HEIGHT = 22.0f;

    explicit GuiRecorder(World& world) : world_(world) {}

    // In call order. Do not keep the reference past the next GUI call.
    const std::vector<GuiCommand>& Commands() const;
    // Back to front: by depth, highest first, call order within a depth.
    std::vector<GuiCommand> InDrawOrder() const;

    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    int GetDepth() const;
    void SetDepth(int depth);

    void Label(const Rect& rect, std::string_view text);
    void Box(const Rect& rect, std::string_view text);
    // True in the frame that takes a queued click inside the rectangle.
    bool Button(const Rect& rect, std::string_view text);
    // Returns the text unchanged: the runtime has no keyboard focus to edit it.
    std::string TextField(const Rect& rect, std::string_view text);
    // A missing texture is refused with a logged error.
    void DrawTexture(const Rect& rect, const Ref<Texture2D>& texture,
                     ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true);
    void LayoutLabel(std::string_view text);

    // A mouse click at a GUI point, taken by the first button drawn under it in
    // the next frame's GUI pass; dropped when no button takes it then.
    void QueueClick(const Vector2& guiPoint);

  private:
    // What a component keeps between its GUI steps.
    struct Drawer {
        ObjectId component;
        int depth = 0;
        std::uint64_t layoutFrame = 0;
        float layoutY = 0.0f;
    };

    bool IsCurrentFrame() const;
    // Starts the frame's list on the first call of a new frame.
    void Sync();
    ObjectId RunningId() const;
    const Drawer* FindDrawer() const;
    Drawer& CurrentDrawer();
    GuiCommand& Add(GuiCommandKind kind, const Rect& rect, std::string_view text);

    World& world_;
    std::uint64_t frame_ = 0;
    std::vector<GuiCommand> commands_;
    std::vector<Drawer> drawers_;
    Color color_ = Color::White();
    bool clickQueued_ = false;
    std::uint64_t clickFrame_ = 0;
    Vector2 clickPoint_;
};

}  // namespace platform
