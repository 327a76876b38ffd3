# Client code for a Wayland protocol, made by wayland-scanner from the protocol's XML description.
#   pulcro_wayland_protocol(TARGET XML)
# adds the generated header (NAME-client-protocol.h) and code (NAME-protocol.c) to TARGET and
# their folder to its include path. The folder that calls it enables the C language.
function(pulcro_wayland_protocol target xml)
    find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
    get_filename_component(name ${xml} NAME_WE)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(header ${generated}/${name}-client-protocol.h)
    set(code ${generated}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
        DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${generated})
endfunction()
