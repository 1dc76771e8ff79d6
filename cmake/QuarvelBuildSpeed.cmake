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

# Batches are cut per folder, so no batch mixes two folders' sources: the dependency log lists a header of
# a batch once, under the first of its sources that opened it, and the layer check (tools/check-layers.sh)
# could not see a source of another folder, with other rules, open it again. ALONE names the sources
# (relative to the current folder) compiled on their own: they share a name at file scope with another
# source of the target, which a batch would make clash.
function(quarvel_batched target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALONE")
    list(TRANSFORM arg_ALONE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    set(folders)
    foreach(source ${sources})
        get_filename_component(source ${source} ABSOLUTE)
        if(NOT source IN_LIST arg_ALONE)
            get_filename_component(folder ${source} DIRECTORY)
            string(MD5 key ${folder})
            list(APPEND folders ${key})
            list(APPEND batched_${key} ${source})
            set(folder_${key} ${folder})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(key ${folders})
        # The folder's sources in as few batches as the size allows, of even sizes.
        list(LENGTH batched_${key} count)
        math(EXPR batches "(${count} + ${QUARVEL_UNITY_BATCH} - 1) / ${QUARVEL_UNITY_BATCH}")
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${folder_${key}})
        string(MAKE_C_IDENTIFIER "${name}" name)
        set(index 0)
        foreach(source ${batched_${key}})
            math(EXPR batch "${index} * ${batches} / ${count}")
            set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${name}_${batch})
            math(EXPR index "${index} + 1")
        endforeach()
    endforeach()
    # A source without a group is compiled on its own.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
