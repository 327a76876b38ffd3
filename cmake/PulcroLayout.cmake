# Where each part of Pulcro lives once installed (GNU layout), and the same layout inside the
# build tree, so that the program built here finds its resources and helper programs exactly as
# the installed one does: relative to its own folder, never through a path of this machine.
include(GNUInstallDirs)

set(PULCRO_INSTALL_HELPERDIR "${CMAKE_INSTALL_LIBEXECDIR}/pulcro")
set(PULCRO_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/pulcro")
set(PULCRO_INSTALL_RESOURCEDIR "${CMAKE_INSTALL_DATADIR}/pulcro/resources")

# From the program's folder to the others; relative, so the installed tree may be moved.
function(pulcro_path_from_bindir out dir)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${dir}")
        message(FATAL_ERROR "Pulcro needs install folders relative to the prefix")
    endif()
    file(RELATIVE_PATH rel "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    set(${out} "${rel}" PARENT_SCOPE)
endfunction()
pulcro_path_from_bindir(PULCRO_RESOURCES_FROM_BINDIR "${PULCRO_INSTALL_RESOURCEDIR}")
pulcro_path_from_bindir(PULCRO_HELPERS_FROM_BINDIR "${PULCRO_INSTALL_HELPERDIR}")
pulcro_path_from_bindir(PULCRO_MODULES_FROM_BINDIR "${PULCRO_INSTALL_MODULEDIR}")

# The build tree as an installed tree: the program in bin/, helpers in libexec/pulcro/, and the
# source resources linked in at share/pulcro/resources.
set(PULCRO_BUILD_BINDIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_BINDIR}")
set(PULCRO_BUILD_HELPERDIR "${CMAKE_BINARY_DIR}/${PULCRO_INSTALL_HELPERDIR}")
set(PULCRO_BUILD_MODULEDIR "${CMAKE_BINARY_DIR}/${PULCRO_INSTALL_MODULEDIR}")
get_filename_component(_pulcro_share "${CMAKE_BINARY_DIR}/${PULCRO_INSTALL_RESOURCEDIR}" DIRECTORY)
file(MAKE_DIRECTORY "${_pulcro_share}" "${PULCRO_BUILD_BINDIR}" "${PULCRO_BUILD_HELPERDIR}")
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/resources" "${CMAKE_BINARY_DIR}/${PULCRO_INSTALL_RESOURCEDIR}"
    SYMBOLIC)

# A program of Pulcro's own that the main program starts (the input guard, the X11 watchdog):
# built into the build tree's libexec/pulcro and installed there.
function(pulcro_helper_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PULCRO_BUILD_HELPERDIR}")
    install(TARGETS ${target} RUNTIME DESTINATION "${PULCRO_INSTALL_HELPERDIR}")
endfunction()

# A module of Pulcro's own that the main program loads when it first needs it (the decoder):
# built into the build tree's lib/pulcro and installed there.
function(pulcro_module target)
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
        "${PULCRO_BUILD_MODULEDIR}")
    install(TARGETS ${target} LIBRARY DESTINATION "${PULCRO_INSTALL_MODULEDIR}")
endfunction()

# A test or benchmark (outside the build tree's bin/) whose real platform starts helper programs:
# it finds them through the build tree's bin/, PULCRO_BUILD_BINDIR.
function(pulcro_needs_helpers target)
    add_dependencies(${target} pulcro-x11-watchdog pulcro-clip-decoder)
    target_compile_definitions(${target} PRIVATE PULCRO_BUILD_BINDIR="${PULCRO_BUILD_BINDIR}")
endfunction()
