# pelmora_text: link it to get "text/<area>.h", the ids of content/text/<area>.txt.

block()
  set(folder ${PROJECT_BINARY_DIR}/generated)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/text/*.txt)
  list(TRANSFORM sources REPLACE "^.*/(.*)\\.txt$" "${folder}/text/\\1.h" OUTPUT_VARIABLE headers)

  add_custom_command(
    OUTPUT ${folder}/text.stamp
    BYPRODUCTS ${headers}
    COMMAND ${PYTHON} tools/text_ids.py content/text ${folder}/text
    COMMAND ${CMAKE_COMMAND} -E touch ${folder}/text.stamp
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/text_ids.py ${sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Generating the text ids")
  add_custom_target(pelmora_text_headers DEPENDS ${folder}/text.stamp)

  add_library(pelmora_text INTERFACE)
  target_include_directories(pelmora_text INTERFACE ${folder})
  add_dependencies(pelmora_text pelmora_text_headers)
endblock()
