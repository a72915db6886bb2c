# Fills TEMPLATE's @VARIABLE@ with the text of INPUT and writes OUTPUT. Run at build time:
#   cmake -DTEMPLATE=<file.in> -DINPUT=<file> -DOUTPUT=<file> -DVARIABLE=<name> -P embed_text.cmake
cmake_minimum_required(VERSION 3.25)
foreach(required TEMPLATE INPUT OUTPUT VARIABLE)
  if(NOT ${required})
    message(FATAL_ERROR "embed_text.cmake: ${required} is required")
  endif()
endforeach()
file(READ ${INPUT} ${VARIABLE})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
