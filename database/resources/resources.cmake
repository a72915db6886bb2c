# Resources compiled into QelDB: files under resources/<TYPE>/<NAME>.<ext>,
# found at run time by type and name (library_resources.h).
set(korvane_resource_root ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(korvane_resource_out ${CMAKE_BINARY_DIR}/generated/database/library_resource_data.cpp)
file(GLOB korvane_resource_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${korvane_resource_root}/*/*)
korvane_generate(TARGET QelDB
  OUTPUTS ${korvane_resource_out}
  COMMAND ${CMAKE_COMMAND} -DROOT=${korvane_resource_root} -DOUTPUT=${korvane_resource_out}
          -P ${korvane_resource_root}/embed_resources.cmake
  DEPENDS ${korvane_resource_files} ${korvane_resource_root}/embed_resources.cmake
  COMMENT "Embedding the resources of database/resources")
target_sources(QelDB PRIVATE ${korvane_resource_root}/library_resources.cpp)
