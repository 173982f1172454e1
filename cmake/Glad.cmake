# The OpenGL loader is generated offline with Debian's glad 2 at configure time.
set(EV_GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
if(NOT EXISTS ${EV_GLAD_DIR}/src/gl.c)
  find_program(EV_GLAD_EXE glad PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT EV_GLAD_EXE)
    message(FATAL_ERROR "glad generator not found: install python3-glad (tools/setup.sh)")
  endif()
  execute_process(
    COMMAND ${EV_GLAD_EXE} --reproducible --quiet --api gl:compatibility=4.5 --out-path ${EV_GLAD_DIR} c
    RESULT_VARIABLE glad_result
    OUTPUT_QUIET ERROR_VARIABLE glad_errors)
  if(NOT glad_result EQUAL 0 OR NOT EXISTS ${EV_GLAD_DIR}/src/gl.c)
    message(FATAL_ERROR "glad failed to generate the OpenGL loader:\n${glad_errors}")
  endif()
endif()

add_library(glad STATIC ${EV_GLAD_DIR}/src/gl.c)
target_include_directories(glad SYSTEM PUBLIC ${EV_GLAD_DIR}/include)
set_target_properties(glad PROPERTIES POSITION_INDEPENDENT_CODE ON)
