# Most of a unit's compile time went to reading the same Qt, standard and GoogleTest headers again, so
# they are precompiled once per kind of target and shared (REUSE_FROM: the targets of a kind have the
# same compile flags), and units are compiled in batches where they allow it. Both keep a two-core
# build well inside CI's time.
#
# The kinds: "core" for the core platform and the database library (QtCore and the standard library
# only: the layer check still finds that they open no other Qt module), "widgets" for the window
# layers and programs, "tests" for the test programs. No project header is precompiled, so a layer's
# precompiled header opens no other layer's headers.
set(QUARVEL_PCH_core
    <algorithm> <array> <functional> <memory> <optional> <utility> <vector> <cstring>
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QVariant>)
set(QUARVEL_PCH_widgets ${QUARVEL_PCH_core}
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QGroupBox> <QHBoxLayout> <QKeyEvent> <QLabel>
    <QLineEdit> <QListWidget> <QPainter> <QPlainTextEdit> <QPushButton> <QSignalBlocker> <QTabWidget>
    <QTextEdit> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(QUARVEL_PCH_tests ${QUARVEL_PCH_widgets} <gtest/gtest.h> <QSignalSpy> <QTemporaryDir> <QTest>)
# The target that builds each kind's header; the others reuse it, so they must link it.
set(QUARVEL_PCH_OWNER_core platform_core)
set(QUARVEL_PCH_OWNER_widgets platform_gui)
set(QUARVEL_PCH_OWNER_tests testsupport)

# Units per batch: larger batches cost more when one unit changes, smaller ones read the headers more often.
set(QUARVEL_UNITY_BATCH 8)

function(quarvel_precompiled target kind)
    if(target STREQUAL QUARVEL_PCH_OWNER_${kind})
        target_precompile_headers(${target} PRIVATE ${QUARVEL_PCH_${kind}})
    else()
        target_precompile_headers(${target} REUSE_FROM ${QUARVEL_PCH_OWNER_${kind}})
    endif()
endfunction()

# ALONE names the sources (relative to the current folder) compiled on their own: they share a name
# at file scope with another source of the target, which a batch would make clash.
function(quarvel_batched target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALONE")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUARVEL_UNITY_BATCH})
    list(TRANSFORM arg_ALONE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    if(arg_ALONE)
        set_source_files_properties(${arg_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()
