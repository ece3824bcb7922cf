# Compiles one help file in the staging folder, from the UTF-8 help sources.
# The sources are copied in the Windows code page of the project's language id (1251 for Russian, 1252 for
# English): the help viewer reads the contents, the index and the page titles in that code page.
# A page that links a missing file fails the build.
# Arguments: SOURCE_DIR, STAGE_DIR, CODE_PAGE, CHM (the compiled file's name, as help.hhp names it), ICONV, CHMCMD.
file(MAKE_DIRECTORY "${STAGE_DIR}")
get_filename_component(folder "${SOURCE_DIR}" NAME)
file(GLOB sources "${SOURCE_DIR}/*.html" "${SOURCE_DIR}/*.hhc" "${SOURCE_DIR}/*.hhk" "${SOURCE_DIR}/*.hhp")
foreach(source ${sources})
  get_filename_component(name "${source}" NAME)
  file(READ "${source}" text)
  string(REPLACE "charset=utf-8" "charset=windows-${CODE_PAGE}" text "${text}")
  file(WRITE "${STAGE_DIR}/${name}.utf8" "${text}")
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP${CODE_PAGE} "${STAGE_DIR}/${name}.utf8"
                  OUTPUT_FILE "${STAGE_DIR}/${name}" RESULT_VARIABLE failed ERROR_VARIABLE reason)
  file(REMOVE "${STAGE_DIR}/${name}.utf8")
  if(failed)
    message(FATAL_ERROR "${folder}/${name}: not representable in code page ${CODE_PAGE} (write such characters as "
                        "HTML entities): ${reason}")
  endif()
endforeach()

execute_process(COMMAND "${CHMCMD}" --verbosity 0 help.hhp WORKING_DIRECTORY "${STAGE_DIR}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
string(REGEX MATCHALL "Warning:[^\n]*" warnings "${report}")
if(warnings)
  list(JOIN warnings "\n" warnings)
  message(FATAL_ERROR "chmcmd warned while building ${CHM} (a page links a missing file?):\n${warnings}")
elseif(failed)
  message(FATAL_ERROR "chmcmd could not build ${CHM}:\n${report}")
endif()
