# Writes a manual page from a program's own --help texts, so the page never
# says other than the program: cmake -DEXE=... -DNAME=... -DSUMMARY=...
# -DVERSION=... -DOUT=... [-DSUBCOMMANDS=a;b;c] -P MakeManPage.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)

function(help_text out)
  execute_process(COMMAND ${EXE} ${ARGN} --help OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(text STREQUAL "")
    set(text "${err}")
  endif()
  # roff: backslashes escaped, a line may not begin with a dot or a quote.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" upper)
help_text(main)
set(page ".TH ${upper} 1 \"\" \"Quorvel ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${NAME} \\- ${SUMMARY}\n")
string(APPEND page ".SH DESCRIPTION\n.nf\n${main}\n.fi\n")
if(SUBCOMMANDS)
  string(APPEND page ".SH COMMANDS\n")
  foreach(sub IN LISTS SUBCOMMANDS)
    help_text(text ${sub})
    string(APPEND page ".SS ${sub}\n.nf\n${text}\n.fi\n")
  endforeach()
endif()
string(APPEND page ".SH SEE ALSO\nThe guide in share/quorvel/help (the program's Help menu).\n")
file(WRITE "${OUT}" "${page}")
