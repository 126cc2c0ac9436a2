# Parsing Qt's headers (and GoogleTest's) is most of a file's compile time here. Each set of
# them is parsed once per build, by a target of its own, and every target that includes the set
# reuses that parse. Qt's headers look at none of the defines that differ between our targets,
# so one precompiled set serves them all; -Winvalid-pch reports a file where that stops being
# true (the compiler would then quietly parse the headers again).
add_compile_options(-Winvalid-pch)

# zz_add_header_set(<set> HEADERS <headers...> LIBS <libraries...>)
# Defines a set of headers to precompile, with the libraries whose include paths it needs.
function(zz_add_header_set set)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    add_library(zz_headers_${set} OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/header_set.cpp)
    set_target_properties(zz_headers_${set} PROPERTIES AUTOMOC OFF)
    target_link_libraries(zz_headers_${set} PRIVATE ${ARG_LIBS})
    target_precompile_headers(zz_headers_${set} PRIVATE ${ARG_HEADERS})
endfunction()

# zz_use_header_set(<target> <set> [OWN_MOCS_ONLY])
# OWN_MOCS_ONLY: the target's classes are declared in its own files, which include their moc
# output, so its file of collected moc output is empty and loading the set would only cost.
function(zz_use_header_set target set)
    cmake_parse_arguments(ARG "OWN_MOCS_ONLY" "" "" ${ARGN})
    target_precompile_headers(${target} REUSE_FROM zz_headers_${set})
    if(ARG_OWN_MOCS_ONLY)
        set_source_files_properties(
            ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# Headless code: Qt Core and Gui (strings, byte arrays, images, objects).
zz_add_header_set(headless HEADERS <QtCore/QtCore> <QtGui/QtGui> LIBS Qt6::Core Qt6::Gui)
# Views and widgets.
zz_add_header_set(widgets HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>
    LIBS Qt6::Widgets)
