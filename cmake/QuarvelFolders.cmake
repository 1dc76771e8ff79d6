# Folder discovery: every source and test folder is built by globbing, or the configure fails on a
# folder nobody knows, so no folder is ever silently left out of the build.

# Fails the configure when dir holds a sub-folder (hidden ones and build trees aside) not among the
# known ones.
function(quarvel_require_known_folders dir)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*)
    foreach(entry ${entries})
        if(NOT IS_DIRECTORY ${dir}/${entry} OR entry MATCHES "^\\." OR EXISTS ${dir}/${entry}/CMakeCache.txt)
            continue()
        endif()
        # The build tree being configured has no cache yet on its first configure.
        file(REAL_PATH ${dir}/${entry} real)
        file(REAL_PATH ${CMAKE_BINARY_DIR} binary)
        if(real STREQUAL binary)
            continue()
        endif()
        if(NOT entry IN_LIST ARGN)
            file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${dir}/${entry})
            file(RELATIVE_PATH listing ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
            message(FATAL_ERROR "${where}: a folder the build does not know; build it or name it in ${listing}")
        endif()
    endforeach()
endfunction()

# The C++ sources under dir and all its sub-folders, and every folder of theirs that holds a header
# (the units include each other by file name). Sources named in EXCLUDE (relative to dir) are left out.
function(quarvel_glob_sources out_sources out_includes dir)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "EXCLUDE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    foreach(excluded ${arg_EXCLUDE})
        list(REMOVE_ITEM sources ${dir}/${excluded})
    endforeach()
    if(NOT sources)
        message(FATAL_ERROR "${dir} holds no sources")
    endif()
    set(includes)
    foreach(source ${sources})
        if(source MATCHES "\\.h$")
            get_filename_component(folder ${source} DIRECTORY)
            list(APPEND includes ${folder})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES includes)
    set(${out_sources} ${sources} PARENT_SCOPE)
    set(${out_includes} ${includes} PARENT_SCOPE)
endfunction()

# A layer's static library from every source under the current folder, its header folders public.
function(quarvel_layer_library name)
    quarvel_glob_sources(sources includes ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${includes})
endfunction()
