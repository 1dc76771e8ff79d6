/*
 * Maps each metadata kind to at most one editor maker, kept in one static map.
 */
#include "uEditorRegistry.h"

#include <map>

namespace {

std::map<TMetadataKind, TEditorMaker>& Makers() {
    static std::map<TMetadataKind, TEditorMaker> makers;
    return makers;
}

}  // namespace

void RegisterEditor(TMetadataKind kind, TEditorMaker maker) {
    // An empty maker unregisters the kind, and a kind with no maker yields an empty one.
    if (maker)
        Makers()[kind] = std::move(maker);
    else
        Makers().erase(kind);
}

TEditorMaker EditorMaker(TMetadataKind kind) {
    const auto found = Makers().find(kind);
    return found == Makers().end() ? TEditorMaker() : found->second;
}
