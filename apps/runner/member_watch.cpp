/*
 * Turns a text such as Door:Transform.active into the current value of that member, written as
 * JSON. Parse splits the text; Read then calls Resolve to find the component and looks the member
 * up among its described fields, its properties and two built-in names. Failure shows as an empty
 * result with the cause in why. The component found is kept in found_, so later reads skip the
 * search for as long as that reference holds.
 */
#include "apps/runner/member_watch.h"

#include <exception>

#include "apps/runner/trace_values.h"
#include "platform/core/name_suggestion.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_writer.h"

using namespace platform;

namespace runner {

std::optional<MemberWatch> MemberWatch::Parse(const std::string& text) {
    // The last colon splits the text, so the path may hold colons itself, and the first dot after
    // it ends the component, so the member may hold dots: A:B:Drone.x.y gives A:B, Drone and x.y.
    // No part may be empty.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const auto dot = text.find('.', colon);
    if (dot == std::string::npos || dot == colon + 1 || dot + 1 >= text.size()) return std::nullopt;
    MemberWatch watch;
    watch.text_ = text;
    watch.entityPath_ = text.substr(0, colon);
    watch.component_ = text.substr(colon + 1, dot - colon - 1);
    watch.member_ = text.substr(dot + 1);
    return watch;
}

Component* MemberWatch::Resolve(World& world, std::string& why) {
    if (Component* c = found_.TryGet()) return c;
    const auto slash = entityPath_.find('/');
    const std::string rootName = entityPath_.substr(0, slash);
    Entity* entity = nullptr;
    // Inactive entities are watched too; templates are not part of the run.
    for (Entity* e : world.AllEntities()) {
        // A copy answers to its display name too ("Enemy#3", as the trace names it).
        if (world.IsTemplate(*e) || e->GetTransform().Parent() != nullptr ||
            (e->Name() != rootName && e->DisplayName() != rootName))
            continue;
        // If a matching root has no such child, entity stays null and the loop tries the next root
        // of that name.
        if (slash == std::string::npos) {
            entity = e;
        } else if (Transform* t = e->GetTransform().Find(entityPath_.substr(slash + 1))) {
            entity = &t->GetEntity();
        }
        if (entity != nullptr) break;
    }
    if (entity == nullptr) {
        why = "no entity '" + entityPath_ + "'";
        return nullptr;
    }
    for (std::size_t i = 0; i < entity->ComponentCount(); ++i) {
        Component& c = entity->ComponentAt(i);
        // A component being destroyed is passed over, so that another of the same type on the
        // entity can be found.
        if (!c.Destroying() && c.TypeName() == component_) {
            found_ = Ref<Component>(c);
            return &c;
        }
    }
    why = "'" + entityPath_ + "' has no component '" + component_ + "'";
    return nullptr;
}

std::string MemberWatch::Read(World& world, std::string& why) {
    Component* c = Resolve(world, why);
    if (c == nullptr) return {};
    const TypeInfo* type = c->Type();
    const FieldInfo* field = type != nullptr ? type->FindField(member_) : nullptr;
    std::string out;
    JsonWriter w(out);
    // Fields come first, then properties, so a described member named enabled or active hides the
    // built-in one below.
    if (field != nullptr) {
        field->codec->Write(field->address(static_cast<Object*>(c)), w, TraceReferenceWriter());
        return out;
    }
    if (const PropertyInfo* property = type != nullptr ? type->FindProperty(member_) : nullptr) {
        try {
            property->write(*c, w, TraceReferenceWriter());
        } catch (const std::exception& e) {
            // Whatever the property wrote before it threw is dropped with out.
            why = e.what();
            return {};
        }
        return out;
    }
    if (member_ == "enabled") {
        w.Bool(c->Enabled());
        return out;
    }
    // The entity's own active flag, through any of its components ("Door:Transform.active").
    if (member_ == "active") {
        w.Bool(c->GetEntity().ActiveSelf());
        return out;
    }
    std::vector<std::string_view> names;
    if (type != nullptr) {
        for (const FieldInfo& f : type->fields)
            names.push_back(f.name);
        for (const PropertyInfo& p : type->properties)
            names.push_back(p.name);
    }
    names.push_back("enabled");
    names.push_back("active");
    why = "'" + component_ + "' has no member '" + member_ + "'" +
          ValidNamesHint("members", member_, names);
    return {};
}

}  // namespace runner
