# Builds one probe afresh (cmake -DBUILD_DIR=… -DTARGET=… -DOBJECTS=a|b -P
# BuildProbe.cmake): its object goes first, so that a probe that once
# compiled, while the guard was missing, is compiled again against it rather
# than found up to date. The compiler's messages are the test's output.
string(REPLACE "|" ";" objects "${OBJECTS}")
file(REMOVE ${objects})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET})
