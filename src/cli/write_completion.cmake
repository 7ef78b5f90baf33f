# Writes the completion script quivet-cli prints for one shell:
#   cmake -DPROGRAM=quivet-cli -DSHELL_NAME=bash -DOUTPUT=FILE -P write_completion.cmake
execute_process(COMMAND ${PROGRAM} --completion=${SHELL_NAME} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${PROGRAM} --completion=${SHELL_NAME} failed: ${status}")
endif()
