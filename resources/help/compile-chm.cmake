# Compiles one help project with chmcmd and copies the result to OUTPUT.
# chmcmd reports some errors only in its output while exiting with 0, and it
# writes the compiled file into its working folder, hence this wrapper.
#   cmake -DCHMCMD=... -DPROJECT=<.hhp> -DWORK_DIR=<folder> -DOUTPUT=<.chm> -P compile-chm.cmake
foreach(var CHMCMD PROJECT WORK_DIR OUTPUT)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "compile-chm.cmake: ${var} is not set")
    endif()
endforeach()

file(STRINGS "${PROJECT}" compiled_line REGEX "^[Cc]ompiled file[ \t]*=")
if(NOT compiled_line)
    message(FATAL_ERROR "${PROJECT}: no 'Compiled file=' line in [OPTIONS]")
endif()
list(GET compiled_line 0 compiled_line)
string(REGEX REPLACE "^[^=]*=[ \t]*" "" compiled_name "${compiled_line}")
string(STRIP "${compiled_name}" compiled_name)

file(MAKE_DIRECTORY "${WORK_DIR}")
# A stale file from an earlier run must not pass for a fresh one.
file(REMOVE "${WORK_DIR}/${compiled_name}")

execute_process(
    COMMAND "${CHMCMD}" --no-html-scan "${PROJECT}"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
set(log "${out}${err}")

set(failed FALSE)
if(NOT result EQUAL 0)
    set(failed TRUE)
endif()
# A missing listed file is only a warning, but chmcmd then crashes or leaves
# the topic out, so it counts as an error too.
if(log MATCHES "(^|\n)[ \t]*Error" OR log MATCHES "[Ee]xception" OR log MATCHES "does not exist")
    set(failed TRUE)
endif()
set(built "${WORK_DIR}/${compiled_name}")
if(NOT failed)
    if(NOT EXISTS "${built}")
        set(failed TRUE)
    else()
        file(SIZE "${built}" built_size)
        if(built_size EQUAL 0)
            set(failed TRUE)
        endif()
    endif()
endif()
if(failed)
    message(FATAL_ERROR "chmcmd failed on ${PROJECT} (exit ${result}):\n${log}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(COPY_FILE "${built}" "${OUTPUT}")
