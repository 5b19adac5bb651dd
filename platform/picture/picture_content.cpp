/*
 * Gathers everything a picture shows into one PictureContent, which starts empty and is filled
 * section by section. World shapes go onto a single canvas in the order of the calls, so layers
 * lie at the back, then gizmos, debug lines, trails and finally entities. The legend grows
 * alongside: a section adds its entry once it had something to show, and entity entries are moved
 * to the front at the end of their step. GUI commands, screen size and the frame's facts are
 * copied beside the canvas, since they are not in world space.
 */
#include "platform/picture/picture_content.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/picture/detail/picture_style.h"
#include "platform/picture/picture_layers.h"
#include "platform/picture/picture_trails.h"
#include "platform/render/debug_line_recorder.h"
#include "platform/render/display.h"
#include "platform/render/effects_recorder.h"
#include "platform/render/gizmo_recorder.h"
#include "platform/ui/distance_field_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace platform {
namespace style = detail::picture_style;
namespace {

// The largest stretch of a matrix's axes: a sphere under it is drawn as the
// circle that holds its shadow.
float LargestScale(const Matrix4& m) {
    // Magnitudes are compared, so a mirrored axis counts like a plain one: a scale of (1, -3, 2)
    // gives 3.
    const Vector3 s = m.LossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void AddGizmo(PictureCanvas& canvas, const GizmoCommand& g) {
    // The fill scales the gizmo's own alpha, so a half-transparent gizmo gets a fill half as
    // strong as an opaque one.
    const Color solid = g.color.WithAlpha(g.color.a * style::SOLID_ALPHA);
    switch (g.kind) {
        case GizmoKind::Line:
            canvas.Line(g.WorldFrom(), g.WorldTo(), g.color);
            break;
        case GizmoKind::Sphere:
            // The fill goes in before the outline, so that the thin edge in the full colour lies
            // on top of it.
            canvas.Circle(g.WorldCenter(), g.radius * LargestScale(g.matrix), solid, true);
            canvas.Circle(g.WorldCenter(), g.radius * LargestScale(g.matrix), g.color, false, 1.0f);
            break;
        case GizmoKind::WireSphere:
            canvas.Circle(g.WorldCenter(), g.radius * LargestScale(g.matrix), g.color, false);
            break;
        case GizmoKind::Cube:
            // Box applies the matrix itself, so the local centre and size are passed here; the
            // other kinds pass points already in world space.
            canvas.Box(g.matrix, g.center, g.size, solid, true);
            break;
        case GizmoKind::WireCube:
            canvas.Box(g.matrix, g.center, g.size, g.color, false);
            break;
    }
}

void AddTrails(PictureCanvas& canvas, const PictureTrails& trails) {
    for (const PictureTrails::Trail& trail : trails.Trails()) {
        // A trail holds only an id, and its entity may be gone since the last recording, so it is
        // looked up again. An inactive entity's trail is hidden but stays recorded.
        const Entity* entity = static_cast<const Entity*>(Object::Find(trail.entity));
        if (entity == nullptr || !entity->ActiveInHierarchy()) continue;
        const std::size_t n = trail.points.size();
        // Older segments fade out.
        for (std::size_t i = 1; i < n; ++i) {
            // Despite its name this grows towards the newest segment. With 5 points the first
            // segment has 1/4 and alpha 0.3375, the last has 1 and alpha 0.9. A trail of one point
            // never enters the loop, so n - 1 is not zero here.
            const float age = static_cast<float>(i) / static_cast<float>(n - 1);
            canvas.Line(trail.points[i - 1], trail.points[i],
                        style::FOLLOWED.WithAlpha(0.15f + 0.75f * age), style::TRAIL_WIDTH);
        }
    }
}

// Flags for the legend, not numbers: any is set by each entity drawn, parts by children that are
// not followed, followed by followed entities whether root or child.
struct EntityCounts {
    bool any = false;
    bool parts = false;
    bool followed = false;
};

// Whether the world view shows the entity: active, not on its way out, and
// (unless asked) not a UI rectangle, whose place is in screen pixels.
bool Shown(const Entity& e, bool uiEntities) {
    if (e.Destroying() || !e.ActiveInHierarchy()) return false;
    return uiEntities || UiRect::Of(e.GetTransform()) == nullptr;
}

// Works in passes: marks, then scene texts, then names. The canvas leaves out a label that would
// overlap an earlier one, so the order of the passes decides which text survives. Reordering them
// changes what can be read in a crowded picture.
EntityCounts AddEntities(PictureCanvas& canvas, World& world, const PictureTrails* trails,
                         bool names, bool uiEntities) {
    EntityCounts counts;
    std::vector<const Entity*> roots;
    std::vector<const Entity*> parts;
    for (const Entity* e : world.AllEntities()) {
        if (!Shown(*e, uiEntities)) continue;
        (e->GetTransform().Parent() == nullptr ? roots : parts).push_back(e);
    }
    // Being followed wins over being a child for the colour and the dot size, but the heading
    // length depends on the hierarchy alone.
    auto draw = [&](const Entity& e, bool part) {
        const Transform& t = e.GetTransform();
        const Vector3 p = t.Position();
        const bool followed = trails != nullptr && trails->Follows(e);
        const Color color = followed ? style::FOLLOWED : part ? style::PART : style::ENTITY;
        canvas.Heading(p, t.Forward(), color, part ? style::PART_HEADING : style::ENTITY_HEADING);
        canvas.Dot(p, color,
                   followed ? style::FOLLOWED_DOT
                   : part   ? style::PART_DOT
                            : style::ENTITY_DOT);
        counts.any = true;
        counts.parts |= part && !followed;
        counts.followed |= followed;
    };
    // Children go first, so that the dot of a root lies over those of children at the same place.
    for (const Entity* e : parts)
        draw(*e, true);
    for (const Entity* e : roots)
        draw(*e, false);
    // What the scene's texts say (UI texts and distance-field labels), before
    // the names, so that they have the first choice of room.
    for (const Entity* e : world.AllEntities()) {
        if (!Shown(*e, uiEntities)) continue;
        std::string_view words;
        // An enabled Text wins over a DistanceFieldText on the same entity; a disabled one lets
        // the other speak.
        if (const Text* text = e->GetComponent<Text>(); text != nullptr && text->Enabled())
            words = text->text;
        else if (const auto* label = e->GetComponent<DistanceFieldText>();
                 label != nullptr && label->Enabled())
            words = label->text;
        if (!words.empty()) canvas.Label(e->GetTransform().Position(), words, style::WORLD_TEXT);
    }
    // Names after every dot; roots first, so that parts get what room is left.
    if (names) {
        for (const Entity* e : roots)
            canvas.Label(e->GetTransform().Position(), e->DisplayName(), style::NAME);
        for (const Entity* e : parts)
            canvas.Label(e->GetTransform().Position(), e->DisplayName(), style::NAME);
    }
    return counts;
}

// Each post-processing effect as its last recorded switch left it: the
// runtime draws no pixels, so the legend says which effects are on.
void AddPostProcessing(const World& world, std::vector<PictureLegendEntry>& legend) {
    const EffectsRecorder* effects = world.FindService<EffectsRecorder>();
    if (effects == nullptr) return;
    // A later event replaces the earlier one of the same component in its slot, so the legend
    // keeps a steady order. The events A on, B on, A off give "A off", then "B on".
    std::vector<const EffectEvent*> last;  // one per effect component, first switch order
    for (const EffectEvent& e : effects->Events()) {
        if (e.kind != EffectKind::PostProcessingOn && e.kind != EffectKind::PostProcessingOff)
            continue;
        const auto same = std::find_if(last.begin(), last.end(), [&](const EffectEvent* known) {
            return known->objectId == e.objectId;
        });
        if (same != last.end())
            *same = &e;
        else
            last.push_back(&e);
    }
    for (const EffectEvent* e : last) {
        const bool on = e->kind == EffectKind::PostProcessingOn;
        legend.push_back({"post-processing " + e->detail + (on ? " on" : " off"),
                          on ? style::POST_ON : style::POST_OFF});
    }
}

}  // namespace

PictureContent CollectPictureContent(World& world, const PictureOptions& options) {
    PictureContent content;
    // Replaces the default canvas with one for the chosen plane. This must come before anything
    // draws, because the assignment discards shapes already added.
    content.world = PictureCanvas(options.plane);
    PictureCanvas& canvas = content.world;
    std::vector<PictureLegendEntry>& legend = content.legend;

    // DrawAll returns just the layers that added shapes, so a silent layer gets no legend entry.
    for (const PictureLayer& layer : world.GetService<PictureLayers>().DrawAll(canvas))
        legend.push_back({layer.name, layer.legendColor});

    if (options.drawGizmos) {
        GizmoRecorder& gizmos = world.GetService<GizmoRecorder>();
        // Has to run before Commands() is read, or the list of an earlier pass would be drawn.
        if (options.runGizmoPass) gizmos.DrawPass();
        for (const GizmoCommand& g : gizmos.Commands())
            AddGizmo(canvas, g);
        if (!gizmos.Commands().empty()) legend.push_back({"gizmos", style::GIZMO_LEGEND});
    }
    if (options.drawDebugLines) {
        const std::vector<DebugLine> lines = world.GetService<DebugLineRecorder>().Lines();
        for (const DebugLine& line : lines)
            canvas.Line(line.start, line.end, line.color);
        if (!lines.empty()) legend.push_back({"debug lines", style::DEBUG_LEGEND});
    }

    // Trails are optional, and null means that nothing is followed. They are drawn even when
    // drawEntities is off, and before the entities so that the dots cover the line ends.
    const PictureTrails* trails = world.FindService<PictureTrails>();
    if (trails != nullptr) AddTrails(canvas, *trails);
    if (options.drawEntities) {
        const EntityCounts counts =
            AddEntities(canvas, world, trails, options.drawNames, options.drawUiEntities);
        // Entities lead the legend.
        std::vector<PictureLegendEntry> first;
        if (counts.any) first.push_back({"entity", style::ENTITY});
        if (counts.parts) first.push_back({"child entity", style::PART});
        // Entries already present move back: "gizmos", "debug lines" becomes "entity", "child
        // entity", "gizmos", "debug lines", with "trailed entity" appended after them.
        legend.insert(legend.begin(), first.begin(), first.end());
        if (counts.followed) legend.push_back({"trailed entity", style::FOLLOWED});
    }

    const Display& display = world.GetService<Display>();
    content.screenWidth = display.Width();
    content.screenHeight = display.Height();
    if (options.drawGui) {
        content.gui = world.GetService<GuiRecorder>().InDrawOrder();
        if (!content.gui.empty()) legend.push_back({"GUI (screen overlay)", style::GUI_LEGEND});
    }
    AddPostProcessing(world, legend);

    content.frame = world.GetTime().FrameCount();
    content.time = world.GetTime().TimeSinceStartExact();
    content.sceneName = world.ActiveScene().name;
    return content;
}

}  // namespace platform
