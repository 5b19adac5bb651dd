/*
 * Prints content types as plain text. ListTypes chooses between one named type and the whole
 * registry, and ListType prints each as a heading, its fields and then its properties. Default
 * values are read from the object that visitDefault passes to a callback, with each field's own
 * codec writing its value as JSON.
 */
#include "apps/runner/type_listing.h"

#include <string_view>
#include <vector>

#include "platform/core/name_suggestion.h"
#include "platform/core/reflection.h"
#include "platform/json/json_writer.h"

using namespace platform;

namespace runner {
namespace {

// The component flag is tested first, so it wins when both are set; a type with neither flag
// counts as an asset.
std::string_view KindOf(const TypeInfo& type) {
    if (type.isComponent) return "component";
    if (type.isRecord) return "record";
    return "asset";
}

// The enumeration value names of a field (or of its array elements).
std::string EnumNamesOf(const FieldCodec& codec) {
    // Arrays are unwrapped down to the innermost element, so an array of arrays of an enumeration
    // still lists its names.
    const FieldCodec* c = &codec;
    while (c->Kind() == FieldKind::Array && c->Element() != nullptr)
        c = c->Element();
    std::string names;
    for (const auto& [value, name] : c->EnumEntries()) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

void ListType(std::ostream& out, const TypeInfo& type) {
    out << type.name << " (" << KindOf(type) << ")\n";
    if (type.fields.empty() && type.properties.empty()) {
        out << "  no fields\n";
        return;
    }
    // One text for each field, at the same index. They stay empty when the type has no
    // visitDefault, and the " = " part is then left out.
    std::vector<std::string> defaults(type.fields.size());
    if (type.visitDefault) {
        type.visitDefault([&](void* owner) {
            for (std::size_t i = 0; i < type.fields.size(); ++i) {
                JsonWriter writer(defaults[i]);
                const FieldInfo& field = type.fields[i];
                field.codec->Write(field.address(owner), writer, FieldWriteContext());
            }
        });
    }
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        const FieldInfo& field = type.fields[i];
        out << "  " << field.name << ": " << field.codec->TypeLabel();
        if (!defaults[i].empty()) out << " = " << defaults[i];
        const std::string names = EnumNamesOf(*field.codec);
        if (!names.empty()) out << "  {" << names << "}";
        if (field.range)
            out << "  [" << detail::NumberText(field.range->min) << " to "
                << detail::NumberText(field.range->max) << "]";
        out << '\n';
        if (!field.doc.empty()) out << "      " << field.doc << '\n';
    }
    for (const PropertyInfo& property : type.properties)
        out << "  " << property.name << ": " << property.codec->TypeLabel() << "  (read-only)\n";
}

}  // namespace

// A null `only` lists every type. For an unknown name nothing goes to `out`; the message goes to
// `err`.
bool ListTypes(std::ostream& out, std::ostream& err, const std::string* only) {
    const std::vector<const TypeInfo*> all = TypeRegistry::All();
    if (only != nullptr) {
        if (const TypeInfo* type = TypeRegistry::Find(*only)) {
            ListType(out, *type);
            return true;
        }
        std::vector<std::string_view> names;
        for (const TypeInfo* type : all)
            names.push_back(type->name);
        err << "runner: no content type '" << *only << "'";
        // Empty when there is no name to suggest; the hint is then dropped.
        const std::string nearest = NearestName(*only, names);
        if (!nearest.empty()) err << " (did you mean '" << nearest << "'?)";
        err << "; 'runner types' lists them all\n";
        return false;
    }
    bool first = true;
    for (const TypeInfo* type : all) {
        // The blank line goes between types, so there is none before the first or after the last.
        if (!first) out << '\n';
        first = false;
        ListType(out, *type);
    }
    return true;
}

}  // namespace runner
