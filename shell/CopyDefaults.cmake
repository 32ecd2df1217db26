# Copies the first-start defaults that exist from SOURCE_DIR to DEST_DIR.
foreach(name ombrel.ion ombrel.par)
  if(EXISTS "${SOURCE_DIR}/${name}")
    file(COPY "${SOURCE_DIR}/${name}" DESTINATION "${DEST_DIR}")
  endif()
endforeach()
