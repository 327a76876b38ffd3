# Each library gives those that link it its own headers and no others. A folder of the build
# tree per target, include/<target>, holds links to the target's headers at their paths below
# src/ ("engine/KeyboardBlocker.h"), and it is the one include folder the target passes on: a
# library that includes a header of one it does not link does not build.
#
#   pulcro_expose_headers(<target>)                   the headers among the target's sources
#   pulcro_expose_headers(<target> HEADERS <files>)   these (paths relative to the calling folder)
function(pulcro_expose_headers target)
    cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
    get_target_property(base ${target} SOURCE_DIR)
    if(arg_HEADERS)
        set(headers ${arg_HEADERS})
        set(base ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        get_target_property(sources ${target} SOURCES)
        set(headers ${sources})
        list(FILTER headers INCLUDE REGEX "\\.h$")
    endif()
    set(root "${CMAKE_BINARY_DIR}/include/${target}")
    file(REMOVE_RECURSE "${root}")
    foreach(header IN LISTS headers)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${base}" NORMALIZE
            OUTPUT_VARIABLE absolute)
        cmake_path(IS_PREFIX PULCRO_SOURCE_ROOT "${absolute}" NORMALIZE below)
        if(NOT below)
            continue()
        endif()
        cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY "${PULCRO_SOURCE_ROOT}"
            OUTPUT_VARIABLE relative)
        set(link "${root}/${relative}")
        cmake_path(GET link PARENT_PATH folder)
        file(MAKE_DIRECTORY "${folder}")
        file(CREATE_LINK "${absolute}" "${link}" SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "$<BUILD_INTERFACE:${root}>")
    else()
        target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
    endif()
endfunction()
