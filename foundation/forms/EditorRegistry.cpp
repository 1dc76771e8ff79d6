/*
 * Keeps one editor maker per metadata kind and reaches the program's registry through a static
 * hook, which must be installed before EditorRegistry is called.
 */
#include "EditorRegistry.h"

void TEditorRegistry::Register(TMetadataKind kind, TEditorMaker maker) {
    // An empty maker erases the kind.
    if (maker)
        FMakers[kind] = std::move(maker);
    else
        FMakers.erase(kind);
}

TEditorMaker TEditorRegistry::Maker(TMetadataKind kind) const {
    const auto found = FMakers.find(kind);
    return found == FMakers.end() ? TEditorMaker() : found->second;
}

THook<TEditorRegistry*>& EditorRegistryHook() {
    static THook<TEditorRegistry*> hook;
    return hook;
}

TEditorRegistry& EditorRegistry() {
    return *EditorRegistryHook().Required("no editor registry is installed");
}
