# Compiles help.chm in the staging folder, from the UTF-8 help sources.
# The sources are copied in code page 1251: with the Russian language id the help viewer reads the contents,
# the index and the page titles in that code page. A page that links a missing file fails the build.
# Arguments: SOURCE_DIR, STAGE_DIR, ICONV, CHMCMD.
file(MAKE_DIRECTORY "${STAGE_DIR}")
file(GLOB sources "${SOURCE_DIR}/*.html" "${SOURCE_DIR}/*.hhc" "${SOURCE_DIR}/*.hhk" "${SOURCE_DIR}/*.hhp")
foreach(source ${sources})
  get_filename_component(name "${source}" NAME)
  file(READ "${source}" text)
  string(REPLACE "charset=utf-8" "charset=windows-1251" text "${text}")
  file(WRITE "${STAGE_DIR}/${name}.utf8" "${text}")
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP1251 "${STAGE_DIR}/${name}.utf8"
                  OUTPUT_FILE "${STAGE_DIR}/${name}" RESULT_VARIABLE failed ERROR_VARIABLE reason)
  file(REMOVE "${STAGE_DIR}/${name}.utf8")
  if(failed)
    message(FATAL_ERROR "help/${name}: not representable in code page 1251 (write such characters as "
                        "HTML entities): ${reason}")
  endif()
endforeach()

execute_process(COMMAND "${CHMCMD}" --verbosity 0 help.hhp WORKING_DIRECTORY "${STAGE_DIR}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
string(REGEX MATCHALL "Warning:[^\n]*" warnings "${report}")
if(warnings)
  list(JOIN warnings "\n" warnings)
  message(FATAL_ERROR "chmcmd warned while building help.chm (a page links a missing file?):\n${warnings}")
elseif(failed)
  message(FATAL_ERROR "chmcmd could not build help.chm:\n${report}")
endif()
