# Turns a program's help text into the header compiled into the program and
# into its man page. Run as
#   cmake -DHELP=help.txt -DNAME=prog -DHEADER=out.h -DPAGE=prog.1 -DVERSION=v -P this
#
# The help text is what `prog --help` prints, laid out as follows:
#
#   Usage: prog ARGUMENTS            one or more lines; later ones may start
#      or: prog OTHER ARGUMENTS      with "   or: "
#                                    (blank line)
#   One-line summary.                the man page's NAME line
#   More paragraphs, separated by blank lines: the DESCRIPTION.
#
#   Heading:                         column 0, ends in a colon: a section
#     TERM [-o VALUE]                two spaces: an item (command, option, ...)
#         What the item does,        six spaces: the item's text, any number
#         over several lines.        of lines
#   A line at column 0 under a heading is a paragraph of that section.
#
# In terms and usage lines, words in capitals are placeholders (italic) and
# the other words are typed as shown (bold).

cmake_minimum_required(VERSION 3.25)

file(READ "${HELP}" text)
if(NOT text MATCHES "\n$")
  string(APPEND text "\n")
endif()

# --- the header --------------------------------------------------------------
if(HEADER)
  if(text MATCHES "\\)quillo_help\"")
    message(FATAL_ERROR "${HELP}: the text may not contain )quillo_help\"")
  endif()
  file(WRITE "${HEADER}"
"// Made by the build from ${HELP}; edit that file instead.
#pragma once

inline constexpr char kToolHelpText[] = R\"quillo_help(${text})quillo_help\";
")
endif()

# --- the man page ------------------------------------------------------------
# CMake lists split at ";" and keep "[...]" together, so both are hidden while
# the text is handled line by line.
string(REPLACE ";" "@QH_SEMI@" text "${text}")
string(REPLACE "[" "@QH_LB@" text "${text}")
string(REPLACE "]" "@QH_RB@" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

function(unhide var value)
  string(REPLACE "@QH_SEMI@" ";" value "${value}")
  string(REPLACE "@QH_LB@" "[" value "${value}")
  string(REPLACE "@QH_RB@" "]" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# Running text: backslashes and minus signs escaped, and a line that would
# read as a request guarded.
function(roff_text var value)
  unhide(value "${value}")
  string(REPLACE "\\" "\\e" value "${value}")
  string(REPLACE "-" "\\-" value "${value}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# A term or usage line: placeholders in italic, literal words in bold.
function(roff_term var value)
  set(out "")
  string(REPLACE " " ";" words "${value}")
  foreach(word IN LISTS words)
    unhide(word "${word}")
    string(REPLACE "\\" "\\e" word "${word}")
    string(REGEX REPLACE "([A-Z][A-Z0-9_]*)" "\\\\fI\\1\\\\fR" styled "${word}")
    if(styled STREQUAL word)
      string(REGEX REPLACE "([-a-z0-9][-a-z0-9_=.]*)" "\\\\fB\\1\\\\fR" styled "${word}")
    endif()
    string(REPLACE "-" "\\-" styled "${styled}")
    if(out STREQUAL "")
      set(out "${styled}")
    else()
      string(APPEND out " ${styled}")
    endif()
  endforeach()
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" out "${out}")
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" upper_name)
set(page ".TH ${upper_name} 1 \"\" \"Quillo Sync ${VERSION}\" \"User Commands\"\n")
set(synopsis "")
set(summary "")
set(description "")
set(sections "")
set(state usage)  # usage, summary, description, section
set(pending_paragraph FALSE)

foreach(line IN LISTS lines)
  if(state STREQUAL "usage")
    if(line MATCHES "^(Usage:|   or:) +(.*)$")
      roff_term(styled "${CMAKE_MATCH_2}")
      if(NOT synopsis STREQUAL "")
        string(APPEND synopsis ".br\n")
      endif()
      string(APPEND synopsis "${styled}\n")
    elseif(line STREQUAL "")
      set(state summary)
    else()
      message(FATAL_ERROR "${HELP}: the text must start with its Usage: lines")
    endif()
  elseif(state STREQUAL "summary")
    if(NOT line STREQUAL "")
      roff_text(styled "${line}")
      string(APPEND description "${styled}\n")
      # The NAME line: the sentence without its full stop, in lower case as
      # the whatis database shows it.
      string(REGEX REPLACE "\\.$" "" line "${line}")
      if(line MATCHES "^([A-Z])([a-z].*)$")
        string(TOLOWER "${CMAKE_MATCH_1}" first)
        set(line "${first}${CMAKE_MATCH_2}")
      endif()
      roff_text(summary "${line}")
      set(state description)
      set(pending_paragraph FALSE)
    endif()
  elseif(line MATCHES "^[^ ].*:$")
    string(REGEX REPLACE ":$" "" heading "${line}")
    string(TOUPPER "${heading}" heading)
    unhide(heading "${heading}")
    string(APPEND sections ".SH \"${heading}\"\n")
    set(state section)
    set(pending_paragraph TRUE)
  elseif(line STREQUAL "")
    set(pending_paragraph TRUE)
  elseif(line MATCHES "^      +(.*)$")
    roff_text(styled "${CMAKE_MATCH_1}")
    string(APPEND sections "${styled}\n")
    set(pending_paragraph FALSE)
  elseif(line MATCHES "^  ([^ ].*)$")
    roff_term(styled "${CMAKE_MATCH_1}")
    string(APPEND sections ".TP\n${styled}\n")
    set(pending_paragraph FALSE)
  else()
    string(REGEX REPLACE "^ +" "" line "${line}")
    roff_text(styled "${line}")
    if(state STREQUAL "description")
      if(pending_paragraph AND NOT description STREQUAL "")
        string(APPEND description ".PP\n")
      endif()
      string(APPEND description "${styled}\n")
    else()
      if(pending_paragraph)
        string(APPEND sections ".PP\n")
      endif()
      string(APPEND sections "${styled}\n")
    endif()
    set(pending_paragraph FALSE)
  endif()
endforeach()

if(summary STREQUAL "")
  message(FATAL_ERROR "${HELP}: a one-line summary must follow the Usage: lines")
endif()
string(APPEND page ".SH NAME\n${NAME} \\- ${summary}\n.SH SYNOPSIS\n${synopsis}")
if(NOT description STREQUAL "")
  string(APPEND page ".SH DESCRIPTION\n${description}")
endif()
string(APPEND page "${sections}")
file(WRITE "${PAGE}" "${page}")
