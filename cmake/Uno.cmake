# C++ UNO of the installed LibreOffice: the SDK's base headers, the API headers
# generated from the office's type libraries at build time, and the URE libraries.
set(LO_PROGRAM_DIR /usr/lib/libreoffice/program CACHE PATH "LibreOffice program folder")
set(LO_SDK_DIR /usr/lib/libreoffice/sdk CACHE PATH "LibreOffice SDK folder")

set(uno_types ${LO_PROGRAM_DIR}/types.rdb ${LO_PROGRAM_DIR}/types/offapi.rdb)
set(uno_headers ${CMAKE_BINARY_DIR}/uno_headers)
add_custom_command(
  OUTPUT ${uno_headers}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${uno_headers}/com
  COMMAND ${LO_SDK_DIR}/bin/cppumaker -O${uno_headers} ${uno_types}
  COMMAND ${CMAKE_COMMAND} -E touch ${uno_headers}/stamp
  DEPENDS ${uno_types}
  COMMENT "Generating UNO API headers"
  VERBATIM)
add_custom_target(uno_headers DEPENDS ${uno_headers}/stamp)

add_library(quarvel_uno INTERFACE)
add_dependencies(quarvel_uno uno_headers)
target_include_directories(quarvel_uno SYSTEM INTERFACE ${uno_headers} /usr/include/libreoffice)
target_compile_definitions(quarvel_uno INTERFACE LINUX UNX CPPU_ENV=gcc3)
target_link_directories(quarvel_uno INTERFACE ${LO_SDK_DIR}/lib)
target_link_libraries(quarvel_uno INTERFACE uno_cppu uno_cppuhelpergcc3 uno_sal)
target_link_options(quarvel_uno INTERFACE -Wl,-rpath,${LO_PROGRAM_DIR})
