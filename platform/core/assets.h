#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

// The built-in named data assets of the game ("Active Languages",
// "LayoutCustomizerSettings"): objects that content creates by type name, fills
// with designer values and registers by name at start-up, and that gameplay
// loads by name. Assets live for the process (until replaced, removed or
// cleared), across scene loads; a Ref to one stops existing when it goes.
//
// Asset types register a factory by class name (RegisterType<T>()), so that
// content can make an asset from the name in a project file. Main thread only.
class Assets {
  public:
    // Registers `asset` under `name`, replacing an asset of that name. A null
    // asset removes the name.
    static void Register(std::string name, std::shared_ptr<Object> asset);
    static bool Remove(std::string_view name);
    static void Clear();

    // The asset of that name, or null when there is none.
    static std::shared_ptr<Object> FindObject(std::string_view name);
    // The asset of that name when it is a T; null when there is none or it is
    // of another type.
    template <class T>
    static std::shared_ptr<T> Find(std::string_view name) {
        return std::dynamic_pointer_cast<T>(FindObject(name));
    }

    // Makes T creatable by its class name (TypeInfoFor<T>()->name).
    template <class T>
    static void RegisterType() {
        RegisterFactory(TypeInfoFor<T>()->name, [] { return std::make_shared<T>(); });
    }
    // A new default asset of the registered class, or null for an unknown name.
    static std::shared_ptr<Object> Create(std::string_view typeName);

  private:
    static void RegisterFactory(std::string typeName,
                                std::function<std::shared_ptr<Object>()> factory);
};

}  // namespace platform
