#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "EditorRegistry.h"
#include "udmPxo.h"

// A kind has a maker only while one is registered, and the last registration wins; it makes the
// editor on the data module it is handed.
TEST(EditorRegistry, MakersByKind) {
    TEditorRegistry registry;
    const QTemporaryDir root;
    TfdmPxo dm(root.path());
    int made = 0;
    const TfdmPxo* handed = nullptr;
    EXPECT_FALSE(registry.Maker(TMetadataKind::Visoes));
    registry.Register(TMetadataKind::Visoes, [&](TfdmPxo&) -> TObjectEditor* {
        made = 1;
        return nullptr;
    });
    registry.Register(TMetadataKind::Visoes, [&](TfdmPxo& given) -> TObjectEditor* {
        made = 2;
        handed = &given;
        return nullptr;
    });
    ASSERT_TRUE(registry.Maker(TMetadataKind::Visoes));
    EXPECT_FALSE(registry.Maker(TMetadataKind::Dominios));
    registry.Maker(TMetadataKind::Visoes)(dm);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(handed, &dm);
    registry.Register(TMetadataKind::Visoes, {});
    EXPECT_FALSE(registry.Maker(TMetadataKind::Visoes));
}

// The installed registry is the one a scope put last; when it ends the one before it is back, and with
// none installed asking for it is a programming error, never an empty registry that makes nothing.
TEST(EditorRegistry, InstalledForAScope) {
    EXPECT_THROW(EditorRegistry(), std::logic_error);
    TEditorRegistry outer;
    outer.Register(TMetadataKind::Tabelas, [](TfdmPxo&) { return nullptr; });
    {
        const ScopedEditorRegistry outerInstalled(outer);
        EXPECT_EQ(&EditorRegistry(), &outer);
        {
            TEditorRegistry inner;
            const ScopedEditorRegistry innerInstalled(inner);
            EXPECT_EQ(&EditorRegistry(), &inner);
            EXPECT_FALSE(EditorRegistry().Maker(TMetadataKind::Tabelas));  // nothing leaks from the outer one
        }
        EXPECT_EQ(&EditorRegistry(), &outer);
        EXPECT_TRUE(EditorRegistry().Maker(TMetadataKind::Tabelas));
    }
    EXPECT_THROW(EditorRegistry(), std::logic_error);
}
