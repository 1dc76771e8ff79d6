#include <gtest/gtest.h>

#include "uEditorRegistry.h"

// A kind has a maker only while one is registered, and the last registration wins.
TEST(EditorRegistry, MakersByKind) {
    int made = 0;
    EXPECT_FALSE(EditorMaker(TMetadataKind::Visoes));
    RegisterEditor(TMetadataKind::Visoes, [&]() -> TObjectEditor* {
        made = 1;
        return nullptr;
    });
    RegisterEditor(TMetadataKind::Visoes, [&]() -> TObjectEditor* {
        made = 2;
        return nullptr;
    });
    ASSERT_TRUE(EditorMaker(TMetadataKind::Visoes));
    EXPECT_FALSE(EditorMaker(TMetadataKind::Dominios));
    EditorMaker(TMetadataKind::Visoes)();
    EXPECT_EQ(made, 2);
    RegisterEditor(TMetadataKind::Visoes, {});
    EXPECT_FALSE(EditorMaker(TMetadataKind::Visoes));
}
