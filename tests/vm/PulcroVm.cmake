# pulcro_add_vm_test(NAME name COMMAND program [args...] [VGA] [TIMEOUT seconds] [MEMORY MiB]
#                    [ENV NAME=VALUE...])
# Registers a test that runs COMMAND as root inside the real-kernel VM of tests/vm/run-in-vm.
# It is skipped, with the reason in its output, where qemu or the kernel package is missing.
set(PULCRO_VM_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-in-vm" CACHE INTERNAL "")

function(pulcro_add_vm_test)
    cmake_parse_arguments(VM "VGA" "NAME;TIMEOUT;MEMORY" "COMMAND;ENV" ${ARGN})
    if(NOT VM_TIMEOUT)
        set(VM_TIMEOUT 240)
    endif()
    set(options --timeout ${VM_TIMEOUT})
    if(VM_VGA)
        list(APPEND options --vga)
    endif()
    if(VM_MEMORY)
        list(APPEND options --memory ${VM_MEMORY})
    endif()
    foreach(variable IN LISTS VM_ENV)
        list(APPEND options --env ${variable})
    endforeach()
    add_test(NAME ${VM_NAME} COMMAND ${PULCRO_VM_RUNNER} ${options} -- ${VM_COMMAND})
    math(EXPR ctestTimeout "${VM_TIMEOUT} + 30")
    # Two emulated CPUs each: ctest -j counts them.
    set_tests_properties(${VM_NAME} PROPERTIES
        SKIP_RETURN_CODE 77 TIMEOUT ${ctestTimeout} PROCESSORS 2 LABELS vm
        ENVIRONMENT "PULCRO_VM_CACHE=${CMAKE_BINARY_DIR}/vm-cache")
endfunction()
