/*
 * Keeps one pointer to the installed store; while it is null, callers get the built-in one.
 */
#include "platform/storage/preference_store.h"

#include "platform/storage/memory_preference_store.h"

namespace platform {
namespace {

PreferenceStore* current = nullptr;

PreferenceStore& BuiltIn() {
    static MemoryPreferenceStore store;
    return store;
}

}  // namespace

PreferenceStore::~PreferenceStore() {
    // A store that was already replaced must not uninstall its successor.
    if (current == this) current = nullptr;
}

PreferenceStore& PreferenceStore::Current() {
    return current != nullptr ? *current : BuiltIn();
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    current = store;
}

}  // namespace platform
