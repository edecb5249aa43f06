# Command-line help: each program keeps its --help text in one file of its own
# folder (help.txt). The build compiles that text into the program and makes
# the man page from the same text, so the two can never say different things.
#
#   quillo_tool_help(<target> [HELP <file>] [NAME <program>] [NO_HEADER])
#
# gives <target> the header "tool_help_text.h" with
#   inline constexpr char kToolHelpText[]
# (left out with NO_HEADER, for a program that has no --help of its own but a
# man page), builds and installs <program>.1.gz, and adds the test help_<program>
# (--help prints the text, the page renders cleanly and names every item). The
# format of the text and how it becomes a man page: cmake/tool_help_page.cmake.

set(QUILLO_TOOL_HELP_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tool_help_page.cmake)
set(QUILLO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
find_program(QUILLO_GZIP gzip REQUIRED)

function(quillo_tool_help target)
  cmake_parse_arguments(ARG "NO_HEADER" "HELP;NAME" "" ${ARGN})
  if(NOT ARG_HELP)
    set(ARG_HELP ${CMAKE_CURRENT_SOURCE_DIR}/help.txt)
  endif()
  if(NOT ARG_NAME)
    get_target_property(ARG_NAME ${target} OUTPUT_NAME)
    if(NOT ARG_NAME)
      set(ARG_NAME ${target})
    endif()
  endif()
  set(header_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_help)
  set(header ${header_dir}/tool_help_text.h)
  set(page ${QUILLO_MAN_DIR}/man1/${ARG_NAME}.1)

  add_custom_command(
    OUTPUT ${header} ${page}
    COMMAND ${CMAKE_COMMAND} -DHELP=${ARG_HELP} -DNAME=${ARG_NAME} -DHEADER=${header}
            -DPAGE=${page} -DVERSION=${PROJECT_VERSION} -P ${QUILLO_TOOL_HELP_SCRIPT}
    DEPENDS ${ARG_HELP} ${QUILLO_TOOL_HELP_SCRIPT}
    COMMENT "Help text and man page of ${ARG_NAME}"
    VERBATIM)
  # Debian's man pages are compressed, without a time stamp inside.
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${QUILLO_GZIP} -9nkf ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)

  if(NOT ARG_NO_HEADER)
    target_sources(${target} PRIVATE ${header})
    target_include_directories(${target} PRIVATE ${header_dir})
  endif()
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(QUILLO_BUILD_TESTS)
    if(ARG_NO_HEADER)
      set(program -)
    else()
      set(program $<TARGET_FILE:${target}>)
    endif()
    add_test(NAME help_${ARG_NAME}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_help.sh ${program} ${ARG_HELP}
                     ${page}.gz)
    set_tests_properties(help_${ARG_NAME} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
