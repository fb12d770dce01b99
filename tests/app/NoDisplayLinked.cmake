# cmake -DBINARY=FILE -P NoDisplayLinked.cmake: fails when FILE needs a display or a sound card's
# library (SDL, OpenGL, EGL) to start: what builds on the headless program's library alone runs
# on a machine with neither.
execute_process(COMMAND readelf -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${BINARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${BINARY} lists no shared libraries: not a dynamic program?")
endif()
foreach(library ${needed})
  if(library MATCHES "SDL|libGL|libOpenGL|libEGL")
    message(FATAL_ERROR "${BINARY} needs ${library}")
  endif()
endforeach()
