# Runs both validators and fails on any error or warning they report.
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${DESKTOP_FILE}
                RESULT_VARIABLE desktop_rc OUTPUT_VARIABLE desktop_out ERROR_VARIABLE desktop_out)
if(NOT desktop_rc EQUAL 0 OR desktop_out MATCHES "(error|warning):")
  message(FATAL_ERROR "kavrone.desktop does not validate:\n${desktop_out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${METAINFO_FILE}
                RESULT_VARIABLE meta_rc OUTPUT_VARIABLE meta_out ERROR_VARIABLE meta_out)
# errors and warnings start their line with "E: " or "W: "; infos are fine
string(PREPEND meta_out "\n")
if(NOT meta_rc EQUAL 0 OR meta_out MATCHES "\n[EW]: ")
  message(FATAL_ERROR "kavrone.metainfo.xml does not validate:\n${meta_out}")
endif()
message(STATUS "desktop entry and metadata validate")
