# Included by system/CMakeLists.txt: generates the configuration classes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB qelsys_tablegen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tablegen/*.py)
file(GLOB qelsys_config_declarations CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/config/*.cfg)
set(qelsys_config_out ${CMAKE_BINARY_DIR}/generated/system/config)
set(qelsys_config_outputs ${qelsys_config_out}/config_registry_gen.cpp)
set(qelsys_config_inputs)
foreach(declaration IN LISTS qelsys_config_declarations)
  get_filename_component(stem ${declaration} NAME_WE)
  list(APPEND qelsys_config_outputs
       ${qelsys_config_out}/${stem}_intf.h ${qelsys_config_out}/${stem}_classes.h ${qelsys_config_out}/${stem}_gen.cpp)
  list(APPEND qelsys_config_inputs --input ${declaration})
endforeach()
korvane_generate(TARGET QelSys
  OUTPUTS ${qelsys_config_outputs}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/tablegen --form config ${qelsys_config_inputs}
          --out-dir ${qelsys_config_out} --root ${CMAKE_SOURCE_DIR}
  DEPENDS ${qelsys_config_declarations} ${qelsys_tablegen_sources}
  COMMENT "Generating the configuration classes from system/config/*.cfg")
# Its file-local helpers keep short names.
korvane_compile_alone(config/spreadsheets.cpp config/spreadsheet_flatten.cpp)
# The tests look the factories up by name in the built library, from bin/.
if(TARGET system_tests)
  target_compile_definitions(system_tests PRIVATE KORVANE_QELSYS_FILE="../lib/$<TARGET_FILE_NAME:QelSys>")
  target_link_libraries(system_tests PRIVATE Confstore)
  # The held-settings tests keep their bags in a settings store on a temporary database.
  target_sources(system_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/ado/tests/test_database.cpp)
  target_link_libraries(system_tests PRIVATE KorAdoTesting)
endif()
if(KORVANE_BUILD_TESTS)
  add_test(NAME tablegen_config COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/tablegen/tests/test_config.py)
endif()
# Installation settings (the hand reader's access codes) and sealed credentials.
target_link_libraries(QelSys PRIVATE KorRegistry QelDB)
