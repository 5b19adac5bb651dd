/*
 * Turns the world's UI into a picture in stages: Collector flattens canvases, graphics and
 * pointers into a list of scene items in picture pixels, the painter fills an ARGB buffer from
 * that list, and the result is encoded as PNG and written to disk. Each public render function
 * builds on the one before it, from pixels to PNG bytes to file. Collecting and painting run
 * inside Guarded, which turns exceptions into failed results. Item order matters, since items are
 * listed from the bottom canvas upwards.
 */
#include "platform/picture/ui_screen_picture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/picture/detail/picture_painter.h"
#include "platform/picture/detail/ui_screen_painter.h"
#include "platform/picture/picture_options.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

using detail::UiPoint;
using detail::UiScreenItem;
using detail::UiScreenScene;

constexpr std::string_view EMPTY_PATH = "RenderUiScreen needs a file path; no picture is written.";
constexpr std::string_view UNEXPECTED = "RenderUiScreen failed: ";
const Color OUTLINE{1.0f, 1.0f, 1.0f, 0.18f};
const Color HOVER{1.0f, 1.0f, 1.0f, 0.9f};
const Color PRESSED{1.0f, 0.35f, 0.25f, 0.95f};
const Color DRAGGING{1.0f, 0.65f, 0.1f, 0.95f};

// Logs first, because the move leaves the string without a dependable value.
PictureResult Fail(std::string reason) {
    Log::Error(reason);
    return PictureResult::Failure(std::move(reason));
}

// Screen pixels (origin bottom-left) to picture pixels (origin top-left).
struct Fit {
    // A screen of 800 x 600 in a picture of 400 x 400 gives scale 0.5, x0 0 and y0 50. The
    // screen's top-left point (0, 600) then lands on (0, 50) and its bottom-right point (800, 0)
    // on (400, 350).
    double scale = 1.0;
    double x0 = 0.0, y0 = 0.0;
    double screenHeight = 0.0;
    UiPoint operator()(const Vector2& s) const {
        return {x0 + static_cast<double>(s.x) * scale,
                y0 + (screenHeight - static_cast<double>(s.y)) * scale};
    }
};

// Keeps references to the world, the options and the scene, so all three must outlive it. Collect
// appends to the scene's items and is meant for a fresh scene.
class Collector {
  public:
    Collector(World& world, const UiScreenOptions& options, UiScreenScene& scene)
        : world_(world), options_(options), scene_(scene) {}

    void Collect() {
        // At least 1 each way, because both sizes are divisors in the scale below.
        const int screenWidth = std::max(1, Screen::Width());
        const int screenHeight = std::max(1, Screen::Height());
        scene_.width = options_.width > 0 ? options_.width : screenWidth;
        scene_.height = options_.height > 0 ? options_.height : screenHeight;
        // The smaller ratio fits the whole screen; the offsets below split the space left over
        // evenly between the two sides.
        fit_.scale = std::min(static_cast<double>(scene_.width) / screenWidth,
                              static_cast<double>(scene_.height) / screenHeight);
        fit_.x0 = (scene_.width - screenWidth * fit_.scale) / 2.0;
        fit_.y0 = (scene_.height - screenHeight * fit_.scale) / 2.0;
        fit_.screenHeight = screenHeight;
        // Screen y runs up, so the top-left corner of the picture area comes from the screen point
        // with the greatest y.
        scene_.screenMin = fit_({0.0f, static_cast<float>(screenHeight)});
        scene_.screenMax = fit_({static_cast<float>(screenWidth), 0.0f});

        std::size_t canvases = 0;
        if (UiSystem* ui = world_.FindService<UiSystem>()) {
            // Has to come before the walk, which reads the meshes and rectangles that this brings
            // up to date.
            ui->RebuildNow();
            // Bottom first: lower sort order, then the earlier enabled.
            std::vector<Canvas*> roots;
            for (Canvas* canvas : ui->Canvases())
                if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
            // A stable sort is needed: canvases with equal sortOrder must keep the order in which
            // the UI system lists them.
            std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
                return a->sortOrder < b->sortOrder;
            });
            // The caption's count covers active root canvases only; nested ones are drawn as part
            // of their root's hierarchy.
            canvases = roots.size();
            for (Canvas* canvas : roots)
                Walk(*canvas, canvas->GetTransform());
        }
        // Pointers are added after all canvases, so they stand last in the item list.
        if (options_.drawPointers)
            if (const PointerEvents* pointers = world_.FindService<PointerEvents>())
                for (const PointerEvents::PointerState& p : pointers->Pointers())
                    AddPointer(p);
        scene_.backdrop = !options_.transparent;
        if (options_.drawCaption)
            scene_.caption = "UI  frame " + std::to_string(world_.GetTime().FrameCount()) + "  " +
                             std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
                             "  " + std::to_string(canvases) + " canvas" +
                             (canvases == 1 ? "" : "es");
    }

  private:
    UiPoint ToPicture(const Canvas& canvas, const Vector3& world) const {
        return fit_(canvas.WorldToScreen(world));
    }

    // Adds an entity's outline, then its graphics, then its children, depth first. An inactive or
    // dying entity takes its whole subtree out of the picture. The root canvas is passed down
    // unchanged, so points under a nested canvas are also converted through the root.
    void Walk(const Canvas& canvas, const Transform& t) {
        const Entity& e = t.GetEntity();
        if (!e.ActiveInHierarchy() || e.Destroying()) return;
        if (const UiRect* rect = UiRect::Of(t); rect != nullptr && options_.drawRectangles) {
            UiScreenItem outline;
            outline.kind = UiScreenItem::Kind::Outline;
            for (const Vector3& corner : rect->WorldCorners())
                outline.points.push_back(ToPicture(canvas, corner));
            outline.color = OUTLINE;
            scene_.items.push_back(std::move(outline));
        }
        for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
            const Component& c = e.ComponentAt(i);
            // Skips this component alone; the entity's other components and its children are still
            // visited.
            if (c.Destroying() || !c.IsActiveAndEnabled()) continue;
            if (const auto* graphic = dynamic_cast<const UiGraphic*>(&c))
                AddGraphic(canvas, *graphic);
        }
        for (const Transform* child : t.Children())
            Walk(canvas, *child);
    }

    void AddGraphic(const Canvas& canvas, const UiGraphic& graphic) {
        // Vertex colours carry the graphic's colour; the tint, the sprite and
        // the groups multiply what is drawn.
        Color multiply = graphic.Tint();
        const Color drawn = graphic.DrawnColor();
        // Recovers the alpha of the groups by dividing the graphic's own alpha and its tint out of
        // the drawn alpha. With alpha 0.5, tint alpha 0.8 and drawn alpha 0.2 the groups
        // contribute 0.2 / 0.4 = 0.5. A product of 0 would divide by zero, and such a graphic is
        // invisible anyway, so 0 stands in.
        const float groupAlpha = graphic.GetColor().a * graphic.Tint().a > 0.0f
                                     ? drawn.a / (graphic.GetColor().a * graphic.Tint().a)
                                     : 0.0f;
        // Only the group part is multiplied in here: the tint's alpha is already in the colour,
        // and the graphic's own alpha arrives with the vertices.
        multiply.a *= groupAlpha;
        if (const auto* image = dynamic_cast<const UiImage*>(&graphic))
            if (const Sprite* sprite = image->sprite.TryGet()) multiply = multiply * sprite->color;
        const Transform& t = graphic.GetTransform();
        const MeshBuilder& mesh = graphic.Mesh();
        const std::vector<int>& indices = mesh.Indices();
        // Three indices make a triangle; an incomplete group at the end is left out, so 7 indices
        // give 2 triangles.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            UiScreenItem triangle;
            triangle.kind = UiScreenItem::Kind::Triangle;
            // Vertex positions are local to the graphic and pass through world and screen space
            // before they become picture pixels.
            for (std::size_t k = 0; k < 3; ++k)
                triangle.points.push_back(
                    ToPicture(canvas, t.PointToWorld(mesh.Vertex(indices[i + k]).position)));
            // Each triangle gets one flat colour, taken from its first vertex.
            triangle.color = Color(mesh.Vertex(indices[i]).color) * multiply;
            scene_.items.push_back(std::move(triangle));
        }
        // A text graphic gets a label item after whatever triangles its mesh gave; without a
        // rectangle there is nowhere to place the label, so none is added.
        if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
            const UiRect* rect = graphic.GetUiRect();
            if (rect == nullptr) return;
            UiScreenItem label;
            label.kind = UiScreenItem::Kind::Text;
            const auto corners = rect->WorldCorners();
            for (const Vector3& corner : corners)
                label.points.push_back(ToPicture(canvas, corner));
            // Points of the font in rectangle units, as many screen pixels as
            // the rectangle's units are big.
            const double unit = std::hypot(label.points[1].x - label.points[0].x,
                                           label.points[1].y - label.points[0].y) /
                                std::max(1e-6, static_cast<double>(rect->Size().y));
            // The unit is the length of the edge from corner 0 to corner 1 in picture pixels,
            // divided by the rectangle's height. An edge of 60 pixels on a rectangle 30 units high
            // gives 2, so font size 14 becomes 28 pixels. The small lower bound keeps a rectangle
            // without height from dividing by zero.
            label.size = text->fontSize * unit;
            label.text = text->text;
            // A label has no vertex colours to multiply, so it takes the complete drawn colour
            // instead of the multiplier used for the triangles.
            label.color = drawn;
            scene_.items.push_back(std::move(label));
        }
    }

    void AddPointer(const PointerEvents::PointerState& p) {
        UiScreenItem item;
        item.kind = UiScreenItem::Kind::Pointer;
        item.points.push_back(fit_(p.position));
        // Dragging is tested before pressed, because a dragging pointer may be pressed as well.
        // The sizes are not multiplied by the fit's scale, so markers keep their size whatever the
        // picture's.
        item.size = p.dragging ? 9.0 : p.pressed ? 7.0 : 6.0;
        item.filled = p.pressed;
        item.color = p.dragging ? DRAGGING : p.pressed ? PRESSED : HOVER;
        scene_.items.push_back(std::move(item));
    }

    World& world_;
    const UiScreenOptions& options_;
    UiScreenScene& scene_;
    Fit fit_;
};

// Returns an empty string when the size is usable. A width or height of 0 passes here and is
// replaced by the screen's in Collect.
std::string CheckOptions(const UiScreenOptions& options) {
    if (options.width < 0 || options.height < 0 || options.width > PictureOptions::MAX_SIZE ||
        options.height > PictureOptions::MAX_SIZE)
        return "A UI picture's size must be 0 (the screen's) or 1 to " +
               std::to_string(PictureOptions::MAX_SIZE) + " pixels each way.";
    return {};
}

// Calls render, which must return a PictureResult, and turns anything it throws into a logged
// failure. The second handler is needed for thrown values that don't derive from std::exception.
template <typename F>
PictureResult Guarded(F&& render) {
    try {
        return render();
    } catch (const std::exception& e) {
        return Fail(std::string(UNEXPECTED) + e.what());
    } catch (...) {
        return Fail(std::string(UNEXPECTED) + "an unknown error.");
    }
}

PictureResult Pixels(World& world, const UiScreenOptions& options, std::vector<std::uint32_t>& argb,
                     int& width, int& height) {
    const std::string problem = CheckOptions(options);
    if (!problem.empty()) return Fail(problem);
    UiScreenScene scene;
    Collector(world, options, scene).Collect();
    std::string error;
    if (!detail::PaintUiScreen(scene, argb, error)) return Fail(error);
    // Set only after painting succeeded, so on failure the caller's width and height keep their
    // values. They come from the scene because the options may hold 0.
    width = scene.width;
    height = scene.height;
    return PictureResult::Success();
}

// Writes beside the target and renames, so that a failed write leaves an older
// picture at the path whole.
std::string WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        return "Cannot write the UI picture to '" + path + "': " + std::strerror(errno) + ".";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing can fail where writing did not, since buffered bytes may reach the disk only now;
    // its result therefore counts as part of the write.
    const bool closed = std::fclose(file) == 0;
    // The rename is reached only when every byte was written and the file closed, so an incomplete
    // file never takes the target's name.
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        // Saved first, because removing the partial file can change errno.
        const int failure = errno;
        std::remove(partial.c_str());
        return "Cannot write the UI picture to '" + path + "': " + std::strerror(failure) + ".";
    }
    return {};
}

}  // namespace

PictureResult RenderUiScreenPixels(World& world, const UiScreenOptions& options,
                                   std::vector<std::uint32_t>& argb, int& width, int& height) {
    return Guarded([&] { return Pixels(world, options, argb, width, height); });
}

PictureResult RenderUiScreenToPng(World& world, const UiScreenOptions& options,
                                  std::vector<std::uint8_t>& png) {
    return Guarded([&] {
        std::vector<std::uint32_t> argb;
        int width = 0, height = 0;
        if (PictureResult r = Pixels(world, options, argb, width, height); !r) return r;
        // Encodes into a local buffer, so that a failed encoding leaves the caller's png as it
        // was.
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!detail::EncodePixels(argb, width, height, bytes, error)) return Fail(error);
        png = std::move(bytes);
        return PictureResult::Success();
    });
}

PictureResult RenderUiScreen(World& world, const UiScreenOptions& options,
                             const std::string& path) {
    // Checked before rendering, so an empty path costs no rebuild or painting.
    if (path.empty()) return Fail(std::string(EMPTY_PATH));
    std::vector<std::uint8_t> png;
    if (PictureResult r = RenderUiScreenToPng(world, options, png); !r) return r;
    const std::string error = WriteFile(path, png);
    if (!error.empty()) return Fail(error);
    return PictureResult::Success();
}

// Looks only at whether the list of canvases is empty, without the active and root tests that
// Collect applies, so a picture may still show 0 canvases.
bool HasUiScreen(World& world) {
    const UiSystem* ui = world.FindService<UiSystem>();
    return ui != nullptr && !ui->Canvases().empty();
}

std::string UiScreenPath(const std::string& picturePath) {
    const std::size_t slash = picturePath.find_last_of('/');
    const std::size_t dot = picturePath.find_last_of('.');
    // A dot before the last slash belongs to a directory, not to an extension: "run.1/battle"
    // gives "run.1/battle-ui".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return picturePath + "-ui";
    return picturePath.substr(0, dot) + "-ui" + picturePath.substr(dot);
}

}  // namespace platform
